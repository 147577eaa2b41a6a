#include "scan/label_match.h"

#include <QByteArrayMatcher>
#include <QChar>

#include <algorithm>

namespace {

enum class Side { Boundary, Continues, Unknown };

constexpr char32_t kMalformed = 0x110000;

// The fields a character beside an occurrence might continue: the one before continues
// the label's first field, the one after its last. A label without ";" is one field.
struct Fields
{
    QByteArrayView first;
    QByteArrayView last;
};

Fields fieldsOf(QByteArrayView label)
{
    const qsizetype firstEnd = label.indexOf(';');
    if (firstEnd < 0)
        return {label, label};
    return {label.first(firstEnd), label.sliced(label.lastIndexOf(';') + 1)};
}

bool isAsciiLetterOrDigit(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

// A character that may stand inside any field: a letter of any script, a combining mark
// (an accent written apart from its letter), a digit or another number. A code point
// that this Qt's tables do not know yet, or one of private use, could be a letter too:
// it continues, because a doubt must give a red, never a green for the wrong unit.
bool continuesAnyField(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
        return true;
    case QChar::Other_Format:
        // The invisible characters that join a word (the soft hyphen, the zero-width
        // joiner and non-joiner, the word joiner): a field goes on across them unseen.
        return c == 0x00AD || c == 0x200C || c == 0x200D || c == 0x2060;
    default:
        return false;
    }
}

// The character `c`, whose UTF-8 form is `bytes`, beside an occurrence next to `field`.
Side sideOf(char32_t c, QByteArrayView bytes, QByteArrayView field)
{
    if (c == kMalformed)
        return Side::Continues;
    if (c < 0x80) {
        if (isAsciiLetterOrDigit(c))
            return Side::Continues;
        return field.contains(char(c)) ? Side::Continues : Side::Boundary;
    }
    // Valid UTF-8 in valid UTF-8: the bytes occur only where the whole character does.
    return continuesAnyField(c) || field.contains(bytes) ? Side::Continues : Side::Boundary;
}

// The length of the sequence a lead byte starts; 0 for a byte that starts none.
int sequenceLength(uchar lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xC2)
        return 0;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return lead < 0xF5 ? 4 : 0;
}

// The character of the `length` bytes at `bytes`, which start with a lead byte.
// An overlong form counts as malformed: it must not pass for a white space.
char32_t decode(const uchar *bytes, int length)
{
    static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    char32_t c = length == 1 ? bytes[0] : bytes[0] & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return kMalformed;
        c = (c << 6) | (bytes[i] & 0x3F);
    }
    return c < kShortest[length] ? kMalformed : c;
}

const uchar *data(QByteArrayView window)
{
    return reinterpret_cast<const uchar *>(window.data());
}

// The character that ends at `end`, beside the label's first field.
Side before(QByteArrayView window, qsizetype end, bool windowStartsContent, QByteArrayView field)
{
    if (end == 0)
        return windowStartsContent ? Side::Boundary : Side::Unknown;
    const uchar *bytes = data(window);
    if (bytes[end - 1] < 0x80)
        return sideOf(bytes[end - 1], window.sliced(end - 1, 1), field);
    qsizetype lead = end - 1;
    while ((bytes[lead] & 0xC0) == 0x80) {
        if (end - lead == LabelMatch::kContext)
            return Side::Continues; // too many continuation bytes for one character
        if (lead == 0)
            return windowStartsContent ? Side::Continues : Side::Unknown;
        --lead;
    }
    const int length = sequenceLength(bytes[lead]);
    if (length != end - lead)
        return Side::Continues;
    return sideOf(decode(bytes + lead, length), window.sliced(lead, length), field);
}

// The character that starts at `start`, beside the label's last field.
Side after(QByteArrayView window, qsizetype start, bool windowEndsContent, QByteArrayView field)
{
    if (start == window.size())
        return windowEndsContent ? Side::Boundary : Side::Unknown;
    const uchar *bytes = data(window);
    const int length = sequenceLength(bytes[start]);
    if (length == 0)
        return Side::Continues;
    if (start + length > window.size())
        return windowEndsContent ? Side::Continues : Side::Unknown;
    return sideOf(decode(bytes + start, length), window.sliced(start, length), field);
}

LabelMatch::Verdict judgeOccurrence(QByteArrayView window, qsizetype at, qsizetype size, const Fields &fields,
                                    bool windowStartsContent, bool windowEndsContent)
{
    using LabelMatch::Verdict;
    // A side that continues settles it, even while the other still waits for more.
    const Side first = before(window, at, windowStartsContent, fields.first);
    if (first == Side::Continues)
        return Verdict::NotWhole;
    const Side last = after(window, at + size, windowEndsContent, fields.last);
    if (last == Side::Continues)
        return Verdict::NotWhole;
    return first == Side::Boundary && last == Side::Boundary ? Verdict::Whole : Verdict::NeedsMore;
}

} // namespace

namespace LabelMatch {

Verdict judge(QByteArrayView window, qsizetype at, QByteArrayView label, bool windowStartsContent,
              bool windowEndsContent)
{
    return judgeOccurrence(window, at, label.size(), fieldsOf(label), windowStartsContent, windowEndsContent);
}

Search findWhole(QByteArrayView window, QByteArrayView label, qsizetype from, bool windowStartsContent,
                 bool windowEndsContent)
{
    return findWhole(window, QByteArrayMatcher(label.data(), label.size()), from, windowStartsContent, windowEndsContent);
}

Search findWhole(QByteArrayView window, const QByteArrayMatcher &matcher, qsizetype from, bool windowStartsContent,
                 bool windowEndsContent)
{
    const QByteArray label = matcher.pattern();
    Q_ASSERT(!label.isEmpty());
    const Fields fields = fieldsOf(label);
    for (qsizetype at = from;; ++at) {
        // A near miss is passed over with the same matcher: the search goes on, it is not set up again.
        at = at > window.size() ? -1 : matcher.indexIn(window, at);
        if (at < 0)
            return {false, std::max(from, window.size() - label.size() + 1)};
        switch (judgeOccurrence(window, at, label.size(), fields, windowStartsContent, windowEndsContent)) {
        case Verdict::Whole:
            return {true, at};
        case Verdict::NeedsMore:
            return {false, at};
        case Verdict::NotWhole:
            break;
        }
    }
}

bool containsWholeLabel(QByteArrayView content, QByteArrayView label)
{
    return label.isEmpty() || findWhole(content, label, 0, true, true).found;
}

} // namespace LabelMatch
