/*
 * Reads a JSON array of log entries straight from UTF-16 text in one forward pass, without
 * building a document tree. The methods of Reader share one reading position: entries() walks the
 * array, readEntry() sorts an object's members, and skipValue() checks the syntax of values that
 * aren't kept. The result is all or nothing: a syntax error, a missing or mistyped member, or a
 * timestamp that can't be read gives nullopt for the whole text, while an empty array gives an
 * empty list. A failure leaves the position where it was, so a Reader serves one call.
 */
#include "models/log_json_reader.h"

namespace {

// As deep as QJsonDocument lets arrays and objects nest.
constexpr int maxDepth = 1024;

bool isWhiteSpace(char16_t unit)
{
    return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r';
}

bool isDigit(char16_t unit)
{
    return unit >= u'0' && unit <= u'9';
}

// Gives 0 to 15, or -1 for a unit that is no hex digit; 'b' and 'B' both give 11.
int hexValue(char16_t unit)
{
    if (unit >= u'0' && unit <= u'9')
        return unit - u'0';
    if (unit >= u'a' && unit <= u'f')
        return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F')
        return unit - u'A' + 10;
    return -1;
}

// What a member's value turned out to be; only strings keep their text.
enum class Kind { Missing, String, Boolean, Other };

struct Member
{
    Kind kind = Kind::Missing;
    QString text;
    bool flag = false;
    std::optional<LocalTimestamp> timestamp; // read from the text, for the timestamp member
};

class Reader
{
public:
    // Keeps bare pointers into the caller's text, which must outlive the Reader.
    explicit Reader(QStringView text) : _at(text.utf16()), _end(text.utf16() + text.size()) {}

    std::optional<QList<LogEntry>> entries()
    {
        QList<LogEntry> list;
        skipWhiteSpace();
        if (!take(u'['))
            return std::nullopt;
        skipWhiteSpace();
        if (!take(u']')) {
            // A comma demands another element, so a trailing one as in "[{…},]" fails when
            // readEntry() meets the bracket.
            do {
                skipWhiteSpace();
                std::optional<LogEntry> entry = readEntry();
                if (!entry)
                    return std::nullopt;
                list.append(std::move(*entry));
                skipWhiteSpace();
            } while (take(u','));
            if (!take(u']'))
                return std::nullopt;
        }
        skipWhiteSpace();
        // Anything but white space after the closing bracket makes the whole text invalid.
        if (_at != _end)
            return std::nullopt;
        return list;
    }

private:
    const char16_t *_at;
    const char16_t *_end;
    QString _scratch; // the text of a string with escapes

    // Moves on only when the unit matches. On a mismatch or at the end the position stays, so
    // callers can try one alternative after another.
    bool take(char16_t unit)
    {
        if (_at == _end || *_at != unit)
            return false;
        ++_at;
        return true;
    }

    bool takeWord(QStringView word)
    {
        // The length is compared first so that the view can't reach past the end. What follows the
        // word isn't checked here: "truex" passes, and the caller then fails on the "x".
        if (_end - _at < word.size() || QStringView(_at, word.size()) != word)
            return false;
        _at += word.size();
        return true;
    }

    void skipWhiteSpace()
    {
        while (_at != _end && isWhiteSpace(*_at))
            ++_at;
    }

    // An element of the top-level array: one object, its members sorted out as they come.
    std::optional<LogEntry> readEntry()
    {
        if (!take(u'{'))
            return std::nullopt;
        Member scannedText, foundText, success, timestamp;
        skipWhiteSpace();
        if (!take(u'}')) {
            do {
                skipWhiteSpace();
                QStringView key;
                if (!readString(key))
                    return std::nullopt;
                Member *known = key == u"scannedText" ? &scannedText
                                : key == u"foundText" ? &foundText
                                : key == u"success"   ? &success
                                : key == u"timestamp" ? &timestamp
                                                      : nullptr;
                skipWhiteSpace();
                if (!take(u':'))
                    return std::nullopt;
                skipWhiteSpace();
                // The 2 stands for the array and the entry object that are already open around
                // this value.
                if (known ? !readMember(*known, known == &timestamp) : !skipValue(2))
                    return std::nullopt;
                skipWhiteSpace();
            } while (take(u','));
            if (!take(u'}'))
                return std::nullopt;
        }
        // Checked after the closing brace because members come in any order and a repeated one may
        // still replace a wrong kind: "success":1 followed by "success":true is accepted.
        if (scannedText.kind != Kind::String || foundText.kind != Kind::String || success.kind != Kind::Boolean ||
            timestamp.kind != Kind::String)
            return std::nullopt;
        if (!timestamp.timestamp)
            return std::nullopt;
        return LogEntry(std::move(scannedText.text), std::move(foundText.text), success.flag, *timestamp.timestamp);
    }

    // The value of one of the entry's own members; a later one replaces an earlier one. A
    // timestamp is read at once, straight from the string's text.
    bool readMember(Member &member, bool isTimestamp)
    {
        if (_at == _end)
            return false;
        switch (*_at) {
        case u'"': {
            QStringView text;
            if (!readString(text))
                return false;
            member.kind = Kind::String;
            if (isTimestamp)
                member.timestamp = LocalTimestamp::fromString(text);
            else
                member.text = text.toString();
            return true;
        }
        case u't':
        case u'f':
            member.kind = Kind::Boolean;
            // Must come before takeWord(), which moves the position off the letter being tested.
            member.flag = *_at == u't';
            return takeWord(member.flag ? QStringView(u"true") : QStringView(u"false"));
        default:
            // A number, null, array or object is well-formed but of the wrong kind. It is noted
            // here, and readEntry() refuses the entry unless a later duplicate replaces it.
            member.kind = Kind::Other;
            member.text.clear();
            return skipValue(2);
        }
    }

