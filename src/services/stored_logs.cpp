/*
 * Converts log entries to and from the text kept for them: encode writes one compact JSON array,
 * and decode leaves parsing and failure to LogJsonReader.
 */
#include "services/stored_logs.h"

#include "models/json_writer.h"
#include "models/log_json_reader.h"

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
    return LogJsonReader::readEntries(text);
}

} // namespace StoredLogs
