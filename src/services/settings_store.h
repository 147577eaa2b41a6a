#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QString>
#include <QThreadPool>
#include <QtConcurrent>

#include <memory>
#include <optional>

class IniFile;

// Direct access to the stored values, handed to jobs running on the store's queue.
// Writes are flushed to disk atomically (temporary file + rename) before they return;
// a write that fails throws and leaves the stored value as it was.
class SettingsAccess
{
public:
    explicit SettingsAccess(IniFile &file) : _file(file) {}

    std::optional<QString> read(const QString &key) const;
    void write(const QString &key, const QString &value);
    void remove(const QString &key);
    // The folder that holds the settings file.
    QString directory() const;

private:
    IniFile &_file;
};

// The persistent key-value store of strings. Every access runs as one job on a
// single worker thread, in the order issued, so a read-modify-write job is never
// interleaved with another job: this is what keeps concurrent log appends and
// clears from losing entries. Callers on the UI thread await the results.
class SettingsStore
{
public:
    // Keys the application stores; nothing else is written.
    static inline const QString languageCodeKey = QStringLiteral("language_code");
    static inline const QString csvDirectoryKey = QStringLiteral("csv_directory");
    static inline const QString scanLogsKey = QStringLiteral("scan_logs");

    explicit SettingsStore(QString filePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // The application's store: settings.ini in the application's config folder.
    static SettingsStore &instance();
    static QString defaultFilePath();

    const QString &filePath() const { return _filePath; }

    // Runs job(SettingsAccess&) on the queue; the future carries its result or its exception.
    template <typename Job> auto run(Job job) -> QFuture<std::invoke_result_t<Job, SettingsAccess &>>
    {
        return QtConcurrent::run(&_queue, [this, job = std::move(job)]() mutable {
            SettingsAccess access(file());
            return job(access);
        });
    }

    QCoro::Task<std::optional<QString>> value(const QString &key);
    QCoro::Task<> setValue(const QString &key, const QString &value);
    QCoro::Task<> remove(const QString &key);

    // Blocks until every job issued so far has finished (tests, shutdown).
    void waitForIdle();

private:
    IniFile &file();

    QString _filePath;
    QThreadPool _queue;
    std::unique_ptr<IniFile> _file; // touched only by jobs on the queue
};
