#pragma once

#include <QDateTime>
#include <QHash>
#include <QLockFile>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class QSettings;

// The INI file behind the settings store, read and written through QSettings (IniFormat,
// group [General]). Other processes and editors may change the file too: every job holds a
// lock file beside it, so that the jobs of all processes take turns, and starts from the file
// as it is on disk, so that what others wrote survives our next write. Not thread-safe: the
// store uses it from its one worker thread.
class SettingsFile
{
public:
    explicit SettingsFile(QString path);
    ~SettingsFile();
    SettingsFile(const SettingsFile &) = delete;
    SettingsFile &operator=(const SettingsFile &) = delete;

    const QString &path() const { return _path; }

    // Begins a job: waits until no other process runs one, removes what a writer killed in
    // the middle of a write left behind, and reads the file again if it changed. Throws when
    // the file cannot be locked or read.
    void beginJob();
    void endJob();

    std::optional<QString> value(const QString &key) const;
    // The value's bytes as the file holds them, when they are not UTF-8: value() then gives
    // what QSettings made of them, not what is stored.
    std::optional<QByteArray> damagedValue(const QString &key) const;
    // Both are on disk when they return (a verified write: temporary file, synced, checked,
    // renamed). A change that cannot be written throws and leaves the file as it was.
    void setValue(const QString &key, const QString &value);
    void remove(const QString &key);

private:
    void requireRoomFor(const QString &value) const;
    // The whole file as QSettings lays it out, with `key` set to `value` (removed when invalid).
    QByteArray serialized(const QString &key, const QVariant &value) const;
    void commit(const QString &key, const QVariant &value);
    void renewSettings();
    void findDamagedValues();
    void removeLeftovers();
    QString writingMarkerPath() const;

    QString _path;
    QLockFile _jobLock;
    std::unique_ptr<QSettings> _settings;
    QHash<QString, QByteArray> _damagedValues;
    qint64 _checkedSize = -1;
    QDateTime _checkedModified;
};
