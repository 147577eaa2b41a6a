#pragma once

#include <QtGlobal>

// Strict UTF-8, as QStringDecoder reads it (no overlong forms, no surrogates, nothing
// above U+10FFFF), checked without building the text: a large report is checked in
// pieces at the speed of reading it. Qt's own check does the work; what it cannot know
// is where a piece ends in the middle of a character.
namespace Utf8Check {

// The length of the leading part of `data` made of whole, valid sequences, or -1
// when the data holds an invalid one. When more data follows (`final` false), a
// sequence cut by the end (up to 3 bytes) is not judged yet: it is left out of the
// length, for the caller to check again with the next piece.
qsizetype validPrefix(const char *data, qsizetype size, bool final);

} // namespace Utf8Check
