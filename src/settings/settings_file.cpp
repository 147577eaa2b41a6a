#include "settings/settings_file.h"

#include "core/app_error.h"
#include "core/verified_file.h"
#include "core/utf8_check.h"
#include "settings/ini_line.h"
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

SettingsFile::Stamp SettingsFile::stampOf(const QFileInfo &file)
{
    if (!file.exists())
        return {};
    return {true, file.size(), file.lastModified()};
}

void SettingsFile::beginJob()
{
    QDir().mkpath(QFileInfo(_path).absolutePath());
    if (!LockFiles::lock(_jobLock, jobLockWaitMs))
        throw serviceException(QStringLiteral("Cannot lock settings file: %1 (error %2)")
                                   .arg(_jobLock.fileName())
                                   .arg(int(_jobLock.error())));
    if (QFileInfo::exists(writingMarkerPath()))
        removeLeftovers();

    // The file is read again only when it changed since it was read or written here, as
    // QSettings itself tells a change: by its size and modification time.
    const QFileInfo file(_path);
    const Stamp stamp = stampOf(file);
    if (_valuesStamp != stamp)
        readSettings(stamp);
    findDamagedValues(file);
}

void SettingsFile::readSettings(const Stamp &stamp)
{
    _valuesStamp.reset();
    _written.clear();
    // An error status sticks to its QSettings object, so a new object starts every job that
    // follows one; it shares the parsed file with the old one.
    if (!_settings || _settings->status() != QSettings::NoError)
        renewSettings(); // reads the file as it constructs
    else
        _settings->sync(); // reads the file again only if it changed
    // Parse every group now, so that a format error of the file as read never shows up as
    // the status of a write.
    const QStringList keys = _settings->allKeys();
    if (_settings->status() == QSettings::AccessError) {
        _jobLock.unlock();
        // Never work on a file that could not be read: a write would replace values unseen.
        throw serviceException(QStringLiteral("Cannot read settings file: ") + _path);
    }
    _values.clear();
    for (const QString &key : keys)
        _values.insert(key, _settings->value(key));
    _valuesStamp = stamp;
}

void SettingsFile::findDamagedValues(const QFileInfo &file)
{
    const Stamp stamp = stampOf(file);
    if (_checkedStamp == stamp)
        return;
    _checkedStamp = stamp;
    _damagedValues.clear();
    QFile raw(_path);
    if (!raw.open(QIODevice::ReadOnly))
        return;
    scanDamagedValues(raw.readAll());
}

void SettingsFile::scanDamagedValues(const QByteArray &bytes)
{
    _damagedValues.clear();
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
    const auto found = _values.constFind(key);
    if (found == _values.cend() || !found->isValid())
        return std::nullopt;
    // A hand-edited value with an unquoted comma reads as a list.
    if (found->userType() == QMetaType::QStringList)
        return found->toStringList().join(QStringLiteral(", "));
    return found->toString();
}

void SettingsFile::setValue(const QString &key, const QString &value)
{
    requireRoomFor(value);
    commit(key, value);
}

