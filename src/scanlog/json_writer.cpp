/*
 * Builds JSON text by appending to one QString that is passed down through the calls.
 * arrayOfObjects() hands each object to appendObject(), which writes keys through appendString()
 * and values through appendValue(); text values end in appendString() as well. Nothing is kept
 * between calls, and the nesting depth travels as an argument. Members come out in list order, and
 * repeated keys are written as they come.
 */
#include "scanlog/json_writer.h"

namespace {

constexpr char16_t hexDigits[] = u"0123456789abcdef";

// Takes the unit four bits at a time, highest first, so leading zeros stay: 0x1F ends in 001f.
void appendUnicodeEscape(QString &out, char16_t unit)
{
    const char16_t escape[] = {u'\\',
                               u'u',
                               hexDigits[(unit >> 12) & 0xF],
                               hexDigits[(unit >> 8) & 0xF],
                               hexDigits[(unit >> 4) & 0xF],
                               hexDigits[unit & 0xF]};
    out.append(QStringView(escape, 6));
}

// The escape for a unit that needs one, or 0.
char16_t shortEscape(char16_t unit)
{
    switch (unit) {
    case u'"':
        return u'"';
    case u'\\':
        return u'\\';
    case u'\b':
        return u'b';
    case u'\t':
        return u't';
    case u'\n':
        return u'n';
    case u'\f':
        return u'f';
    case u'\r':
        return u'r';
    default:
        return 0;
    }
}

void appendValue(QString &out, const JsonScalar &value, JsonWriter::Layout layout)
{
    if (const bool *flag = std::get_if<bool>(&value))
        out.append(*flag ? QStringView(u"true") : QStringView(u"false"));
    else
        JsonWriter::appendString(out, std::get<QString>(value), layout);
}

void appendIndent(QString &out, int level)
{
    for (int i = 0; i < level; ++i)
        out.append(QStringView(u"  "));
}

// level is the depth of the braces themselves; the members sit one deeper. Without members the
// result is {} in both layouts, since the closing line break depends on there being some.
void appendObject(QString &out, const JsonMembers &members, JsonWriter::Layout layout, int level)
{
    const bool indented = layout == JsonWriter::Layout::Indented;
    out.append(u'{');
    bool first = true;
    for (const auto &[key, value] : members) {
        if (!first)
            out.append(u',');
        first = false;
        if (indented) {
            out.append(u'\n');
            appendIndent(out, level + 1);
        }
        JsonWriter::appendString(out, key, layout);
        out.append(indented ? QStringView(u": ") : QStringView(u":"));
        appendValue(out, value, layout);
    }
    if (indented && !members.isEmpty()) {
        out.append(u'\n');
        appendIndent(out, level);
    }
    out.append(u'}');
}

} // namespace

namespace JsonWriter {

void appendString(QString &out, QStringView text, Layout layout)
{
    out.append(u'"');
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    qsizetype plainStart = 0; // units since the last escape are copied in one piece
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        const bool openingMark = i == 0 && unit == 0xFEFF && layout == Layout::Compact;
        // A unit that needs no escape is not copied here; it only lengthens the run that starts at
        // plainStart.
        if (unit >= 0x20 && unit != u'"' && unit != u'\\' && !QChar::isSurrogate(unit) && !openingMark)
            continue;
        // The bounds check comes before the look at the next unit. A high surrogate at the very
        // end, or a low one without a partner, therefore goes on to the escape below.
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
            ++i; // a proper pair is one character, written as it is
            continue;
        }
        // The pending run must go out before the escape to keep the order. For a"b this copies a
        // at i = 1, then plainStart becomes 2 and the append after the loop adds b.
        out.append(QStringView(units + plainStart, i - plainStart));
        if (const char16_t escape = shortEscape(unit)) {
            const char16_t pair[] = {u'\\', escape};
            out.append(QStringView(pair, 2));
        } else {
            appendUnicodeEscape(out, unit);
        }
        plainStart = i + 1;
    }
    out.append(QStringView(units + plainStart, size - plainStart));
    out.append(u'"');
}

QString arrayOfObjects(const QList<JsonMembers> &objects, Layout layout)
{
    // Without this early return the indented layout would put a line break between the brackets.
    if (objects.isEmpty())
        return QStringLiteral("[]");
    const bool indented = layout == Layout::Indented;
    QString out;
    // Only an estimate that saves reallocations; longer objects still fit.
    out.reserve(objects.size() * 256);
    out.append(u'[');
    bool first = true;
    for (const JsonMembers &object : objects) {
        if (!first)
            out.append(u',');
        first = false;
        if (indented)
            out.append(QStringView(u"\n  "));
        appendObject(out, object, layout, 1);
    }
    if (indented)
        out.append(u'\n');
    out.append(u']');
    return out;
}

} // namespace JsonWriter
