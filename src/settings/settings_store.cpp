#include "settings/settings_store.h"

#include "settings/settings_file.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSemaphore>
#include <QStandardPaths>

std::optional<QString> SettingsAccess::read(const QString &key) const
{
    return _file.value(key);
}

std::optional<QByteArray> SettingsAccess::damagedValue(const QString &key) const
{
    return _file.damagedValue(key);
}

void SettingsAccess::write(const QString &key, const QString &value)
{
    _file.setValue(key, value);
}

void SettingsAccess::remove(const QString &key)
{
    _file.remove(key);
}

QString SettingsAccess::directory() const
{
    return QFileInfo(_file.path()).absolutePath();
}

SettingsStore::SettingsStore(QString filePath) : _filePath(std::move(filePath))
{
    _worker.setMaxThreadCount(1);
    // The thread lives as long as the store, never ended and made anew while idle: MinGW
    // builds of Qt crash when a thread that matched a regular expression ends.
    _worker.setExpiryTimeout(-1);
}

SettingsStore::~SettingsStore()
{
    // The file belongs to the worker: it is released there, after every job issued; the
    // worker then runs out of jobs and ends.
    _worker.start([this] { _file.reset(); });
}

// On Windows %LOCALAPPDATA%, not the roaming %APPDATA%: a station's log stays with the
// station instead of travelling to the next PC the user logs on to.
QString SettingsStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/settings.ini");
}

void SettingsStore::withAccess(const std::function<void(SettingsAccess &)> &work)
{
    // Made on first use, on the worker, so that constructing the store never waits for the disk.
    if (!_file)
        _file = std::make_unique<SettingsFile>(_filePath);
    _file->beginJob();
    const auto endJob = qScopeGuard([this] { _file->endJob(); });
    SettingsAccess access(*_file);
    work(access);
}

QCoro::Task<std::optional<QString>> SettingsStore::value(const QString &key)
{
    auto job = run([key](SettingsAccess &store) { return store.read(key); });
    co_return co_await job;
}

QCoro::Task<> SettingsStore::setValue(const QString &key, const QString &value)
{
    auto job = run([key, value](SettingsAccess &store) { store.write(key, value); });
    co_await job;
}

QCoro::Task<> SettingsStore::remove(const QString &key)
{
    auto job = run([key](SettingsAccess &store) { store.remove(key); });
    co_await job;
}

void SettingsStore::waitForIdle()
{
    // A job of its own behind the others, not the pool's waitForDone(), which ends the thread.
    QSemaphore reached;
    _worker.start([&reached] { reached.release(); });
    reached.acquire();
}
