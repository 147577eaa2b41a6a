#include "services/settings_store.h"

#include "services/ini_file.h"

#include <QFileInfo>
#include <QStandardPaths>

std::optional<QString> SettingsAccess::read(const QString &key) const
{
    return _file.value(key);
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
    _queue.setMaxThreadCount(1);
    _queue.setExpiryTimeout(-1);
}

SettingsStore::~SettingsStore()
{
    // The file belongs to the worker thread: release it there, after every job issued.
    QtConcurrent::run(&_queue, [this] { _file.reset(); }).waitForFinished();
}

SettingsStore &SettingsStore::instance()
{
    static SettingsStore store(defaultFilePath());
    return store;
}

QString SettingsStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/settings.ini");
}

IniFile &SettingsStore::file()
{
    // Read on first use, on the worker, so that constructing the store never waits for the disk.
    if (!_file)
        _file = std::make_unique<IniFile>(_filePath);
    return *_file;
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
    // The queue is first in, first out: once this job ran, all earlier ones had.
    QtConcurrent::run(&_queue, [] {}).waitForFinished();
}
