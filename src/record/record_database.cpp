/*
 * Opens an SQLite file through Qt and runs statements on it, turning driver errors into
 * exceptions. The constructor opens and configures the connection under a name of its own, and
 * close() gives that name back. Parameterised statements go through prepare() and exec(), value()
 * builds on these for single results, and their errors end in fail(), which picks the exception by
 * SQLite's result code. Transactions are plain statements on the same connection, so a begin()
 * needs a later commit() or rollback().
 */
#include "record/record_database.h"

#include "core/app_error.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

#include <atomic>

namespace {

// SQLite's primary result codes, as Qt's driver reports them in nativeErrorCode().
enum SqliteCode {
    Perm = 3,
    Busy = 5,
    Locked = 6,
    ReadOnly = 8,
    IoErr = 10,
    Corrupt = 11,
    Full = 13,
    CantOpen = 14,
    NotADb = 26,
};

// Qt registers connections by name for the whole process, and adding a name twice replaces the
// earlier connection. The atomic counter keeps names distinct even when objects are made on
// several threads.
QString newConnectionName()
{
    static std::atomic<int> count{0};
    return QStringLiteral("ostrevan-record-%1").arg(++count);
}

} // namespace

RecordDatabase::RecordDatabase(QString filePath, Access access)
    : _filePath(std::move(filePath))
    , _connectionName(newConnectionName())
{
    const QString nativePath = QDir::toNativeSeparators(_filePath);
    if (!QDir().mkpath(QFileInfo(_filePath).absolutePath()))
        throw serviceException(QStringLiteral("Cannot open the record database: %1 (cannot create its folder)").arg(nativePath));
    _database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), _connectionName);
    try {
        if (!_database.isValid())
            throw serviceException(
                QStringLiteral("Cannot open the record database: %1 (Qt's SQLite driver is missing)").arg(nativePath));
        _database.setDatabaseName(_filePath);
        // Connect options take effect only at open(), so they are set before it.
        if (access == Access::ReadOnly)
            _database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!_database.open())
            fail(_database.lastError());
        // Switching the journal mode can write to the file, so a read-only connection stops here.
        if (access == Access::ReadOnly)
            return;
        // The first statement reads the file: a file that is no database fails here, untouched.
        const QString journal = value(QStringLiteral("PRAGMA journal_mode=WAL")).toString();
        // A file system without shared memory (some network shares) keeps the rollback journal:
        // slower, as safe.
        if (journal.compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0)
            qCWarning(lcRecord).noquote() << QStringLiteral("Datenbank %1 ohne WAL-Modus (%2)").arg(nativePath, journal);
        // SQLite does not store this setting in the file, so each writing connection sets it
        // again.
        exec(QStringLiteral("PRAGMA synchronous=FULL"));
    } catch (...) {
        // A constructor that throws gets no destructor call, so the registered name is released
        // here.
        close();
        throw;
    }
}

RecordDatabase::~RecordDatabase()
{
    close();
}

void RecordDatabase::close()
{
    _database.close();
    // Drops this object's handle first: removeDatabase() warns about a connection still in use
    // while a handle or query refers to it.
    _database = QSqlDatabase();
    QSqlDatabase::removeDatabase(_connectionName);
}

// Never returns normally. Example: code 522 & 0xff is 10, so it is handled as IoErr; a code that
// is not a number becomes 0 and takes the default branch.
void RecordDatabase::fail(const QSqlError &error) const
{
    const QString nativePath = QDir::toNativeSeparators(_filePath);
    const QString cause = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    // Extended codes carry the primary one in their low byte.
    switch (error.nativeErrorCode().toInt() & 0xff) {
    case Full:
        throw serviceException(QStringLiteral("Not enough disk space to write the record database: ") + nativePath);
    case Corrupt:
    case NotADb:
        throw RecordDamage(
            QStringLiteral("The record database is damaged or is no database: %1 (%2)").arg(nativePath, cause));
    case CantOpen:
        throw serviceException(QStringLiteral("Cannot open the record database: %1 (%2)").arg(nativePath, cause));
    case Perm:
    case ReadOnly:
        throw serviceException(QStringLiteral("Cannot write the record database: %1 (%2)").arg(nativePath, cause));
    case Busy:
    case Locked:
        throw serviceException(
            QStringLiteral("The record database is held by another program: %1 (%2)").arg(nativePath, cause));
    case IoErr:
        throw serviceException(
            QStringLiteral("Cannot read or write the record database: %1 (%2)").arg(nativePath, cause));
    default:
        throw serviceException(QStringLiteral("Record database error: %1 (%2)").arg(nativePath, cause));
    }
}

QSqlQuery RecordDatabase::prepare(const QString &sql)
{
    QSqlQuery query(_database);
    // Rows can only be walked forwards, which spares Qt from caching those already read.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(query.lastError());
    return query;
}

void RecordDatabase::exec(QSqlQuery &query)
{
    if (!query.exec())
        fail(query.lastError());
}

QSqlQuery RecordDatabase::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    exec(query);
    return query;
}

QVariant RecordDatabase::value(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = exec(sql, values);
    if (!query.next()) {
        // next() is false both at the end of the rows and on a failed step; only the error tells
        // them apart. No row gives an invalid QVariant.
        if (query.lastError().isValid())
            fail(query.lastError());
        return {};
    }
    return query.value(0);
}

void RecordDatabase::requireSound()
{
    // Reads every page once: a record of years takes a while (bench_record).
    const QString found = value(QStringLiteral("PRAGMA quick_check(1)")).toString();
    if (found != QLatin1String("ok"))
        throw RecordDamage(QStringLiteral("The record database is damaged or is no database: %1 (%2)")
                               .arg(QDir::toNativeSeparators(_filePath), found));
}

void RecordDatabase::begin(bool write)
{
    // IMMEDIATE takes the write lock now, so a competing writer shows up here and not midway
    // through the transaction. A plain BEGIN takes no lock until a statement needs one.
    exec(write ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
}

void RecordDatabase::commit()
{
    exec(QStringLiteral("COMMIT"));
}

void RecordDatabase::rollback()
{
    // SQLite may have rolled back already (a full disk can do that); then this fails, harmlessly.
    QSqlQuery query(_database);
    // Run directly, since exec() would throw on failure.
    query.exec(QStringLiteral("ROLLBACK"));
}
