#include "settings/settings_store.h"

#include "settings/settings_file.h"

#include <QFileInfo>
#include <QScopeGuard>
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

// The file is only named here: it is read by the first job, so that constructing the store never
// waits for the disk.
SettingsStore::SettingsStore(QString filePath) : _filePath(filePath), _worker(std::move(filePath)) {}

SettingsStore::~SettingsStore() = default;

// On Windows %LOCALAPPDATA%, not the roaming %APPDATA%: a station's log stays with the
// station instead of travelling to the next PC the user logs on to.
QString SettingsStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/settings.ini");
}

void SettingsStore::withAccess(SettingsFile &file, const std::function<void(SettingsAccess &)> &work)
{
    file.beginJob();
    const auto endJob = qScopeGuard([&file] { file.endJob(); });
    SettingsAccess access(file);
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
    _worker.waitForIdle();
}
