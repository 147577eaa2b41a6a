#pragma once

#include <QByteArrayView>
#include <QtGlobal>

class QByteArrayMatcher;

// Where a scanned label counts as found in its report: only as a whole. A label
// printed without its last digit occurs inside the right unit's longer serial, and a
// green for the wrong unit is the worst fault a station can show; so an occurrence
// counts only where the characters just before and after it cannot continue the
// label's first or last field (the text before its first ";" and after its last).
//
// What continues a field follows the label, not a fixed list, so that a plant may wrap
// its labels in whatever its reports use: a letter of any script (accented ones and
// combining accents included), a digit or other number, an invisible character that
// joins a word (soft hyphen, zero-width joiners), and every character that occurs in
// that very field. So "-" before "OV231699-C;..." continues its first field, while
// "-" after "...;100024860" ends its last one. Everything else is a boundary: the start
// and end of the content, white space, brackets, pipes, < > # . / _ - and other
// punctuation and symbols that the field does not hold. A label that starts or ends
// with ";" has an empty first or last field, which only a letter or number continues.
// Where a character is in doubt (a code point unknown to this Qt, private use, bytes
// that are not UTF-8) it continues: a doubt gives a red, never a green.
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

// Judges the occurrence of `label` at `at` in `window`, part of the content.
// `windowStartsContent` and `windowEndsContent` say whether the window's edges are
// the content's, which are boundaries; bytes that are not valid UTF-8 continue a field.
Verdict judge(QByteArrayView window, qsizetype at, QByteArrayView label, bool windowStartsContent,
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
// The same with the label's matcher, made once for a whole search through many windows.
Search findWhole(QByteArrayView window, const QByteArrayMatcher &label, qsizetype from, bool windowStartsContent,
                 bool windowEndsContent);

// Whether `label` occurs as a whole in `content`; an empty label is in every content.
bool containsWholeLabel(QByteArrayView content, QByteArrayView label);

} // namespace LabelMatch
