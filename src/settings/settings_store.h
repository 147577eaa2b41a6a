#pragma once

#include "core/serial_worker.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class SettingsFile;

// Direct access to the stored values, handed to jobs running on the store's queue.
// Writes are flushed to disk atomically (temporary file + rename) before they return;
// a write that fails throws and leaves the stored value as it was.
class SettingsAccess
{
public:
    explicit SettingsAccess(SettingsFile &file) : _file(file) {}

    std::optional<QString> read(const QString &key) const;
    // The stored bytes of a value that is not UTF-8 (read() then gives U+FFFD in their place).
    std::optional<QByteArray> damagedValue(const QString &key) const;
    void write(const QString &key, const QString &value);
    void remove(const QString &key);
    // The folder that holds the settings file.
    QString directory() const;

private:
    SettingsFile &_file;
};

// The persistent key-value store of strings. Every access runs as one job on the store's
// own worker thread, in the order issued, and holds the file against the jobs of other
// processes, so a read-modify-write job is never interleaved with another job: this is what
// keeps concurrent log appends and clears from losing entries. Callers on the UI thread
// await the results. Jobs still queued when the store is destroyed run before it is gone.
class SettingsStore
{
public:
    // The keys every station has. Features that add settings name their own keys beside
    // them (docs/administrator.md lists them all).
    static inline const QString languageCodeKey = QStringLiteral("language_code");
    static inline const QString csvDirectoryKey = QStringLiteral("csv_directory");
    static inline const QString scanLogsKey = QStringLiteral("scan_logs");

    explicit SettingsStore(QString filePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    static QString defaultFilePath();

    const QString &filePath() const { return _filePath; }

    // Runs job(SettingsAccess&) on the queue; the future carries its result or its exception.
    template <typename Job> auto run(Job job) -> QFuture<std::invoke_result_t<Job, SettingsAccess &>>
    {
        using Result = std::invoke_result_t<Job, SettingsAccess &>;
        return _worker.run([job = std::move(job)](SettingsFile &file) mutable -> Result {
            if constexpr (std::is_void_v<Result>) {
                withAccess(file, [&job](SettingsAccess &access) { job(access); });
            } else {
                std::optional<Result> result;
                withAccess(file, [&](SettingsAccess &access) { result.emplace(job(access)); });
                return std::move(*result);
            }
        });
    }

    QCoro::Task<std::optional<QString>> value(const QString &key);
    QCoro::Task<> setValue(const QString &key, const QString &value);
    QCoro::Task<> remove(const QString &key);

    // Blocks until every job issued so far has finished (tests, shutdown). Never call it from a job.
    void waitForIdle();

private:
    // On the worker: one job's access to the file, held against other processes.
    static void withAccess(SettingsFile &file, const std::function<void(SettingsAccess &)> &work);

    QString _filePath;
    // The file, used only by the jobs; destroying the worker runs every job still queued, then
    // releases the file there.
    SerialWorker<SettingsFile> _worker;
};
