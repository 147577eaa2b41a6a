#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// Where a scanned label counts as found in its report: only as a whole. A label
// printed without its last digit occurs inside the right unit's longer serial, and a
// green for the wrong unit is the worst fault a station can show; so an occurrence
// counts only where the characters just before and after it cannot continue the
// label's first or last field.
//
// Such a boundary is the start or end of the content, white space as isTrimSpace
// understands it (line ends included), or one of ; , " ' : =. Every other character
// continues a field: letters, digits, and whatever else may occur inside one (- / . _).
// A label that starts or ends with a separator has an empty first or last field, and
// the report's field there must be empty too.
//
// Content and label are UTF-8. Valid UTF-8 is self-synchronising, so the bytes are
// searched as they are and only the characters around an occurrence are decoded.
namespace LabelMatch {

// The longest UTF-8 sequence: how far the character on either side of an
// occurrence may reach.
constexpr qsizetype kContext = 4;

enum class Verdict {
    Whole,
    NotWhole,
    // The character before or after lies, or ends, beyond the window.
    NeedsMore,
};

// Judges the occurrence of `size` bytes at `at` in `window`, part of the content.
// `windowStartsContent` and `windowEndsContent` say whether the window's edges are
// the content's, which are boundaries; bytes that are not valid UTF-8 continue a field.
Verdict judge(QByteArrayView window, qsizetype at, qsizetype size, bool windowStartsContent,
              bool windowEndsContent);

struct Search
{
    bool found = false;
    // Without a whole occurrence, the first position whose occurrence is not yet
    // judged: the search goes on there once the window has grown, and the window must
    // keep the kContext bytes before it.
    qsizetype resumeAt = 0;
};

// Looks through `window` for a whole occurrence of the non-empty `label` that starts
// at or after `from`. An occurrence that needs more of the content stops the search.
Search findWhole(QByteArrayView window, QByteArrayView label, qsizetype from, bool windowStartsContent,
                 bool windowEndsContent);

// Whether `label` occurs as a whole in `content`; an empty label is in every content.
bool containsWholeLabel(QByteArrayView content, QByteArrayView label);

} // namespace LabelMatch
