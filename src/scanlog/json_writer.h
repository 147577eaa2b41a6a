#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <utility>
#include <variant>

// The values the log writes: strings and booleans. (QJsonValue would copy every string into
// a container of its own, which costs more than writing the whole log.)
using JsonScalar = std::variant<QString, bool>;
// One JSON object's members in the order they are to be written (QJsonObject sorts its keys).
using JsonMembers = QList<std::pair<QString, JsonScalar>>;

// Writes JSON with one fixed escaping, used by the stored log and its export alike, so that
// every text reads back exactly: \" \\ \b \t \n \f \r, other characters below U+0020 and lone
// surrogates as lower-case \uXXXX, everything else unchanged but for the one case that Layout
// names. (QJsonDocument writes upper-case hex and cannot write a lone surrogate.)
namespace JsonWriter {

enum class Layout {
    // The stored form: no white space between tokens, and a U+FEFF that opens a string written
    // \ufeff, since readers that take it for a byte order mark drop it raw (QJsonDocument, and
    // with it the versions of this app that read the log with it).
    Compact,
    // The export: two blanks per level, "[]" for an empty array, no final line break.
    Indented,
};

void appendString(QString &out, QStringView text, Layout layout = Layout::Compact);
QString arrayOfObjects(const QList<JsonMembers> &objects, Layout layout);

} // namespace JsonWriter
