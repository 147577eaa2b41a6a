#include "record/local_record.h"

#include "core/app_error.h"
#include "record/record_database.h"
#include "record/record_location.h"
#include "record/record_rows.h"

#include <QCoroFuture>
#include <QDir>
#include <QPointer>
#include <QSqlQuery>
#include <QStringList>

#include <limits>

namespace {

// One mark for each column, found by counting commas: "id, label, time" has two, so the result is
// "?, ?, ?". A column expression with a comma of its own would give a mark too many.
QString placeholders(const QString &columns)
{
    QStringList marks;
    marks.fill(QStringLiteral("?"), columns.count(QLatin1Char(',')) + 1);
    return marks.join(QStringLiteral(", "));
}

// Called inside the job, before its transaction begins, so a refusal leaves the file untouched and
// reaches the caller through the future like any other failure.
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
void insertRow(RecordDatabase &database, const QString &table, const QString &columns, const Row &row, Bind bind,
               bool queued)
{
    QSqlQuery insert = database.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                            .arg(table, columns, placeholders(columns)));
    bind(insert, row);
    database.exec(insert);
    if (queued)
        database.exec(QStringLiteral("INSERT INTO outbox (id) VALUES (?)"), {RecordRows::idText(row.id)});
}

// Yields how many rows are then still to send.
template <typename Row, typename Bind>
qint64 insertWithOutboxEntry(RecordFile &file, const QString &table, const QString &columns, const Row &row,
                             Bind bind, bool queued)
{
    RecordDatabase &database = file.database();
    database.transaction([&] { insertRow(database, table, columns, row, bind, queued); });
    if (queued)
        ++file.pending;
    return file.pending;
}

// Copies the write-ahead log's pages into the file. PASSIVE never waits for another
// connection; TRUNCATE also empties the log's file, and gives up when a reader holds it.
void checkpoint(RecordDatabase &database, bool truncate)
{
    database.exec(truncate ? QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")
                           : QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
}

// Up to retentionBatchRows rows recorded before the cutoff and no longer in the outbox, the
// outcomes first, in one short transaction, its pages then checkpointed so that the log stays
// small; yields how many went.
qint64 removeBatch(RecordDatabase &database, const QVariant &cutoff)
{
    const qint64 removed = database.transaction([&] {
        qint64 count = 0;
        for (const QString &table :
             {QStringLiteral("outcomes"), QStringLiteral("acknowledgements"), QStringLiteral("sign_ins")}) {
            if (count >= LocalRecord::retentionBatchRows)
                break;
            QSqlQuery remove = database.exec(
                QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT rowid FROM %1 WHERE time_utc_ms < ?"
                               " AND id NOT IN (SELECT id FROM outbox) LIMIT ?)")
                    .arg(table),
                {cutoff, LocalRecord::retentionBatchRows - count});
            count += remove.numRowsAffected();
        }
        return count;
    });
    if (removed > 0)
        checkpoint(database, false);
    return removed;
}

bool isAddedLate(RecordDatabase &database, const QUuid &id)
{
    return database.value(QStringLiteral("SELECT 1 FROM added_late WHERE id = ?"), {RecordRows::idText(id)}).isValid();
}

// Whether the record has the outcome: by its id, or, for a row kept before ids came from the
// log's entries, by its label, verdict and millisecond.
bool isRecorded(RecordDatabase &database, const RecordedOutcome &outcome)
{
    return database
        .value(QStringLiteral("SELECT 1 FROM outcomes WHERE id = ? OR (time_utc_ms = ? AND label = ? AND passed = ?)"),
               {RecordRows::idText(outcome.id), RecordRows::timeValue(outcome.timeUtc), outcome.label,
                outcome.passed ? 1 : 0})
        .isValid();
}

} // namespace

// Jobs are handed over as named futures: GCC 12 destroys a capturing lambda written inside a
// co_await expression twice.

