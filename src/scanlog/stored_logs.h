#pragma once

#include "scanlog/log_entry.h"

#include <QList>
#include <QString>

#include <optional>

// The text kept under the store's "scan_logs" key: a compact JSON array of the entries'
// stored forms, newest first.
namespace StoredLogs {

QString encode(const QList<LogEntry> &entries);
// Nothing when the text is not JSON, not an array, or any element is not a valid entry.
std::optional<QList<LogEntry>> decode(const QString &text);

} // namespace StoredLogs
