#include "record/local_record.h"

#include "core/app_error.h"
#include "record/record_database.h"
#include "record/record_location.h"
#include "record/record_rows.h"
#include "record/record_schema.h"

#include <QCoroFuture>
#include <QDir>
#include <QPointer>
#include <QSemaphore>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringList>

namespace {

QString placeholders(const QString &columns)
{
    QStringList marks;
    marks.fill(QStringLiteral("?"), columns.count(QLatin1Char(',')) + 1);
    return marks.join(QStringLiteral(", "));
}

void requireId(const RecordDatabase &database, const QUuid &id, const QString &what)
{
    // A null id would be stored once and then refuse every other row without one.
    if (id.isNull())
        throw serviceException(QStringLiteral("Cannot record %1 without an id: %2")
                                   .arg(what, QDir::toNativeSeparators(database.filePath())));
}

// The row and its place in the outbox, in one transaction: a row is never recorded without
// being queued for the plant, nor queued without being recorded. A station without a plant
// store queues nothing, so that its outbox does not grow for ever and hold off retention.
template <typename Row, typename Bind>
bool insertWithOutboxEntry(RecordDatabase &database, const QString &table, const QString &columns, const Row &row,
                           Bind bind, bool queued)
{
    database.transaction([&] {
        QSqlQuery insert = database.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                .arg(table, columns, placeholders(columns)));
        bind(insert, row);
        database.exec(insert);
        if (queued)
            database.exec(QStringLiteral("INSERT INTO outbox (id) VALUES (?)"), {RecordRows::idText(row.id)});
    });
    return queued;
}

} // namespace

// Jobs are handed over as named futures: GCC 12 destroys a capturing lambda written inside a
// co_await expression twice.

LocalRecord::LocalRecord(QString filePath, QObject *parent)
    : QObject(parent)
    , _filePath(std::move(filePath))
{
    _worker.setMaxThreadCount(1);
    _worker.setExpiryTimeout(-1);
}

LocalRecord::~LocalRecord()
{
    // The connection belongs to the worker: it is closed there, after every job requested.
    _worker.start([this] { _database.reset(); });
}

// On Windows %LOCALAPPDATA%, beside the settings: the record stays with the station.
QString LocalRecord::defaultFilePath()
{
    return RecordLocation::defaultFilePath();
}

RecordDatabase &LocalRecord::_openDatabase()
{
    if (!_database) {
        auto database = std::make_unique<RecordDatabase>(_filePath);
        RecordSchema::migrate(*database);
        // Reads the tables, so that a damaged schema shows here rather than at the first append.
        _pending = database->value(QStringLiteral("SELECT count(*) FROM outbox")).toLongLong();
        _database = std::move(database);
    }
    return *_database;
}

QCoro::Task<> LocalRecord::_announcePending(QFuture<qint64> job)
{
    QPointer<LocalRecord> self(this);
    const qint64 pending = co_await job;
    if (self)
        emit self->pendingChanged(pending);
}

QCoro::Task<> LocalRecord::open()
{
    auto job = _run([](RecordDatabase &) {});
    co_await job;
}

QCoro::Task<> LocalRecord::append(RecordedOutcome outcome)
{
    auto job = _run([this, outcome = std::move(outcome), queued = _queuesForPlant](RecordDatabase &database) {
        requireId(database, outcome.id, QStringLiteral("an outcome"));
        if (insertWithOutboxEntry(database, QStringLiteral("outcomes"), RecordRows::outcomeColumns, outcome,
                                  RecordRows::bindOutcome, queued))
            ++_pending;
        return _pending;
    });
    co_await _announcePending(job);
}

QCoro::Task<> LocalRecord::append(RecordedAcknowledgement acknowledgement)
{
    auto job = _run([this, acknowledgement = std::move(acknowledgement),
                     queued = _queuesForPlant](RecordDatabase &database) {
        requireId(database, acknowledgement.id, QStringLiteral("an acknowledgement"));
        if (insertWithOutboxEntry(database, QStringLiteral("acknowledgements"), RecordRows::acknowledgementColumns,
                                  acknowledgement, RecordRows::bindAcknowledgement, queued))
            ++_pending;
        return _pending;
    });
    co_await _announcePending(job);
}