LocalRecord::LocalRecord(QString filePath, QObject *parent)
    : QObject(parent)
    , _filePath(filePath)
    // Posted, never called: the notice comes from the worker, and Qt drops it once the record is
    // gone (the worker, a member, ends before the QObject does).
    , _worker(std::move(filePath), [this](const QString &shown) {
        QMetaObject::invokeMethod(this, [this, shown] { emit setAside(shown); }, Qt::QueuedConnection);
    })
{
}

LocalRecord::~LocalRecord() = default;

// On Windows %LOCALAPPDATA%, beside the settings: the record stays with the station.
QString LocalRecord::defaultFilePath()
{
    return RecordLocation::defaultFilePath();
}

QCoro::Task<> LocalRecord::_announcePending(QFuture<qint64> job)
{
    QPointer<LocalRecord> self(this);
    // A failed job throws again here, so no count is announced and the exception goes on to
    // whoever awaits the append or markSent. The record may also be destroyed during the wait,
    // hence the guarded pointer.
    const qint64 pending = co_await job;
    if (self)
        emit self->pendingChanged(pending);
}

QCoro::Task<> LocalRecord::open()
{
    // An empty job is enough: _run opens the database before it calls the job.
    auto job = _run([](RecordDatabase &) {});
    co_await job;
}

QCoro::Task<> LocalRecord::append(RecordedOutcome outcome)
{
    auto job = _run([outcome = std::move(outcome), queued = _queuesForPlant](RecordFile &file) {
        RecordDatabase &database = file.database();
        requireId(database, outcome.id, QStringLiteral("an outcome"));
        // Added from the log a moment ago, while this append was on its way: the same entry.
        if (isAddedLate(database, outcome.id))
            return file.pending;
        database.transaction([&] {
            insertRow(database, QStringLiteral("outcomes"), RecordRows::outcomeColumns, outcome,
                      RecordRows::bindOutcome, queued);
            // With its row or not at all: a hold is never recorded without its failure.
            if (outcome.heldStation)
                database.exec(QStringLiteral("INSERT INTO held_station (id) VALUES (?)"),
                              {RecordRows::idText(outcome.id)});
        });
        if (queued)
            ++file.pending;
        return file.pending;
    });
    co_await _announcePending(job);
}

QCoro::Task<> LocalRecord::append(RecordedAcknowledgement acknowledgement)
{
    auto job = _run([acknowledgement = std::move(acknowledgement), queued = _queuesForPlant](RecordFile &file) {
        requireId(file.database(), acknowledgement.id, QStringLiteral("an acknowledgement"));
        return insertWithOutboxEntry(file, QStringLiteral("acknowledgements"), RecordRows::acknowledgementColumns,
                                     acknowledgement, RecordRows::bindAcknowledgement, queued);
    });
    co_await _announcePending(job);
}

QCoro::Task<> LocalRecord::append(RecordedSignIn signIn)
{
    auto job = _run([signIn = std::move(signIn), queued = _queuesForPlant](RecordFile &file) {
        requireId(file.database(), signIn.id, QStringLiteral("a sign-in"));
        return insertWithOutboxEntry(file, QStringLiteral("sign_ins"), RecordRows::signInColumns, signIn,
                                     RecordRows::bindSignIn, queued);
    });
    co_await _announcePending(job);
}

QCoro::Task<QList<RecordedSignIn>> LocalRecord::signIns(QDateTime fromUtc, int limit)
{
    auto job = _run([fromUtc, limit](RecordDatabase &database) {
        QList<RecordedSignIn> found;
        if (limit <= 0)
            return found;
        QSqlQuery rows = database.exec(
            QStringLiteral("SELECT %1 FROM sign_ins WHERE time_utc_ms >= ? ORDER BY time_utc_ms DESC, rowid DESC LIMIT ?")
                .arg(RecordRows::signInColumns),
            {fromUtc.isValid() ? RecordRows::timeValue(fromUtc) : QVariant(std::numeric_limits<qint64>::min()), limit});
        while (rows.next())
            found.append(RecordRows::readSignIn(rows));
        return found;
    });
    co_return co_await job;
}

