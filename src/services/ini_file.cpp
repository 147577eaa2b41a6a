/*
 * Turns INI text into a map of keys and values and back, and keeps such a map in step with a file
 * on disk. Reading first cuts the text into logical lines and notes where the first unquoted '='
 * stands, then unescapes key and value by separate rules; foreign groups travel along as raw
 * bytes. Writing reserves a worst-case buffer once and fills it through a moving char pointer, so
 * the longest escape and the size computed in toText must change together. The file class loads on
 * demand and passes each change through a copy of the document that is saved first.
 */
#include "services/ini_file.h"

#include "models/app_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <array>
#include <cstring>

namespace {

#ifdef Q_OS_WIN
// The view's size leaves out the terminating null, so it can be added to buffer sizes and copied
// as it is.
constexpr QByteArrayView lineEnd = "\r\n";
#else
constexpr QByteArrayView lineEnd = "\n";
#endif

constexpr char hexDigits[] = "0123456789ABCDEF";

// Gives 0 to 15, or -1 for a byte that is no hex digit, so that callers can use >= 0 both to
// detect a digit and to end a run of them.
int hexValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

bool isBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

bool isLineBreak(char ch)
{
    return ch == '\n' || ch == '\r';
}

// --- Writing ---

// How an ASCII character is written in a value: 0 as it is, 'x' as a \x escape, anything else
// as a backslash and that character.
constexpr std::array<char, 0x80> asciiEscapes = [] {
    // The order matters: the loop marks everything below 0x20 as a hex escape, and the short forms
    // for line feed, carriage return and tab then overwrite three of those entries.
    std::array<char, 0x80> escapes{};
    for (int ch = 0; ch < 0x20; ++ch)
        escapes[ch] = 'x';
    escapes[0x7F] = 'x';
    escapes['\n'] = 'n';
    escapes['\r'] = 'r';
    escapes['\t'] = 't';
    escapes['"'] = '"';
    escapes['\\'] = '\\';
    return escapes;
}();

// The caller must have reserved the room. Like the other put functions it returns the position
// after its last byte, which is where the next call starts.
char *putBytes(char *out, QByteArrayView bytes)
{
    std::memcpy(out, bytes.data(), size_t(bytes.size()));
    return out + bytes.size();
}

char *putHexEscape(char *out, char16_t unit)
{
    *out++ = '\\';
    *out++ = 'x';
    // Takes the digits from the highest down: for U+001B the shifts 12, 8, 4 and 0 give 0, 0, 1
    // and B, so \x001B is written.
    for (int shift = 12; shift >= 0; shift -= 4)
        *out++ = hexDigits[(unit >> shift) & 0xF];
    return out;
}

// At most 6 bytes for each UTF-16 unit of the key.
char *putKey(char *out, QStringView key)
{
    for (const QChar qch : key) {
        const char16_t ch = qch.unicode();
        if (ch == u'/') {
            *out++ = '\\'; // QSettings' group separator in a key
        } else if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') ||
                   ch == u'_' || ch == u'-' || ch == u'.') {
            *out++ = char(ch);
        } else if (ch <= 0xFF) {
            *out++ = '%';
            *out++ = hexDigits[ch >> 4];
            *out++ = hexDigits[ch & 0xF];
        } else {
            *out++ = '%';
            *out++ = 'U';
            // The longest form of a key unit, six bytes: U+20AC becomes %U20AC. A surrogate pair
            // becomes two such escapes, and unescapedKey restores it by appending both units.
            for (int shift = 12; shift >= 0; shift -= 4)
                *out++ = hexDigits[(ch >> shift) & 0xF];
        }
    }
    return out;
}

