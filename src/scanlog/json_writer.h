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
// surrogates as lower-case \uXXXX, everything else unchanged. (QJsonDocument writes upper-case
// hex and cannot write a lone surrogate.)
namespace JsonWriter {

enum class Layout {
    Compact,  // no white space between tokens
    Indented, // two blanks per level, "[]" for an empty array, no final line break
};

void appendString(QString &out, QStringView text);
QString arrayOfObjects(const QList<JsonMembers> &objects, Layout layout);

} // namespace JsonWriter
