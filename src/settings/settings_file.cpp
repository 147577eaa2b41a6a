#include "settings/settings_file.h"

#include "core/app_error.h"
#include "core/verified_file.h"
#include "core/utf8_check.h"
#include "settings/lock_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStorageInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>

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
    findDamagedValues();
}

void SettingsFile::findDamagedValues()
{
    const QFileInfo file(_path);
    const QDateTime modified = file.lastModified();
    if (file.size() == _checkedSize && modified == _checkedModified)
        return;
    _checkedSize = file.size();
    _checkedModified = modified;
    _damagedValues.clear();
    QFile raw(_path);
    if (!raw.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = raw.readAll();
    if (Utf8Check::validPrefix(bytes.constData(), bytes.size(), true) == bytes.size())
        return;
    // QSettings reads bytes that are not UTF-8 as U+FFFD, and the next write would store that
    // for good: each line that holds such bytes is found, with the key it gives a value.
    QString group;
    for (const QByteArray &line : bytes.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
            group = QString::fromUtf8(trimmed.sliced(1, trimmed.size() - 2));
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals < 0 || Utf8Check::validPrefix(line.data(), line.size(), true) == line.size())
            continue;
        const QString key = QString::fromUtf8(line.first(equals).trimmed());
        _damagedValues.insert(group == QLatin1String("General") || group.isEmpty() ? key : group + u'/' + key,
                              line.sliced(equals + 1).trimmed());
    }
}

std::optional<QByteArray> SettingsFile::damagedValue(const QString &key) const
{
    const auto found = _damagedValues.constFind(key);
    return found == _damagedValues.cend() ? std::nullopt : std::optional<QByteArray>(*found);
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
    commit(key, value);
}

void SettingsFile::remove(const QString &key)
{
    if (!_settings->contains(key))
        return; // nothing to write
    commit(key, QVariant());
}

void SettingsFile::requireRoomFor(const QString &value) const
{
    // Refused before anything is written, with a plain reason; the verified write would fail too.
    const QFileInfo file(_path);
    const QStorageInfo volume(file.absolutePath());
    // The new file is written beside the old one; a UTF-16 unit takes at most three bytes.
    const qint64 needed = file.size() + 3 * value.size() + spareBytes;
    if (volume.isValid() && volume.bytesAvailable() < needed)
        throw serviceException(QStringLiteral("Not enough disk space to write settings file: ") + _path);
}

QByteArray SettingsFile::serialized(const QString &key, const QVariant &value) const
{
    // QSettings lays the file out, as every reader of it expects, but its own save cannot be
    // trusted on a full disk: it writes a draft elsewhere, and the draft is read back through
    // a QSettings that has never seen it before its bytes are used.
    const QTemporaryDir staging;
    if (!staging.isValid())
        throw serviceException(QStringLiteral("Cannot prepare settings file: %1 (%2)").arg(_path, staging.errorString()));
    const QString draftPath = staging.filePath(QStringLiteral("draft.ini"));
    QMap<QString, QVariant> values;
    for (const QString &stored : _settings->allKeys())
        values.insert(stored, _settings->value(stored));
    if (value.isValid())
        values.insert(key, value);
    else
        values.remove(key);
    // Without a value QSettings writes no file at all: the file is empty.
    if (values.isEmpty())
        return {};
    {
        QSettings draft(draftPath, QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            draft.setValue(it.key(), it.value());
        draft.sync();
        if (draft.status() != QSettings::NoError)
            throw serviceException(QStringLiteral("Cannot prepare settings file: ") + _path);
    }
    QFile draftFile(draftPath);
    if (!draftFile.open(QIODevice::ReadOnly))
        throw serviceException(QStringLiteral("Cannot prepare settings file: %1 (%2)").arg(_path, draftFile.errorString()));
    const QByteArray bytes = draftFile.readAll();

    const QString checkPath = staging.filePath(QStringLiteral("check.ini"));
    QFile checkFile(checkPath);
    if (!checkFile.open(QIODevice::WriteOnly) || checkFile.write(bytes) != bytes.size() || !checkFile.flush())
        throw serviceException(QStringLiteral("Cannot prepare settings file: %1 (%2)").arg(_path, checkFile.errorString()));
    checkFile.close();
    const QSettings check(checkPath, QSettings::IniFormat);
    bool same = check.status() == QSettings::NoError && check.allKeys().size() == values.size();
    for (auto it = values.cbegin(); same && it != values.cend(); ++it)
        same = check.value(it.key()) == it.value();
    if (!same)
        throw serviceException(QStringLiteral("Cannot prepare settings file, the draft came out incomplete: ") + _path);
    return bytes;
}

void SettingsFile::commit(const QString &key, const QVariant &value)
{
    const QByteArray bytes = serialized(key, value);
    // Marks a write under way: if the process is killed before the marker is gone again, the
    // temporary file of the write may be left, and the next job removes it.
    QFile marker(writingMarkerPath());
    if (!marker.open(QIODevice::WriteOnly))
        throw serviceException(QStringLiteral("Cannot write settings file: %1 (%2)").arg(_path, marker.errorString()));
    marker.close();
    try {
        VerifiedFile::replace(_path, bytes);
    } catch (...) {
        marker.remove();
        throw;
    }
    marker.remove();
    _damagedValues.remove(key);
    // The new file is read as it is on the disk now.
    renewSettings();
    _settings->allKeys();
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
    // A write goes into the file's name, a dot and six random letters, then is renamed.
    const QFileInfo file(_path);
    QDir folder = file.absoluteDir();
    // Matched by hand, with no name filter: QDir's filters are regular expressions, and a
    // match on this worker's thread makes MinGW builds of Qt crash when the thread ends
    // (PCRE2's thread-local JIT stack is freed after its storage).
    const auto isLetter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    const QString stem = file.fileName() + u'.';
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.size() == stem.size() + 6 && name.startsWith(stem) &&
            std::all_of(name.begin() + stem.size(), name.end(), isLetter))
            folder.remove(name);
    }
    QFile::remove(writingMarkerPath());
}

QString SettingsFile::writingMarkerPath() const
{
    return _path + QStringLiteral(".writing");
}
