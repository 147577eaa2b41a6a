#pragma once

#include <QDateTime>
#include <QHash>
#include <QLockFile>
#include <QString>
#include <QVariant>

#include <QMap>

#include <memory>
#include <optional>

class QSettings;
class QFileInfo;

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
    // What a look at the file tells of it without reading it.
    struct Stamp
    {
        bool exists = false;
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const Stamp &) const = default;
    };
    static Stamp stampOf(const QFileInfo &file);

    void requireRoomFor(const QString &value) const;
    // The whole file as QSettings lays it out for `values`, `key` being the one changed.
    QByteArray serialized(const QMap<QString, QVariant> &values, const QString &key);
    // QSettings' draft of `values`, written in `folder` and read back as bytes.
    QByteArray draft(const QString &folder, const QMap<QString, QVariant> &values) const;
    // Whether a QSettings that has never seen `bytes` reads exactly `values` from them.
    bool readsBack(const QString &folder, const QByteArray &bytes, const QMap<QString, QVariant> &values) const;
    // The file as last written with the line of `key` replaced, for a text value.
    std::optional<QByteArray> replacedLine(const QString &key, const QVariant &value) const;
    void commit(const QString &key, const QVariant &value);
    void readSettings(const Stamp &stamp);
    void renewSettings();
    void findDamagedValues(const QFileInfo &file);
    void scanDamagedValues(const QByteArray &bytes);
    void removeLeftovers();
    QString writingMarkerPath() const;

    QString _path;
    QLockFile _jobLock;
    std::unique_ptr<QSettings> _settings;
    // Every value of the file as QSettings read it, or as this object last wrote it.
    QMap<QString, QVariant> _values;
    // Of the file when `_values` were taken from it; unset until it has been read.
    std::optional<Stamp> _valuesStamp;
    // The file's bytes when this object wrote them last and nobody has changed them since:
    // QSettings' layout of `_values`.
    QByteArray _written;
    // Whether the lines this object writes itself came out as QSettings wrote them.
    bool _linesAgree = true;
    QHash<QString, QByteArray> _damagedValues;
    std::optional<Stamp> _checkedStamp;
};