QCoro::Task<QList<RecordedOutcome>> LocalRecord::search(HistoryQuery query)
{
    auto job = _run([query = std::move(query)](RecordDatabase &database) {
        QList<RecordedOutcome> found;
        if (query.limit <= 0)
            return found;
        QStringList conditions;
        QVariantList values;
        const auto narrow = [&](const QString &condition, const QVariant &value) {
            conditions.append(condition);
            values.append(value);
        };
        if (!query.serialNumber.isEmpty())
            narrow(QStringLiteral("serial_number = ?"), query.serialNumber);
        if (!query.orderNumber.isEmpty())
            narrow(QStringLiteral("order_number = ?"), query.orderNumber);
        if (!query.labelContains.isEmpty())
            narrow(QStringLiteral("instr(label, ?) > 0"), query.labelContains);
        if (query.fromUtc.isValid())
            narrow(QStringLiteral("time_utc_ms >= ?"), RecordRows::timeValue(query.fromUtc));
        if (query.toUtc.isValid())
            narrow(QStringLiteral("time_utc_ms <= ?"), RecordRows::timeValue(query.toUtc));
        values.append(query.limit);
        // Rows of the same millisecond newest first too: the later insert is the later outcome.
        QSqlQuery rows = database.exec(
            QStringLiteral("SELECT %1 FROM outcomes%2 ORDER BY time_utc_ms DESC, rowid DESC LIMIT ?")
                .arg(RecordRows::outcomeColumns,
                     conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "))),
            values);
        while (rows.next())
            found.append(RecordRows::readOutcome(rows));
        return found;
    });
    co_return co_await job;
}

QCoro::Task<qint64> LocalRecord::removeOlderThan(QDateTime cutoffUtc)
{
    auto job = _run([cutoffUtc](RecordDatabase &database) -> qint64 {
        if (!cutoffUtc.isValid())
            return 0;
        const QVariant cutoff = RecordRows::timeValue(cutoffUtc);
        const qint64 removed = database.transaction([&] {
            qint64 count = 0;
            for (const QString &table : {QStringLiteral("outcomes"), QStringLiteral("acknowledgements")}) {
                QSqlQuery remove = database.exec(
                    QStringLiteral("DELETE FROM %1 WHERE time_utc_ms < ? AND id NOT IN (SELECT id FROM outbox)").arg(table),
                    {cutoff});
                count += remove.numRowsAffected();
            }
            return count;
        });
        if (removed > 0)
            qCInfo(lcRecord).noquote() << QStringLiteral("%1 Einträge vor %2 aus dem Stationsprotokoll entfernt")
                                              .arg(removed)
                                              .arg(cutoffUtc.toUTC().toString(Qt::ISODateWithMs));
        return removed;
    });
    co_return co_await job;
}

QCoro::Task<OutboxBatch> LocalRecord::nextBatch(int limit)
{
    auto job = _run([limit](RecordDatabase &database) {
        OutboxBatch batch;
        if (limit <= 0)
            return batch;
        // One read transaction: both lists come from the same state of the outbox.
        database.transaction(
            [&] {
                const auto oldest = [&](const QString &table, const QString &columns) {
                    return database.exec(
                        QStringLiteral("WITH batch AS (SELECT position, id FROM outbox ORDER BY position LIMIT ?) "
                                       "SELECT %1 FROM batch JOIN %2 ON %2.id = batch.id ORDER BY batch.position")
                            .arg(columns, table),
                        {limit});
                };
                QSqlQuery outcomes = oldest(QStringLiteral("outcomes"), RecordRows::qualifiedOutcomeColumns());
                while (outcomes.next())
                    batch.outcomes.append(RecordRows::readOutcome(outcomes));
                QSqlQuery acknowledgements =
                    oldest(QStringLiteral("acknowledgements"), RecordRows::qualifiedAcknowledgementColumns());
                while (acknowledgements.next())
                    batch.acknowledgements.append(RecordRows::readAcknowledgement(acknowledgements));
            },
            false);
        return batch;
    });
    co_return co_await job;
}

QCoro::Task<> LocalRecord::markSent(QList<QUuid> ids)
{
    auto job = _run([this, ids = std::move(ids)](RecordDatabase &database) {
        const qint64 removed = database.transaction([&] {
            qint64 count = 0;
            QSqlQuery remove = database.prepare(QStringLiteral("DELETE FROM outbox WHERE id = ?"));
            for (const QUuid &id : ids) {
                remove.bindValue(0, RecordRows::idText(id));
                database.exec(remove);
                count += remove.numRowsAffected();
            }
            return count;
        });
        _pending -= removed;
        return _pending;
    });
    co_await _announcePending(job);
}

QCoro::Task<qint64> LocalRecord::pendingCount()
{
    auto job = _run([this](RecordDatabase &database) {
        _pending = database.value(QStringLiteral("SELECT count(*) FROM outbox")).toLongLong();
        return _pending;
    });
    co_return co_await job;
}

void LocalRecord::waitForIdle()
{
    // A job of its own behind the others, not the pool's waitForDone(), which ends the thread.
    QSemaphore reached;
    _worker.start([&reached] { reached.release(); });
    reached.acquire();
}
