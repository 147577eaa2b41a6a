/*
 * Turns one settings text into the bytes that follow "key=" in a single pass over its UTF-16
 * units. The output pointer runs through a buffer sized for the worst case, and the small put
 * functions write at it and return its new position without checking bounds. Whether quotes are
 * needed is known only at the end, so a byte is kept free in front. An empty result makes
 * SettingsFile fall back to a draft laid out by QSettings.
 */
#include "settings/ini_line.h"

namespace {

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Writes two to four bytes: 0x05 gives \x5 and 0x1B gives \x1b. With no fixed length, the escape
// would swallow a hex digit that follows it.
char *putHexEscape(char *out, char16_t c)
{
    static constexpr char digits[] = "0123456789abcdef";
    *out++ = '\\';
    *out++ = 'x';
    // QByteArray::number(c, 16): no leading zeros; c < 0x80 here.
    if (c >= 0x10)
        *out++ = digits[c >> 4];
    *out++ = digits[c & 0xF];
    return out;
}

// The caller must have joined surrogate pairs already. U+00E9 takes the second branch and gives C3
// A9.
char *putUtf8(char *out, char32_t c)
{
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xF0 | (c >> 18));
        *out++ = char(0x80 | ((c >> 12) & 0x3F));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

char *putEscape(char *out, char c)
{
    *out++ = '\\';
    *out++ = c;
    return out;
}

} // namespace

namespace IniLine {

std::optional<QByteArray> escapedText(const QString &value)
{
    if (value.isEmpty() || value.startsWith(u'@'))
        return std::nullopt;
    const char16_t *chars = reinterpret_cast<const char16_t *>(value.utf16());
    const qsizetype size = value.size();
    // At most four bytes a unit (a "\x" escape; UTF-8 takes three for one, four for a pair),
    // and the quotes.
    QByteArray bytes(4 * size + 2, Qt::Uninitialized);
    char *const begin = bytes.data() + 1; // room for an opening quote
    char *out = begin;
    bool needsQuotes = false;
    bool escapeNextIfHexDigit = false;
    for (qsizetype i = 0; i < size; ++i) {
        // The pending flag must be clear here, because only the slower path below tests and resets
        // it.
        const char16_t c = chars[i];
        // Most of a log is printable ASCII that stands as it is.
        if (!escapeNextIfHexDigit && c > u'"' && c < 0x7F && c != u'\\' && c != u';' && c != u',' && c != u'=') {
            *out++ = char(c);
            continue;
        }
        if (c == u';' || c == u',' || c == u'=')
            needsQuotes = true;
        // The flag stays set, since this too ends in a \x escape: U+0001 followed by "ag" becomes
        // \x1\x61g.
        if (escapeNextIfHexDigit && isHexDigit(c)) {
            out = putHexEscape(out, c);
            continue;
        }
        escapeNextIfHexDigit = false;
        switch (c) {
        case u'\a': out = putEscape(out, 'a'); break;
        case u'\b': out = putEscape(out, 'b'); break;
        case u'\f': out = putEscape(out, 'f'); break;
        case u'\n': out = putEscape(out, 'n'); break;
        case u'\r': out = putEscape(out, 'r'); break;
        case u'\t': out = putEscape(out, 't'); break;
        case u'\v': out = putEscape(out, 'v'); break;
        case u'"':
        case u'\\':
            out = putEscape(out, char(c));
            break;
        case u'\0':
            return std::nullopt;
        default:
            if (c <= 0x1F) {
                out = putHexEscape(out, c);
                escapeNextIfHexDigit = true;
            } else if (c < 0x80) {
                *out++ = char(c);
            } else if (QChar::isSurrogate(c)) {
                // The size test comes before the look at the next unit, so a high surrogate at the
                // end is refused without reading past the text.
                if (!QChar::isHighSurrogate(c) || i + 1 == size || !QChar::isLowSurrogate(chars[i + 1]))
                    return std::nullopt;
                out = putUtf8(out, QChar::surrogateToUcs4(c, chars[i + 1]));
                ++i;
            } else {
                out = putUtf8(out, c);
            }
        }
    }
    // The text was not empty, so at least one byte was written and out[-1] is valid. Inner spaces
    // need no quotes.
    if (needsQuotes || *begin == ' ' || out[-1] == ' ') {
        begin[-1] = '"';
        *out++ = '"';
        bytes.truncate(out - bytes.data());
        return bytes;
    }
    bytes.truncate(out - bytes.data());
    bytes.remove(0, 1);
    return bytes;
}

} // namespace IniLine