// At most 6 bytes for each UTF-16 unit of the value, and 3 more.
char *putValue(char *out, QStringView value)
{
    const char16_t *in = value.utf16();
    const char16_t *const end = in + value.size();
    *out++ = '"';
    // Without the second '@' the text "@Invalid()" would read back as no value. This byte and the
    // two quotes are the 3 extra bytes of the bound.
    if (in != end && *in == u'@')
        *out++ = '@';
    bool afterHexEscape = false; // QSettings would read a hex digit here as part of the escape
    while (in != end) {
        const char16_t ch = *in++;
        if (ch < 0x80) {
            const char escape = asciiEscapes[ch];
            // U+0001 followed by 'A' must become \x0001\x0041, because \x0001A would be read as
            // the single unit 0x001A. The second escape sets the flag again, so a whole run of hex
            // digits is escaped.
            if (escape == 0 && !(afterHexEscape && hexValue(char(ch)) >= 0)) {
                *out++ = char(ch);
                afterHexEscape = false;
            } else if (escape == 0 || escape == 'x') {
                out = putHexEscape(out, ch);
                afterHexEscape = true;
            } else {
                *out++ = '\\';
                *out++ = escape;
                afterHexEscape = false;
            }
            continue;
        }
        // The UTF-8 bytes written below all have the top bit set and cannot be taken for hex
        // digits, so the flag is cleared; only the lone surrogate sets it again.
        afterHexEscape = false;
        // From here on the unit is encoded as UTF-8 by hand: U+00E9 gives C3 A9.
        if (ch < 0x800) {
            *out++ = char(0xC0 | (ch >> 6));
            *out++ = char(0x80 | (ch & 0x3F));
        } else if (!QChar::isSurrogate(ch)) {
            *out++ = char(0xE0 | (ch >> 12));
            *out++ = char(0x80 | ((ch >> 6) & 0x3F));
            *out++ = char(0x80 | (ch & 0x3F));
        } else if (QChar::isHighSurrogate(ch) && in != end && QChar::isLowSurrogate(*in)) {
            // Takes the low half from the input as well, so the pair D83D DE00 becomes U+1F600 and
            // four bytes, within the bound of six for each unit.
            const char32_t code = QChar::surrogateToUcs4(ch, *in++);
            *out++ = char(0xF0 | (code >> 18));
            *out++ = char(0x80 | ((code >> 12) & 0x3F));
            *out++ = char(0x80 | ((code >> 6) & 0x3F));
            *out++ = char(0x80 | (code & 0x3F));
        } else {
            out = putHexEscape(out, ch);
            afterHexEscape = true;
        }
    }
    *out++ = '"';
    return out;
}

// --- Reading ---

// One logical line of the text, as QSettings splits it.
struct Line
{
    // A view into the caller's text and not a copy: parse subtracts pointers to get a group's
    // offset from it.
    QByteArrayView text;
    // Stays -1 when there is none; parse skips such a line unless it opens a group.
    qsizetype equalsAt = -1; // the first '=' outside quotes, within text
};

// The next line from pos on, skipping blank lines, leading blanks and comment lines (';' first).
// A line ends at a line break or a ';' outside quotes; a backslash takes the next byte with it,
// so an escaped line break continues the line. nullopt at the end of the text.
std::optional<Line> nextLine(QByteArrayView text, qsizetype &pos)
{
    const qsizetype size = text.size();
    for (;;) {
        while (pos < size && (isBlank(text[pos]) || isLineBreak(text[pos])))
            ++pos;
        if (pos == size)
            return std::nullopt;
        if (text[pos] != ';')
            break;
        // Quotes and backslashes mean nothing in a comment, so a single quote there cannot pull
        // the following lines into it.
        while (pos < size && !isLineBreak(text[pos]))
            ++pos;
    }
    const qsizetype start = pos;
    Line line;
    bool inQuotes = false;
    for (; pos < size; ++pos) {
        const char ch = text[pos];
        if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (ch == '\\') {
            if (pos + 1 < size) {
                const char next = text[++pos];
                // CR LF or LF CR is one line break, so both bytes are taken. Two equal bytes are
                // two breaks, and outside quotes the second one ends the line.
                if (pos + 1 < size && isLineBreak(next) && isLineBreak(text[pos + 1]) && text[pos + 1] != next)
                    ++pos;
            }
        } else if (inQuotes) {
            // Within quotes '=', ';' and line breaks are plain text, so a quoted value may span
            // several lines of the file.
            continue;
        } else if (ch == '=') {
            // Only the first one separates: in a=b=c the offset is 1 and the value is b=c.
            if (line.equalsAt < 0)
                line.equalsAt = pos - start;
        } else if (ch == ';' || isLineBreak(ch)) {
            // pos stays on the ending byte. The next call skips a line break as blank space, and
            // treats a ';' and what follows it as a comment line.
            break;
        }
    }
    line.text = text.sliced(start, pos - start);
    return line;
}

