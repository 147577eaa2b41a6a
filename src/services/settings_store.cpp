#include "services/settings_store.h"

#include "models/app_error.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

std::optional<QString> SettingsAccess::read(const QString &key) const
{
    const QVariant value = _settings.value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void SettingsAccess::write(const QString &key, const QString &value)
{
    _settings.setValue(key, value);
    flush();
}

void SettingsAccess::remove(const QString &key)
{
    _settings.remove(key);
    flush();
}

QString SettingsAccess::directory() const
{
    return QFileInfo(_settings.fileName()).absolutePath();
}

void SettingsAccess::flush()
{
    // QSettings writes through QSaveFile, so the file is replaced atomically.
    _settings.sync();
    if (_settings.status() != QSettings::NoError)
        throw serviceException(QStringLiteral("Cannot write settings file: ") + _settings.fileName());
}

SettingsStore::SettingsStore(QString filePath) : _filePath(std::move(filePath))
{
    _queue.setMaxThreadCount(1);
    _queue.setExpiryTimeout(-1);
}

SettingsStore::~SettingsStore()
{
    // The settings object belongs to the worker thread: release it there, last.
    QtConcurrent::run(&_queue, [this] { _settings.reset(); }).waitForFinished();
}

SettingsStore &SettingsStore::instance()
{
    static SettingsStore store(defaultFilePath());
    return store;
}

QString SettingsStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
        + QStringLiteral("/settings.ini");
}

QSettings &SettingsStore::settings()
{
    if (!_settings) {
        QDir().mkpath(QFileInfo(_filePath).absolutePath());
        _settings = std::make_unique<QSettings>(_filePath, QSettings::IniFormat);
    }
    return *_settings;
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
