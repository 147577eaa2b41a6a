#pragma once

#include "scanlog/log_entry.h"
#include "scanlog/stored_logs.h"
#include "settings/settings_store.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// The scan log, kept only in the settings store under "scan_logs", newest first, at most
// 1000 entries. Every operation is one job on the store's serial queue, which every
// LogService of the store shares: appends and clears take effect one after another, so
// overlapping appends never lose an entry and an append issued before a clear never writes
// the cleared entries back. The store is the only truth: what another process wrote is read.
//
// One service serves the whole station (the Station owns it): it announces every entry it has
// stored and every clear, so that a view of the log follows it without reading it again.
// It remembers the last stored text it decoded, and decodes only a text it has not seen.
class LogService : public QObject
{
    Q_OBJECT

public:
    static inline const QString storageKey = SettingsStore::scanLogsKey;
    static constexpr qsizetype maxEntries = 1000;

    explicit LogService(SettingsStore &store, QObject *parent = nullptr)
        : QObject(parent), _store(store)
    {}

    // Newest first; a stored value that cannot be read counts as an empty log.
    QCoro::Task<QList<LogEntry>> getLogs();
    // Completes when the list with the new entry in front has been written.
    QCoro::Task<> addLog(LogEntry entry);
    // When `scannedText` first passed, in the log as it stands once every append issued
    // before this call is stored; nothing if it never did.
    QCoro::Task<std::optional<LocalTimestamp>> firstSuccessOf(QString scannedText);
    // Completes when the key has been removed.
    QCoro::Task<> clearLogs();

    QCoro::Task<QString> exportLogs();
    QCoro::Task<QString> exportLogsAsCsv();
    QCoro::Task<QString> exportLogsAsJson();

signals:
    // After the store has the entry, in the order the entries were stored.
    void entryAdded(const LogEntry &entry);
    // After the store has removed every entry.
    void logsCleared();

private:
    SettingsStore &_store;
    // Touched only by this service's jobs, which run one at a time on the store's worker;
    // shared with them, since a job may outlive the service.
    std::shared_ptr<DecodedLogs> _decoded = std::make_shared<DecodedLogs>();
};
