#pragma once

#include "scanlog/log_entry.h"

#include <QList>
#include <QString>

// The scan log rendered for the operator, entries in the order given (newest first). The
// words are fixed: English in the plain text, German in CSV and JSON.
namespace LogExport {

// One line per entry (see LogEntry::toLogString), joined by "\n", no final line break.
QString asText(const QList<LogEntry> &entries);
// Header "Gescannter Text,Gefundener Text,Ergebnis,Zeitstempel"; every line ends with "\n".
QString asCsv(const QList<LogEntry> &entries);
// Indented by two blanks per level, German keys, "[]" when empty, no final line break.
QString asJson(const QList<LogEntry> &entries);

// The text quoted (and its quotes doubled) when it holds a comma, a double quote or a line feed.
QString escapeCsvField(const QString &text);

} // namespace LogExport
