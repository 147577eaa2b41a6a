#include "scan/label_match.h"

#include "scan/text_trim.h"

#include <QChar>

#include <algorithm>

namespace {

enum class Side { Boundary, Continues, Unknown };

constexpr char32_t kMalformed = 0x110000;

bool isBoundary(char32_t c)
{
    switch (c) {
    case U';':
    case U',':
    case U'"':
    case U'\'':
    case U':':
    case U'=':
        return true;
    default:
        // Every white space isTrimSpace accepts lies in the Basic Multilingual Plane.
        return c <= 0xFFFF && isTrimSpace(QChar(char16_t(c)));
    }
}

Side sideOf(char32_t c)
{
    return isBoundary(c) ? Side::Boundary : Side::Continues;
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

// The character that ends at `end`.
Side before(QByteArrayView window, qsizetype end, bool windowStartsContent)
{
    if (end == 0)
        return windowStartsContent ? Side::Boundary : Side::Unknown;
    const uchar *bytes = data(window);
    if (bytes[end - 1] < 0x80)
        return sideOf(bytes[end - 1]);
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
    return sideOf(decode(bytes + lead, length));
}

// The character that starts at `start`.
Side after(QByteArrayView window, qsizetype start, bool windowEndsContent)
{
    if (start == window.size())
        return windowEndsContent ? Side::Boundary : Side::Unknown;
    const uchar *bytes = data(window);
    const int length = sequenceLength(bytes[start]);
    if (length == 0)
        return Side::Continues;
    if (start + length > window.size())
        return windowEndsContent ? Side::Continues : Side::Unknown;
    return sideOf(decode(bytes + start, length));
}

} // namespace

namespace LabelMatch {

Verdict judge(QByteArrayView window, qsizetype at, qsizetype size, bool windowStartsContent,
              bool windowEndsContent)
{
    // A side that continues settles it, even while the other still waits for more.
    const Side first = before(window, at, windowStartsContent);
    if (first == Side::Continues)
        return Verdict::NotWhole;
    const Side last = after(window, at + size, windowEndsContent);
    if (last == Side::Continues)
        return Verdict::NotWhole;
    return first == Side::Boundary && last == Side::Boundary ? Verdict::Whole : Verdict::NeedsMore;
}

Search findWhole(QByteArrayView window, QByteArrayView label, qsizetype from, bool windowStartsContent,
                 bool windowEndsContent)
{
    Q_ASSERT(!label.isEmpty());
    for (qsizetype at = from;; ++at) {
        at = window.indexOf(label, at);
        if (at < 0)
            return {false, std::max(from, window.size() - label.size() + 1)};
        switch (judge(window, at, label.size(), windowStartsContent, windowEndsContent)) {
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