void SettingsFile::remove(const QString &key)
{
    if (!_values.contains(key))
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

namespace {

// Where the line of `key` lies in `file`, a file of QSettings' layout with the one group
// [General]; a key QSettings writes as it is.
struct Line
{
    qsizetype start = 0;
    qsizetype end = 0; // after its line break
    QByteArrayView lineBreak;
};

std::optional<Line> lineOf(const QByteArray &file, const QString &key)
{
    for (const QChar c : key)
        if (!(c.unicode() < 0x80 && c.isLetterOrNumber()) && c != u'_')
            return std::nullopt;
    // QSettings ends its lines as the system does.
    const QByteArrayView lineBreak = file.startsWith("[General]\r\n") ? "\r\n" : "\n";
    if (!file.startsWith("[General]" + lineBreak.toByteArray()) || file.contains("\n["))
        return std::nullopt;
    // A line break inside a value is written as an escape: every one in the file ends a line.
    const qsizetype found = file.indexOf('\n' + key.toLatin1() + '=');
    if (found < 0)
        return std::nullopt;
    const qsizetype end = file.indexOf('\n', found + 1);
    if (end < 0)
        return std::nullopt;
    return Line{found + 1, end + 1, lineBreak};
}

} // namespace

QByteArray SettingsFile::draft(const QString &folder, const QMap<QString, QVariant> &values) const
{
    const QString draftPath = QDir(folder).filePath(QStringLiteral("draft.ini"));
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
    return draftFile.readAll();
}

bool SettingsFile::readsBack(const QString &folder, const QByteArray &bytes, const QMap<QString, QVariant> &values) const
{
    const QString checkPath = QDir(folder).filePath(QStringLiteral("check.ini"));
    QFile checkFile(checkPath);
    if (!checkFile.open(QIODevice::WriteOnly) || checkFile.write(bytes) != bytes.size() || !checkFile.flush())
        throw serviceException(QStringLiteral("Cannot prepare settings file: %1 (%2)").arg(_path, checkFile.errorString()));
    checkFile.close();
    const QSettings check(checkPath, QSettings::IniFormat);
    bool same = check.status() == QSettings::NoError && check.allKeys().size() == values.size();
    for (auto it = values.cbegin(); same && it != values.cend(); ++it)
        same = check.value(it.key()) == it.value();
    return same;
}

std::optional<QByteArray> SettingsFile::replacedLine(const QString &key, const QVariant &value) const
{
    if (value.userType() != QMetaType::QString)
        return std::nullopt;
    const std::optional<Line> line = lineOf(_written, key);
    if (!line)
        return std::nullopt;
    const std::optional<QByteArray> text = IniLine::escapedText(value.toString());
    if (!text)
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(_written.size() - (line->end - line->start) + key.size() + text->size() + 3);
    bytes.append(QByteArrayView(_written).first(line->start));
    bytes.append(key.toLatin1()).append('=').append(*text).append(line->lineBreak);
    bytes.append(QByteArrayView(_written).sliced(line->end));
    return bytes;
}

QByteArray SettingsFile::serialized(const QMap<QString, QVariant> &values, const QString &key)
{
    // Without a value QSettings writes no file at all: the file is empty.
    if (values.isEmpty())
        return {};
    // A new text for a key the file has: QSettings lays each value out on a line of its own,
    // in the order of the keys, so the file as last written with that one line replaced is
    // what QSettings would write. The line is made here, by QSettings' rules (settings/ini_line.h),
    // once they gave the very bytes QSettings wrote; it never touches a disk before the verified
    // write, so no short write can cut it.
    const auto changed = values.constFind(key);
    if (_linesAgree && changed != values.cend() && _values.contains(key) && _values.size() == values.size())
        if (std::optional<QByteArray> bytes = replacedLine(key, *changed))
            return std::move(*bytes);

    // Any other write is laid out by QSettings. Its own save cannot be trusted on a full disk:
    // it writes a draft elsewhere, and the draft is read back through a QSettings that has never
    // seen it before its bytes are used.
    const QTemporaryDir staging;
    if (!staging.isValid())
        throw serviceException(QStringLiteral("Cannot prepare settings file: %1 (%2)").arg(_path, staging.errorString()));
    const QByteArray bytes = draft(staging.path(), values);
    if (!readsBack(staging.path(), bytes, values))
        throw serviceException(QStringLiteral("Cannot prepare settings file, the draft came out incomplete: ") + _path);
    // The lines made here are used only while they come out as QSettings' own.
    if (changed != values.cend() && changed->userType() == QMetaType::QString)
        if (const std::optional<Line> line = lineOf(bytes, key))
            if (const std::optional<QByteArray> text = IniLine::escapedText(changed->toString()))
                _linesAgree = QByteArrayView(bytes).sliced(line->start, line->end - line->start) ==
                              key.toLatin1() + '=' + *text + line->lineBreak.toByteArray();
    return bytes;
}

void SettingsFile::commit(const QString &key, const QVariant &value)
{
    QMap<QString, QVariant> values = _values;
    if (value.isValid())
        values.insert(key, value);
    else
        values.remove(key);
    const QByteArray bytes = serialized(values, key);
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
    // The file now holds exactly these bytes, which QSettings laid out from these values: they
    // are what the next job reads, unless someone changes the file meanwhile.
    const Stamp stamp = stampOf(QFileInfo(_path));
    _values = std::move(values);
    _valuesStamp = stamp;
    _written = bytes;
    scanDamagedValues(bytes);
    _checkedStamp = stamp;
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