// A key as QSettings escapes it: '\\' for '/', %XX and %UXXXX for other characters.
QString unescapedKey(QByteArrayView bytes)
{
    const QString decoded = QString::fromUtf8(bytes);
    QString key;
    key.reserve(decoded.size());
    const qsizetype size = decoded.size();
    for (qsizetype i = 0; i < size;) {
        const QChar ch = decoded[i];
        if (ch == u'\\') {
            key += u'/';
            ++i;
            continue;
        }
        if (ch == u'%' && i + 1 < size) {
            // %20 takes two digits and gives a space, %U20AC takes four and gives U+20AC. With too
            // few characters left or a failed conversion, ok is false and the '%' is kept as plain
            // text.
            const qsizetype digitsAt = decoded[i + 1] == u'U' ? i + 2 : i + 1;
            const qsizetype digits = decoded[i + 1] == u'U' ? 4 : 2;
            bool ok = false;
            const ushort code = digitsAt + digits <= size ? decoded.sliced(digitsAt, digits).toUShort(&ok, 16) : 0;
            if (ok) {
                key += QChar(code);
                i = digitsAt + digits;
                continue;
            }
        }
        key += ch;
        ++i;
    }
    return key;
}

// A value as QSettings reads it: see the header. nullopt for "@Invalid()".
std::optional<QString> unescapedValue(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString value(bytes.size() + 1, Qt::Uninitialized); // never more units than bytes, one for the decoder
    QChar *const begin = value.data();
    QChar *out = begin;
    QChar *keepFrom = begin; // blanks from here on are dropped from an unquoted value
    bool inQuotes = false;
    bool quoted = false;
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size && isBlank(bytes[i]))
        ++i;
    while (i < size) {
        const char ch = bytes[i];
        // The quotes themselves are dropped and the parts joined, with the blanks after a closing
        // quote skipped: "a" "b" gives ab.
        if (ch == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                while (i < size && isBlank(bytes[i]))
                    ++i;
            }
            continue;
        }
        if (ch != '\\') {
            qsizetype runEnd = i + 1;
            // A run ends only at an ASCII byte, which never occurs inside a multi-byte UTF-8
            // sequence, so no character is split between two decoder calls.
            while (runEnd < size && bytes[runEnd] != '\\' && bytes[runEnd] != '"')
                ++runEnd;
            out = utf8.appendToBuffer(out, bytes.sliced(i, runEnd - i));
            i = runEnd;
            continue;
        }
        if (++i == size) {
            keepFrom = out; // as QSettings: a final backslash keeps the blanks before it
            break;
        }
        const char escaped = bytes[i++];
        switch (escaped) {
        case 'a':
            *out++ = u'\a';
            break;
        case 'b':
            *out++ = u'\b';
            break;
        case 'f':
            *out++ = u'\f';
            break;
        case 'n':
            *out++ = u'\n';
            break;
        case 'r':
            *out++ = u'\r';
            break;
        case 't':
            *out++ = u'\t';
            break;
        case 'v':
            *out++ = u'\v';
            break;
        case '"':
        case '?':
        case '\'':
        case '\\':
            *out++ = QLatin1Char(escaped);
            break;
        case 'x':
            // A \x with no hex digit after it adds nothing. \x12345 gives U+2345, since the 1 is
            // shifted out of the 16 bits.
            if (i < size && hexValue(bytes[i]) >= 0) {
                char16_t code = 0; // as QSettings: all the digits, the last four count
                for (int digit; i < size && (digit = hexValue(bytes[i])) >= 0; ++i)
                    code = char16_t(code << 4 | digit);
                *out++ = QChar(code);
            }
            break;
        case '\n':
        case '\r':
            // An escaped line break adds nothing to the value. A two-byte break must be taken
            // whole, as in nextLine, or its second byte would end up in the text.
            if (i < size && isLineBreak(bytes[i]) && bytes[i] != escaped)
                ++i;
            break;
        default:
            if (escaped >= '0' && escaped <= '7') {
                // Octal digits are taken as long as they last: \101 runs through 1, 8 and 65 and
                // gives 'A'.
                char16_t code = char16_t(escaped - '0');
                for (; i < size && bytes[i] >= '0' && bytes[i] <= '7'; ++i)
                    code = char16_t(code << 3 | (bytes[i] - '0'));
                *out++ = QChar(code);
            }
            break; // any other escaped character is dropped, as QSettings does
        }
        // A blank that came from an escape must survive the trimming: in an unquoted a\t followed
        // by spaces, the tab stays and the spaces go.
        keepFrom = out;
    }
    // One quote anywhere in the value turns the trimming off for all of it.
    if (!quoted) {
        while (out > keepFrom && (out[-1] == u' ' || out[-1] == u'\t'))
            --out;
    }
    value.truncate(out - begin);

    // The markers are looked for in the finished text, so quoting alone does not hide them; a
    // doubled '@' does.
    if (value.startsWith(u'@')) {
        if (value.startsWith(QLatin1String("@@")))
            return value.sliced(1);
        // Cuts the 8 characters of "@String(" and the closing bracket: "@String(ab)" has 11, and
        // 11 - 9 leaves "ab". The prefix itself ends in '(', so a match has at least 9.
        if (value.startsWith(QLatin1String("@String(")) && value.endsWith(u')'))
            return value.sliced(8, value.size() - 9);
        if (value == QLatin1String("@Invalid()"))
            return std::nullopt;
    }
    return value;
}

} // namespace

