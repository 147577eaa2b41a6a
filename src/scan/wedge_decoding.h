#pragma once

#include <QString>

#include <optional>

// What keyboard-wedge scanners type besides a label's plain characters: the prefix some
// of them put in front of a label under Windows, and the burst of three-digit decimal
// character codes that others type instead of the label itself. Text in, text out: when
// a burst is over is the input field's to judge. Each step is reported on the scan
// category of the debug console.
namespace WedgeDecoding {

// The text without the prefix a scanner typed in front of it (a literal backslash
// followed by the codes 0 and 26), or nothing when it does not start with one.
std::optional<QString> withoutTypedScannerPrefix(const QString &text);

// True when the text is made only of digits 0-9 and has at least 30 of them.
bool looksLikeAsciiCodes(const QString &text);

// Decodes three-digit decimal character codes into printable ASCII text.
QString convertAsciiCodesToText(const QString &codes);

// The label a complete burst stands for: the digits beyond the last whole code are
// dropped, and the scanner's prefix is removed, whether it came as codes or as the
// digits those codes decode to.
QString decodeAsciiBurst(const QString &burst);

// A whole text that a scanner typed into a field that is no scan field (the administrator's
// acknowledgement code): the same steps as a scan's, at once: without the typed prefix, and
// decoded when it is a burst of codes. Anything else comes back as it is.
QString decodeWholeText(const QString &text);

} // namespace WedgeDecoding
