#include "scanlog/log_service.h"

#include "core/verified_file.h"

#include "scanlog/scanlog_logging.h"
#include "core/app_error.h"
#include "scanlog/log_export.h"
#include "scanlog/stored_logs.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QPointer>

#include <optional>

namespace {

QList<LogEntry> readLogs(SettingsAccess &store, DecodedLogs &decoded)
{
    const std::optional<QString> stored = store.read(LogService::storageKey);
    // Bytes that are not UTF-8 make the log unreadable, like any other damage.
    if (!stored || store.damagedValue(LogService::storageKey))
        return {};
    return decoded.decode(*stored).value_or(QList<LogEntry>());
}

// An unreadable log reads as empty and is then replaced; its text is first copied to a new
// file beside the settings file, so that nobody's scans are silently lost.
void keepUnreadableLog(SettingsAccess &store, const QByteArray &bytes)
{
    const QDir folder(store.directory());
    const QString stem = LogService::storageKey + QStringLiteral(".unreadable-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    for (int attempt = 1;; ++attempt) {
        const QString suffix = attempt == 1 ? QString() : QStringLiteral("-%1").arg(attempt);
        const QString path = folder.filePath(stem + suffix + QStringLiteral(".txt"));
        // Never over an earlier copy; the store's job lock keeps other processes of ours out.
        if (QFileInfo::exists(path))
            continue;
        try {
            VerifiedFile::replace(path, bytes);
        } catch (const AppError &error) {
            throw serviceException(QStringLiteral("Cannot keep unreadable scan log: ") + error.message());
        }
        qCWarning(lcScanLog).noquote() << QStringLiteral("Unlesbares Scan-Protokoll gesichert in ") +
                                    QDir::toNativeSeparators(path);
        return;
    }
}

// The stored entries for a job that is about to replace them.
QList<LogEntry> takeLogsForReplacing(SettingsAccess &store, DecodedLogs &decoded)
{
    const std::optional<QString> stored = store.read(LogService::storageKey);
    if (!stored)
        return {};
    // Bytes that are not UTF-8 are kept as the file holds them, not as QSettings read them.
    if (const std::optional<QByteArray> damaged = store.damagedValue(LogService::storageKey)) {
        keepUnreadableLog(store, *damaged);
        return {};
    }
    std::optional<QList<LogEntry>> entries = decoded.decode(*stored);
    if (!entries) {
        keepUnreadableLog(store, stored->toUtf8());
        return {};
    }
    return std::move(*entries);
}

} // namespace

// Jobs are handed over as named futures: GCC 12 destroys a capturing lambda written inside a
// co_await expression twice.

QCoro::Task<QList<LogEntry>> LogService::getLogs()
{
    QFuture<QList<LogEntry>> reading =
        _store.run([decoded = _decoded](SettingsAccess &store) { return readLogs(store, *decoded); });
    co_return co_await reading;
}

QCoro::Task<> LogService::addLog(LogEntry entry)
{
    // Read, insert and write in one job, so that no other append or clear comes in between.
    QPointer<LogService> self(this);
    QFuture<void> appending = _store.run([entry, decoded = _decoded](SettingsAccess &store) {
        QList<LogEntry> entries = takeLogsForReplacing(store, *decoded);
        entries.prepend(entry);
        if (entries.size() > maxEntries)
            entries.erase(entries.begin() + maxEntries, entries.end());
        const QString encoded = StoredLogs::encode(entries);
        store.write(storageKey, encoded);
        decoded->remember(encoded, entries);
    });
    co_await appending;
    if (self)
        emit entryAdded(entry);
}

QCoro::Task<std::optional<LocalTimestamp>> LogService::firstSuccessOf(QString scannedText)
{
    // A job on the store's queue: it runs after every append issued before it.
    QFuture<std::optional<LocalTimestamp>> finding =
        _store.run([scannedText, decoded = _decoded](SettingsAccess &store) -> std::optional<LocalTimestamp> {
            const QList<LogEntry> entries = readLogs(store, *decoded);
            // Newest first: the last match is the first success.
            for (auto it = entries.crbegin(); it != entries.crend(); ++it)
                if (it->success() && it->scannedText() == scannedText)
                    return it->timestamp();
            return std::nullopt;
        });
    co_return co_await finding;
}

QCoro::Task<> LogService::clearLogs()
{
    QPointer<LogService> self(this);
    QFuture<void> clearing = _store.run([decoded = _decoded](SettingsAccess &store) {
        takeLogsForReplacing(store, *decoded);
        store.remove(storageKey);
    });
    co_await clearing;
    if (self)
        emit logsCleared();
}

QCoro::Task<QString> LogService::exportLogs()
{
    QFuture<QString> text =
        _store.run([decoded = _decoded](SettingsAccess &store) { return LogExport::asText(readLogs(store, *decoded)); });
    co_return co_await text;
}

QCoro::Task<QString> LogService::exportLogsAsCsv()
{
    QFuture<QString> csv =
        _store.run([decoded = _decoded](SettingsAccess &store) { return LogExport::asCsv(readLogs(store, *decoded)); });
    co_return co_await csv;
}

QCoro::Task<QString> LogService::exportLogsAsJson()
{
    QFuture<QString> json =
        _store.run([decoded = _decoded](SettingsAccess &store) { return LogExport::asJson(readLogs(store, *decoded)); });
    co_return co_await json;
}
