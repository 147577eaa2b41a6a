#pragma once

#include "record/record_database.h"

#include <QString>

#include <functional>
#include <memory>

// The station's record as its worker holds it: the connection, opened by the first job that
// needs it on a file that is sound, and the outbox's size, counted when the file is opened.
// Named on the record's thread, then opened, used and closed on the worker only.
class RecordFile
{
public:
    // Told the damaged file's new name (native separators), on the worker.
    using SetAsideNotice = std::function<void(const QString &damagedPath)>;

    RecordFile(QString filePath, SetAsideNotice setAside);
    ~RecordFile();
    RecordFile(const RecordFile &) = delete;
    RecordFile &operator=(const RecordFile &) = delete;

    // The connection; a file found damaged is set aside and a fresh one made.
    RecordDatabase &database();
    // Closes the connection and renames the file, with its write-ahead log and shared memory,
    // beside it; the next database() starts a fresh record under the file's own name.
    void setAside();

    // The outbox's rows, kept by the jobs that add and remove them.
    qint64 pending = 0;

private:
    std::unique_ptr<RecordDatabase> open();

    QString _filePath;
    SetAsideNotice _setAside;
    std::unique_ptr<RecordDatabase> _database;
};
