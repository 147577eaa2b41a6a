/*
 * Renders log entries as plain text, CSV or indented JSON, keeping the order given. Plain text
 * uses each entry's own line form and JSON goes through JsonWriter, while CSV is put together
 * here. An empty list gives an empty string, the header alone, or [].
 */
#include "scanlog/log_export.h"

#include "scanlog/json_writer.h"

#include <QStringList>

namespace {

QString germanResult(bool success)
{
    return success ? QStringLiteral("Erfolg") : QStringLiteral("Fehler");
}

} // namespace

namespace LogExport {

QString asText(const QList<LogEntry> &entries)
{
    QStringList lines;
    lines.reserve(entries.size());
    for (const LogEntry &entry : entries)
        lines.append(entry.toLogString());
    return lines.join(u'\n');
}

QString asCsv(const QList<LogEntry> &entries)
{
    QString csv = QStringLiteral("Gescannter Text,Gefundener Text,Ergebnis,Zeitstempel\n");
    csv.reserve(csv.size() + entries.size() * 160);
    for (const LogEntry &entry : entries) {
        // Only the two scanned and found texts can hold separators or quotes; the result word and
        // the timestamp are written without escaping.
        csv.append(escapeCsvField(entry.scannedText())).append(u',');
        csv.append(escapeCsvField(entry.foundText())).append(u',');
        csv.append(germanResult(entry.success())).append(u',');
        entry.timestamp().appendTo(csv);
        csv.append(u'\n');
    }
    return csv;
}

QString asJson(const QList<LogEntry> &entries)
{
    QList<JsonMembers> objects;
    objects.reserve(entries.size());
    for (const LogEntry &entry : entries) {
        // The outcome appears twice, as a German word and as a boolean.
        objects.append({
            {QStringLiteral("gescannterText"), entry.scannedText()},
            {QStringLiteral("gefundenerText"), entry.foundText()},
            {QStringLiteral("ergebnis"), germanResult(entry.success())},
            {QStringLiteral("erfolg"), entry.success()},
            {QStringLiteral("zeitstempel"), entry.timestamp().toString()},
        });
    }
    return JsonWriter::arrayOfObjects(objects, JsonWriter::Layout::Indented);
}

QString escapeCsvField(const QString &text)
{
    // A lone carriage return or surrounding blanks do not need quoting.
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n'))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair is added, or that pair would be doubled too:
    // a"b becomes "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace LogExport
