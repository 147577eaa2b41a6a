#pragma once

#include <QtGlobal>

// Strict UTF-8, as QStringDecoder reads it (no overlong forms, no surrogates, nothing
// above U+10FFFF), checked without building the text: a large report is checked in
// pieces at the speed of reading it.
namespace Utf8Check {

// The length of the leading part of `data` made of whole, valid sequences, or -1
// when the data holds an invalid one. When more data follows (`final` false), a
// sequence cut by the end is not yet invalid: it is left out of the length.
qsizetype validPrefix(const char *data, qsizetype size, bool final);

} // namespace Utf8Check
