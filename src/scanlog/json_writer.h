#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <utility>
#include <variant>

// The values the log writes: strings and booleans (it holds no numbers).
using JsonScalar = std::variant<QString, bool>;
// One JSON object's members, in the order they are written.
using JsonMembers = QList<std::pair<QString, JsonScalar>>;

// Writes the stored log and its export. Hand-written for their form, not for speed (QJsonDocument
// writes the log of 1000 entries about as fast). A QJsonObject sorts its members by name, where
// the log keeps "scannedText", "foundText", "success", "timestamp" and the export its own names in
// a fixed order; QJsonDocument's indented form has four blanks per level, "[\n]" for an empty
// array and a final line break; and it writes a U+FEFF that opens a string raw, which its own
// reader then drops.
//
// Otherwise the escaping is QJsonDocument's (Qt 6.4), so that every text reads back exactly:
// \" \\ \b \t \n \f \r, other characters below U+0020 and lone surrogates as lower-case \uXXXX,
// everything else unchanged (non-ASCII, U+007F, U+2028, '/').
namespace JsonWriter {

enum class Layout {
    // The stored form: no white space between tokens, and a U+FEFF that opens a string written
    // \ufeff, since readers that take it for a byte order mark drop it raw (QJsonDocument drops
    // it at the start of any string, and so did the versions of this app that read the log with it).
    Compact,
    // The export: two blanks per level, "[]" for an empty array, no final line break.
    Indented,
};

void appendString(QString &out, QStringView text, Layout layout = Layout::Compact);
QString arrayOfObjects(const QList<JsonMembers> &objects, Layout layout);

} // namespace JsonWriter
