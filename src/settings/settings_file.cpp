#include "settings/settings_file.h"

#include "app/app_error.h"
#include "settings/lock_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStorageInfo>
#include <QStringList>

namespace {

// A job takes milliseconds; a process that keeps the lock this long is stuck.
constexpr int jobLockWaitMs = 60 * 1000;
// QSettings holds its lock for one write.
constexpr int settingsLockWaitMs = 5 * 1000;
// Room for the lock files, the write's mark and the file system's own bookkeeping.
constexpr qint64 spareBytes = 64 * 1024;

} // namespace

SettingsFile::SettingsFile(QString path) : _path(std::move(path)), _jobLock(_path + QStringLiteral(".job.lock")) {}

SettingsFile::~SettingsFile() = default;

void SettingsFile::beginJob()
{
    QDir().mkpath(QFileInfo(_path).absolutePath());
    if (!LockFiles::lock(_jobLock, jobLockWaitMs))
        throw serviceException(QStringLiteral("Cannot lock settings file: %1 (error %2)")
                                   .arg(_jobLock.fileName())
                                   .arg(int(_jobLock.error())));
    if (QFileInfo::exists(writingMarkerPath()))
        removeLeftovers();

    // An error status sticks to its QSettings object, so a new object starts every job that
    // follows one; it shares the parsed file with the old one.
    if (!_settings || _settings->status() != QSettings::NoError)
        renewSettings(); // reads the file as it constructs
    else
        _settings->sync(); // reads the file again only if it changed
    // Parse every group now, so that a format error of the file as read never shows up as
    // the status of a write.
    _settings->allKeys();
    if (_settings->status() == QSettings::AccessError) {
        _jobLock.unlock();
        // Never work on a file that could not be read: a write would replace values unseen.
        throw serviceException(QStringLiteral("Cannot read settings file: ") + _path);
    }
}

void SettingsFile::endJob()
{
    _jobLock.unlock();
}

std::optional<QString> SettingsFile::value(const QString &key) const
{
    const QVariant stored = _settings->value(key);
    if (!stored.isValid())
        return std::nullopt;
    // A hand-edited value with an unquoted comma reads as a list.
    if (stored.userType() == QMetaType::QStringList)
        return stored.toStringList().join(QStringLiteral(", "));
    return stored.toString();
}

void SettingsFile::setValue(const QString &key, const QString &value)
{
    requireRoomFor(value);
    const QVariant previous = _settings->value(key);
    if (_settings->status() != QSettings::NoError)
        renewSettings(); // a format error of the file as read is not this write's failure
    _settings->setValue(key, value);
    commit(key, previous);
}

void SettingsFile::remove(const QString &key)
{
    const QVariant previous = _settings->value(key);
    if (!previous.isValid())
        return; // nothing to write
    if (_settings->status() != QSettings::NoError)
        renewSettings();
    _settings->remove(key);
    commit(key, previous);
}

void SettingsFile::requireRoomFor(const QString &value) const
{
    // QSaveFile (Qt 6.4) commits a file cut short when the disk fills up during the write, and
    // QSettings reports success: a write that might not fit is refused instead.
    const QFileInfo file(_path);
    const QStorageInfo volume(file.absolutePath());
    // The new file is written beside the old one; a UTF-16 unit takes at most three bytes.
    const qint64 needed = file.size() + 3 * value.size() + spareBytes;
    if (volume.isValid() && volume.bytesAvailable() < needed)
        throw serviceException(QStringLiteral("Not enough disk space to write settings file: ") + _path);
}

void SettingsFile::commit(const QString &key, const QVariant &previous)
{
    // Marks a write under way: if the process is killed before the marker is gone again, the
    // temporary file of the write may be left, and the next job removes it.
    QFile marker(writingMarkerPath());
    bool written = marker.open(QIODevice::WriteOnly);
    if (written) {
        marker.close();
        _settings->sync();
        written = _settings->status() == QSettings::NoError;
        marker.remove();
    }
    // QSettings asks its thread's event loop to write later; this thread has none, and the
    // request would pile up for every write.
    QCoreApplication::removePostedEvents(_settings.get(), QEvent::UpdateRequest);
    if (written)
        return;

    // QSettings keeps a change that it failed to write and writes it with the next one.
    if (previous.isValid())
        _settings->setValue(key, previous);
    else
        _settings->remove(key);
    renewSettings();
    throw serviceException(QStringLiteral("Cannot write settings file: ") + _path);
}

void SettingsFile::renewSettings()
{
    // The new object first, so that the parsed file is handed over rather than read again.
    auto renewed = std::make_unique<QSettings>(_path, QSettings::IniFormat);
    _settings = std::move(renewed);
}

void SettingsFile::removeLeftovers()
{
    // No job of any process is writing (we hold the job lock), and while we hold QSettings'
    // own lock no other QSettings user is either. Taking that lock also clears it when the
    // killed writer held it.
    QLockFile settingsLock(_path + QStringLiteral(".lock"));
    if (!LockFiles::lock(settingsLock, settingsLockWaitMs))
        return; // someone else keeps writing: left for the next job
    // QSaveFile writes into the file's name, a dot and six random letters, then renames.
    const QFileInfo file(_path);
    QDir folder = file.absoluteDir();
    const QRegularExpression temporary(QStringLiteral("^%1\\.[A-Za-z]{6}$")
                                           .arg(QRegularExpression::escape(file.fileName())));
    const QStringList candidates =
        folder.entryList({file.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : candidates) {
        if (temporary.match(name).hasMatch())
            folder.remove(name);
    }
    QFile::remove(writingMarkerPath());
}

QString SettingsFile::writingMarkerPath() const
{
    return _path + QStringLiteral(".writing");
}
