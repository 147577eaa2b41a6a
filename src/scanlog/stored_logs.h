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

// The last stored text seen and what it decodes to, so that a log read again unchanged (the
// next scan's lookup, the next append) is not decoded again: at 1,000 entries the decode is
// most of a read. Decoding is a pure function of the text, so an equal text gives the same
// entries. Not thread-safe: the scan log uses one from the store's one worker thread.
class DecodedLogs
{
public:
    std::optional<QList<LogEntry>> decode(const QString &text);
    // `text` is what `entries` encode to (after an append wrote it).
    void remember(const QString &text, const QList<LogEntry> &entries);

private:
    QString _text;
    std::optional<QList<LogEntry>> _entries;
};