QCoro::Task<qint64> LocalRecord::addLate(QList<RecordedOutcome> outcomes, QDateTime addedUtc)
{
    auto job = _run([outcomes = std::move(outcomes), addedUtc, queued = _queuesForPlant](RecordFile &file) {
        RecordDatabase &database = file.database();
        const qint64 added = database.transaction([&] {
            qint64 count = 0;
            for (const RecordedOutcome &outcome : outcomes) {
                requireId(database, outcome.id, QStringLiteral("an outcome"));
                if (isRecorded(database, outcome))
                    continue;
                insertRow(database, QStringLiteral("outcomes"), RecordRows::outcomeColumns, outcome,
                          RecordRows::bindOutcome, queued);
                database.exec(QStringLiteral("INSERT INTO added_late (id, added_utc_ms, lost_ms) VALUES (?, ?, ?)"),
                              {RecordRows::idText(outcome.id), RecordRows::timeValue(addedUtc),
                               outcome.timeUtc.msecsTo(addedUtc)});
                ++count;
            }
            return count;
        });
        if (queued)
            file.pending += added;
        if (added > 0)
            qCInfo(lcRecord).noquote() << QStringLiteral("%1 Ergebnisse aus dem Scan-Protokoll nachgetragen").arg(added);
        return std::make_pair(added, file.pending);
    });
    QPointer<LocalRecord> self(this);
    const auto [added, pending] = co_await job;
    if (self && added > 0)
        emit self->pendingChanged(pending);
    co_return added;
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
        if (!query.operatorId.isEmpty())
            narrow(QStringLiteral("operator_id = ?"), query.operatorId);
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
    if (!cutoffUtc.isValid())
        co_return 0;
    QPointer<LocalRecord> self(this);
    const QVariant cutoff = RecordRows::timeValue(cutoffUtc);
    qint64 removed = 0;
    // One small batch at a time, each asked for only once the one before is done: an append
    // requested meanwhile is already queued ahead of the next batch, so a verdict waits for at
    // most one batch, never for the whole removal.
    for (;;) {
        auto batch = _run([cutoff](RecordDatabase &database) { return removeBatch(database, cutoff); });
        const qint64 count = co_await batch;
        removed += count;
        if (!self)
            co_return removed;
        if (count < retentionBatchRows)
            break;
    }
    if (removed > 0) {
        // The log's pages are back in the file: give the disk its space again.
        auto truncate = _run([](RecordDatabase &database) { checkpoint(database, true); });
        co_await truncate;
        qCInfo(lcRecord).noquote() << QStringLiteral("%1 Einträge vor %2 aus dem Stationsprotokoll entfernt")
                                          .arg(removed)
                                          .arg(cutoffUtc.toUTC().toString(Qt::ISODateWithMs));
    }
    co_return removed;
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
                QSqlQuery signIns = oldest(QStringLiteral("sign_ins"), RecordRows::qualifiedSignInColumns());
                while (signIns.next())
                    batch.signIns.append(RecordRows::readSignIn(signIns));
            },
            false);
        return batch;
    });
    co_return co_await job;
}

QCoro::Task<> LocalRecord::markSent(QList<QUuid> ids)
{
    auto job = _run([ids = std::move(ids)](RecordFile &file) {
        RecordDatabase &database = file.database();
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
        file.pending -= removed;
        return file.pending;
    });
    co_await _announcePending(job);
}

QCoro::Task<qint64> LocalRecord::pendingCount()
{
    auto job = _run([](RecordFile &file) {
        file.pending = file.database().value(QStringLiteral("SELECT count(*) FROM outbox")).toLongLong();
        return file.pending;
    });
    co_return co_await job;
}

QCoro::Task<> LocalRecord::check()
{
    auto job = _run([](RecordDatabase &database) { database.requireSound(); });
    try {
        co_await job;
    } catch (const RecordDamage &) {
        // Set aside already; the next job starts the fresh record.
    }
}

void LocalRecord::waitForIdle()
{
    _worker.waitForIdle();
}
