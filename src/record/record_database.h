#pragma once

#include "core/app_error.h"
#include "record/record_logging.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <type_traits>
#include <utility>

class QSqlError;

// What a damaged file, or one that is no database, throws: the record sets such a file aside.
class RecordDamage : public AppError
{
public:
    explicit RecordDamage(const QString &message) : AppError(QStringLiteral("Exception"), message) {}
    void raise() const override { throw *this; }
    RecordDamage *clone() const override { return new RecordDamage(*this); }
};

// One connection to the station's record, a SQLite file: opened in WAL mode with every commit
// synced to the disk (synchronous=FULL), so that a row reported stored survives a power cut.
// A connection may be used only on the thread that made it; the record keeps one on its own
// worker. Every failure throws an "Exception" AppError that names the file; a full disk says
// so. A failed transaction is rolled back: the file keeps every earlier row.
class RecordDatabase
{
public:
    enum class Access { ReadWrite, ReadOnly };

    // Opens the file, creating it and its folder; throws when it cannot be opened or is no
    // database. A read-only connection changes nothing in the file, nor its write-ahead log
    // when it closes, and needs the file to exist.
    explicit RecordDatabase(QString filePath, Access access = Access::ReadWrite);
    ~RecordDatabase();
    RecordDatabase(const RecordDatabase &) = delete;
    RecordDatabase &operator=(const RecordDatabase &) = delete;

    const QString &filePath() const { return _filePath; }

    // A statement ready for its bound values.
    QSqlQuery prepare(const QString &sql);
    // Runs a prepared statement.
    void exec(QSqlQuery &query);
    // Runs a statement with the given positional values; the query is positioned before its
    // first row.
    QSqlQuery exec(const QString &sql, const QVariantList &values = {});
    // The first column of the first row of a statement that yields one.
    QVariant value(const QString &sql, const QVariantList &values = {});

    // Runs work() in one transaction: all of it is committed, or, when it throws, none.
    // `write` takes the write lock at once (BEGIN IMMEDIATE), so that a write never fails
    // half-way because another connection began writing first.
    template <typename Work> auto transaction(Work work, bool write = true)
    {
        begin(write);
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                commit();
            } else {
                auto result = work();
                commit();
                return result;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }

    // Throws RecordDamage unless SQLite's quick check finds every page of the file sound.
    void requireSound();

    // The error a failed statement or step throws.
    [[noreturn]] void fail(const QSqlError &error) const;

private:
    void begin(bool write);
    void commit();
    void rollback();
    void close();

    QString _filePath;
    QString _connectionName;
    QSqlDatabase _database;
};