// Goes through the logical lines once. Of a foreign group only the start offset is remembered; its
// bytes are copied when the next header or the end of the text closes it, so its comments and
// unparsed lines are carried over too.
IniDocument IniDocument::parse(QByteArrayView text)
{
    // Left in place, the mark would stand before the first '[' or become part of the first key.
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    IniDocument document;
    bool inGeneral = true; // keys before any group header are QSettings' [General] keys too
    qsizetype otherGroupStart = -1;
    // Trailing blanks and breaks are cut and one line end is added, with an empty line between
    // groups. This keeps the text stable: without the trimming, empty lines would pile up with
    // repeated loading and saving.
    const auto keepOtherGroup = [&](qsizetype end) {
        if (otherGroupStart < 0)
            return;
        QByteArrayView group = text.sliced(otherGroupStart, end - otherGroupStart);
        while (!group.isEmpty() && (isBlank(group.back()) || isLineBreak(group.back())))
            group.chop(1);
        if (!document._otherGroups.isEmpty())
            document._otherGroups.append(lineEnd);
        document._otherGroups.append(group);
        document._otherGroups.append(lineEnd);
        otherGroupStart = -1;
    };

    qsizetype pos = 0;
    while (const std::optional<Line> line = nextLine(text, pos)) {
        if (line->text.startsWith('[')) {
            const qsizetype lineStart = line->text.data() - text.data();
            // Must come before otherGroupStart is set below, because it copies from the old start
            // and then resets it.
            keepOtherGroup(lineStart);
            const qsizetype close = line->text.indexOf(']');
            // For [General] close is 8, which leaves 7 bytes from offset 1. Without a ']' the rest
            // of the line is the name.
            const QByteArrayView name = line->text.sliced(1, (close < 0 ? line->text.size() : close) - 1).trimmed();
            inGeneral = name.compare("general", Qt::CaseInsensitive) == 0;
            if (!inGeneral)
                otherGroupStart = lineStart;
        } else if (inGeneral && line->equalsAt >= 0) {
            const QString key = unescapedKey(line->text.first(line->equalsAt).trimmed());
            if (key.isEmpty())
                continue;
            // The last line for a key wins: a=1 and then a=2 leaves 2, and a later "@Invalid()"
            // takes the key out again.
            if (std::optional<QString> value = unescapedValue(line->text.sliced(line->equalsAt + 1)))
                document._values.insert(key, std::move(*value));
            else
                document._values.remove(key);
        }
    }
    // The last group has no header after it to close it.
    keepOtherGroup(text.size());
    return document;
}