    // Checks any value; depth counts the arrays and objects it sits in.
    bool skipValue(int depth)
    {
        if (_at == _end)
            return false;
        switch (*_at) {
        case u'"': {
            QStringView text;
            return readString(text);
        }
        case u't':
            return takeWord(u"true");
        case u'f':
            return takeWord(u"false");
        case u'n':
            return takeWord(u"null");
        case u'[':
        case u'{': {
            const bool object = *_at == u'{';
            // Bounds the recursion. A container inside 1023 others is still opened as level 1024;
            // one inside 1024 is refused.
            if (depth >= maxDepth)
                return false;
            ++_at;
            skipWhiteSpace();
            if (take(object ? u'}' : u']'))
                return true;
            do {
                skipWhiteSpace();
                if (object) {
                    QStringView key;
                    if (!readString(key))
                        return false;
                    skipWhiteSpace();
                    if (!take(u':'))
                        return false;
                    skipWhiteSpace();
                }
                if (!skipValue(depth + 1))
                    return false;
                skipWhiteSpace();
            } while (take(u','));
            return take(object ? u'}' : u']');
        }
        default:
            return skipNumber();
        }
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?; a leading 0 takes no further digits.
    bool skipNumber()
    {
        take(u'-');
        // Also the place where an unknown character fails, since skipValue() sends everything else
        // here. For "01" the zero is taken and the 1 is left over, on which the caller then fails.
        if (!take(u'0') && !skipDigits())
            return false;
        if (take(u'.') && !skipDigits())
            return false;
        if (take(u'e') || take(u'E')) {
            if (!take(u'+'))
                take(u'-');
            return skipDigits();
        }
        return true;
    }

    bool skipDigits()
    {
        const char16_t *start = _at;
        while (_at != _end && isDigit(*_at))
            ++_at;
        return _at != start;
    }

    // A string at the reading position. Without escapes its text is a view into the source,
    // otherwise into the scratch buffer, valid until the next string is read.
    bool readString(QStringView &text)
    {
        if (!take(u'"'))
            return false;
        const char16_t *start = _at;
        while (_at != _end) {
            const char16_t unit = *_at;
            if (unit == u'"') {
                text = QStringView(start, _at - start);
                ++_at;
                return true;
            }
            // Leaves the quick path at the first unit that needs decoding or checking. Surrogates
            // are included, so that pairs are verified in the loop below.
            if (unit == u'\\' || unit < 0x20 || QChar::isSurrogate(unit))
                break;
            ++_at;
        }
        // Resizing to 0 empties the buffer but keeps its memory for reuse. The part already
        // scanned is copied in, and the loop goes on from the unit that stopped the quick path.
        _scratch.resize(0);
        _scratch.append(QStringView(start, _at - start));
        while (_at != _end) {
            const char16_t unit = *_at++;
            if (unit == u'"') {
                text = _scratch;
                return true;
            }
            if (unit < 0x20)
                return false;
            if (QChar::isSurrogate(unit)) {
                // Unescaped, only a proper pair is a character.
                if (!QChar::isHighSurrogate(unit) || _at == _end || !QChar::isLowSurrogate(*_at))
                    return false;
                _scratch.append(QChar(unit));
                _scratch.append(QChar(*_at++));
                continue;
            }
            if (unit != u'\\') {
                _scratch.append(QChar(unit));
                continue;
            }
            if (_at == _end)
                return false;
            switch (*_at++) {
            case u'"':
                _scratch.append(u'"');
                break;
            case u'\\':
                _scratch.append(u'\\');
                break;
            case u'/':
                _scratch.append(u'/');
                break;
            case u'b':
                _scratch.append(u'\b');
                break;
            case u'f':
                _scratch.append(u'\f');
                break;
            case u'n':
                _scratch.append(u'\n');
                break;
            case u'r':
                _scratch.append(u'\r');
                break;
            case u't':
                _scratch.append(u'\t');
                break;
            case u'u': {
                // Makes sure that four units remain, because the loop reads them without testing
                // for the end.
                if (_end - _at < 4)
                    return false;
                int code = 0;
                for (int i = 0; i < 4; ++i) {
                    const int digit = hexValue(*_at++);
                    if (digit < 0)
                        return false;
                    // Each digit shifts the earlier ones up by 16: 00e9 runs through 0, 0, 14 and
                    // 14 * 16 + 9 = 233.
                    code = code * 16 + digit;
                }
                // Any unit, a lone surrogate included, is kept as it is.
                _scratch.append(QChar(char16_t(code)));
                break;
            }
            default:
                return false;
            }
        }
        // The text ended before a closing quote.
        return false;
    }
};

} // namespace

namespace LogJsonReader {

// The entries hold copies of their strings, so the text needs to live only for the duration of
// this call.
std::optional<QList<LogEntry>> readEntries(QStringView text)
{
    return Reader(text).entries();
}

} // namespace LogJsonReader
