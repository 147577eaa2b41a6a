#include "record/record_file.h"

#include "core/app_error.h"
#include "record/record_schema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

RecordFile::RecordFile(QString filePath, SetAsideNotice setAside)
    : _filePath(std::move(filePath)), _setAside(std::move(setAside))
{
}

RecordFile::~RecordFile() = default;

std::unique_ptr<RecordDatabase> RecordFile::open()
{
    // On a connection that writes nothing, not even when it closes: a damaged file is set
    // aside as it was found, with its write-ahead log.
    if (QFileInfo::exists(_filePath))
        RecordDatabase(_filePath, RecordDatabase::Access::ReadOnly).requireSound();
    auto database = std::make_unique<RecordDatabase>(_filePath);
    RecordSchema::migrate(*database);
    // Reads the tables, so that a damaged schema shows here rather than at the first append.
    pending = database->value(QStringLiteral("SELECT count(*) FROM outbox")).toLongLong();
    return database;
}

RecordDatabase &RecordFile::database()
{
    if (!_database) {
        try {
            _database = open();
        } catch (const RecordDamage &damage) {
            qCWarning(lcRecord).noquote() << damage.message();
            setAside();
            _database = open();
        }
    }
    return *_database;
}

void RecordFile::setAside()
{
    _database.reset();
    const QFileInfo file(_filePath);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside;
    for (int attempt = 1; aside.isEmpty() || QFileInfo::exists(aside); ++attempt)
        aside = file.dir().filePath(QStringLiteral("%1.damaged-%2%3.%4")
                                        .arg(file.completeBaseName(), stamp,
                                             attempt == 1 ? QString() : QStringLiteral("-%1").arg(attempt),
                                             file.suffix()));
    // The log and the shared memory first, under the names SQLite would look for: whoever
    // examines the damaged file finds it whole, and the fresh record never reads them.
    for (const QString &companion : {QStringLiteral("-wal"), QStringLiteral("-shm"), QString()}) {
        const QString from = _filePath + companion;
        if ((!companion.isEmpty() && !QFileInfo::exists(from)) || QFile::rename(from, aside + companion))
            continue;
        throw serviceException(QStringLiteral("The record database is damaged and cannot be set aside: %1 (%2)")
                                   .arg(QDir::toNativeSeparators(from), QFile(from).errorString()));
    }
    const QString shown = QDir::toNativeSeparators(aside);
    qCWarning(lcRecord).noquote() << QStringLiteral("Beschädigtes Stationsprotokoll beiseitegelegt als ") + shown;
    if (_setAside)
        _setAside(shown);
}