QByteArray IniDocument::toText() const
{
    const QByteArrayView header = "[General]";
    qsizetype bound = header.size() + 2 * lineEnd.size() + _otherGroups.size();
    // Six bytes for each unit is the longest escape; the 4 are '=', two quotes and a possible
    // second '@'. Key ab with value c reserves 6 * 3 + 4 = 22 bytes and a line end, of which
    // ab="c" uses 6.
    for (auto entry = _values.cbegin(); entry != _values.cend(); ++entry)
        bound += 6 * (entry.key().size() + entry.value().size()) + 4 + lineEnd.size();

    QByteArray text(bound, Qt::Uninitialized);
    char *out = text.data();
    if (!_values.isEmpty()) {
        out = putBytes(out, header);
        out = putBytes(out, lineEnd);
        for (auto entry = _values.cbegin(); entry != _values.cend(); ++entry) {
            out = putKey(out, entry.key());
            *out++ = '=';
            out = putValue(out, entry.value());
            out = putBytes(out, lineEnd);
        }
        // The empty line between the two parts; it is the second line end counted in bound.
        if (!_otherGroups.isEmpty())
            out = putBytes(out, lineEnd);
    }
    out = putBytes(out, _otherGroups);
    text.truncate(out - text.data());
    return text;
}

std::optional<QString> IniDocument::value(const QString &key) const
{
    const auto found = _values.constFind(key);
    if (found == _values.cend())
        return std::nullopt;
    return *found;
}

std::optional<QString> IniFile::value(const QString &key)
{
    if (!load())
        return std::nullopt;
    return _document->value(key);
}

void IniFile::setValue(const QString &key, const QString &value)
{
    IniDocument &document = loadedForChange();
    IniDocument changed = document; // implicitly shared: copies no text
    changed.setValue(key, value);
    // Must come before the assignment: if it throws, document still holds the values that are in
    // the file.
    save(changed);
    document = std::move(changed);
}

void IniFile::remove(const QString &key)
{
    IniDocument &document = loadedForChange();
    IniDocument changed = document;
    changed.remove(key);
    save(changed); // also when the key was not there: a remove that returns has reached the disk
    document = std::move(changed);
}

bool IniFile::load()
{
    if (_document)
        return true;
    QFile file(_path);
    // A missing file counts as an empty document and not as a failure, so the first change can
    // create it.
    if (!file.exists()) {
        _document.emplace();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly))
        return false; // tried again on the next access
    const QByteArray text = file.readAll();
    // readAll returns the bytes it got even when reading breaks off. Without this check a part
    // would pass for the whole, and the next save would drop the rest.
    if (file.error() != QFileDevice::NoError)
        return false;
    _document = IniDocument::parse(text);
    return true;
}

// Hands out the stored document itself, so the assignment at the end of setValue and remove is
// what later reads see.
IniDocument &IniFile::loadedForChange()
{
    // A file that could not be read is never replaced by one that lacks its values.
    if (!load())
        throw serviceException(QStringLiteral("Cannot read settings file: ") + _path);
    return *_document;
}

void IniFile::save(const IniDocument &document)
{
    const QByteArray text = document.toText();
    // QSaveFile does not create folders. If this fails, opening the file below fails too and
    // reports it.
    QDir().mkpath(QFileInfo(_path).absolutePath());
    QSaveFile file(_path);
    // The order carries the logic: commit, which replaces the old file, is reached only after
    // every byte was accepted. On any failure the temporary file is discarded and the old file
    // stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw serviceException(QStringLiteral("Cannot write settings file: %1 (%2)").arg(_path, file.errorString()));
}
