#include "scanlog/stored_logs.h"

#include "app/app_error.h"
#include "scanlog/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace StoredLogs {

QString encode(const QList<LogEntry> &entries)
{
    QList<JsonMembers> objects;
    objects.reserve(entries.size());
    for (const LogEntry &entry : entries)
        objects.append(entry.toJson());
    return JsonWriter::arrayOfObjects(objects, JsonWriter::Layout::Compact);
}

std::optional<QList<LogEntry>> decode(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    const QJsonArray array = document.array();
    QList<LogEntry> entries;
    entries.reserve(array.size());
    try {
        for (const QJsonValue &element : array) {
            if (!element.isObject())
                return std::nullopt;
            entries.append(LogEntry::fromJson(element.toObject()));
        }
    } catch (const AppError &) {
        return std::nullopt;
    }
    return entries;
}

} // namespace StoredLogs
