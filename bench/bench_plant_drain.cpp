// A station's backlog of 30,000 outcomes (a shift or two with the network down) drained into
// the plant store, against two baselines in the same run on the same server: one row per
// transaction (a sender without batches), and the other ways to batch: a prepared one-row INSERT
// executed in a loop, and a prepared INSERT of a batch's rows with their values bound, each
// with a transaction per batch. The server is a throwaway cluster of the benchmark's own,
// syncing every commit to the disk as a plant's does.

#include "await_helpers.h"
#include "outbox_samples.h"
#include "postgres_cluster.h"

#include "record/outbox_sender.h"
#include "record/plant_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <cstdio>

namespace {

constexpr int backlog = 30000;
constexpr int singleRows = 2000;
constexpr int batchSize = OutboxSender::defaultBatchSize;

void check(const QString &error, const char *step)
{
    if (!error.isEmpty())
        qFatal("%s: %s", step, qPrintable(error));
}

qint64 rowsIn(const PostgresCluster &cluster, const QString &database)
{
    return cluster.scalar(QStringLiteral("SELECT count(DISTINCT id) FROM outcomes"), database).toLongLong();
}

// A row's values as the plant store binds them, for the other ways to batch.
QList<QVariant> boundValues(const RecordedOutcome &row)
{
    const auto text = [](const QString &value) { return QVariant(value.isEmpty() ? QStringLiteral("") : value); };
    return {row.id.toString(QUuid::WithoutBraces),
            text(row.station),
            text(row.appVersion),
            text(row.label),
            text(row.serialNumber),
            text(row.orderNumber),
            row.passed,
            text(row.statusText),
            text(row.foundText),
            row.timeUtc,
            row.utcOffsetSeconds,
            text(row.reportPath),
            row.reportSize < 0 ? QVariant(QMetaType::fromType<qint64>()) : QVariant(row.reportSize),
            row.reportModifiedUtc.isValid() ? QVariant(row.reportModifiedUtc)
                                            : QVariant(QMetaType::fromType<QDateTime>()),
            row.reportSha256.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(row.reportSha256)};
}

// The other ways to batch, a transaction per batch of rows: a prepared INSERT of one row
// executed for each, or a prepared INSERT of the batch's rows with their values bound.
double preparedMs(const PostgresCluster &cluster, const QString &database, const QList<RecordedOutcome> &rows,
                  bool rowByRow)
{
    const QString columns = QStringLiteral(
        "id, station, app_version, label, serial_number, order_number, passed, status_text, found_text, time_utc, "
        "utc_offset_seconds, report_path, report_size, report_modified_utc, report_sha256");
    const QString placeholders = QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    double ms = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("prepared"));
        db.setConnectOptions(cluster.connectOptions(database));
        if (!db.open())
            qFatal("%s", qPrintable(db.lastError().text()));
        QSqlQuery(db).exec(QStringLiteral("SET TIME ZONE 'UTC'"));
        QSqlQuery oneRow(db);
        if (!oneRow.prepare(QStringLiteral("INSERT INTO outcomes (%1) VALUES %2 ON CONFLICT (id) DO NOTHING")
                                .arg(columns, placeholders)))
            qFatal("%s", qPrintable(oneRow.lastError().text()));
        QElapsedTimer timer;
        timer.start();
        for (qsizetype first = 0; first < rows.size(); first += batchSize) {
            const qsizetype end = std::min<qsizetype>(first + batchSize, rows.size());
            db.transaction();
            if (rowByRow) {
                for (qsizetype i = first; i < end; ++i) {
                    const QList<QVariant> values = boundValues(rows.at(i));
                    for (int column = 0; column < values.size(); ++column)
                        oneRow.bindValue(column, values.at(column));
                    if (!oneRow.exec())
                        qFatal("%s", qPrintable(oneRow.lastError().text()));
                }
            } else {
                QSqlQuery batch(db);
                if (!batch.prepare(QStringLiteral("INSERT INTO outcomes (%1) VALUES %2 ON CONFLICT (id) DO NOTHING")
                                       .arg(columns, QStringList(int(end - first), placeholders).join(u','))))
                    qFatal("%s", qPrintable(batch.lastError().text()));
                for (qsizetype i = first; i < end; ++i)
                    for (const QVariant &value : boundValues(rows.at(i)))
                        batch.addBindValue(value);
                if (!batch.exec())
                    qFatal("%s", qPrintable(batch.lastError().text()));
            }
            if (!db.commit())
                qFatal("%s", qPrintable(db.lastError().text()));
        }
        ms = timer.nsecsElapsed() / 1e6;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("prepared"));
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    PostgresCluster cluster(true);
    if (!cluster.unavailableReason().isEmpty()) {
        std::printf("bench_plant_drain: not run: %s\n", qPrintable(cluster.unavailableReason()));
        return 0;
    }
    if (!cluster.start())
        qFatal("%s", qPrintable(cluster.error()));
    for (const QString &database :
         {QStringLiteral("drain"), QStringLiteral("single"), QStringLiteral("loop"), QStringLiteral("bound")})
        check(cluster.createDatabase(database), "create database");
    QList<RecordedOutcome> rows;
    for (int number = 0; number < backlog; ++number)
        rows.append(sampleOutcome(QStringLiteral("Line 3 / S07"), number));

    // The drain: the sender and the store as a station runs them.
    PlantStore store(cluster.connectOptions(QStringLiteral("drain")));
    check(waitForError(store.ensureSchema()), "schema");
    MemoryOutbox outbox;
    for (const RecordedOutcome &row : std::as_const(rows))
        outbox.add(row);
    OutboxSender sender(outbox, store);
    QSignalSpy drained(&sender, &OutboxSender::drained);
    QElapsedTimer timer;
    timer.start();
    sender.start();
    if (!drained.wait(30 * 60 * 1000) || outbox.size() != 0)
        qFatal("the backlog was not drained: %s", qPrintable(sender.lastError()));
    const double drainMs = timer.nsecsElapsed() / 1e6;
    if (rowsIn(cluster, QStringLiteral("drain")) != backlog)
        qFatal("the store does not hold the backlog once");

    // Baseline: one row per transaction, through the same store.
    PlantStore singles(cluster.connectOptions(QStringLiteral("single")));
    check(waitForError(singles.ensureSchema()), "schema");
    timer.restart();
    for (int i = 0; i < singleRows; ++i)
        check(waitForError(singles.send(OutboxBatch{{rows.at(i)}, {}, {}})), "single row");
    const double singleMs = timer.nsecsElapsed() / 1e6;
    if (rowsIn(cluster, QStringLiteral("single")) != singleRows)
        qFatal("the single rows are not there once");

    // The other ways to batch, each into a database of its own with the same schema.
    double loopMs = 0;
    double boundMs = 0;
    for (const bool rowByRow : {true, false}) {
        const QString database = rowByRow ? QStringLiteral("loop") : QStringLiteral("bound");
        PlantStore schema(cluster.connectOptions(database));
        check(waitForError(schema.ensureSchema()), "schema");
        (rowByRow ? loopMs : boundMs) = preparedMs(cluster, database, rows, rowByRow);
        if (rowsIn(cluster, database) != backlog)
            qFatal("the rows are not there once");
    }

    const double drainRate = backlog / (drainMs / 1000);
    const double singleRate = singleRows / (singleMs / 1000);
    const double loopRate = backlog / (loopMs / 1000);
    const double boundRate = backlog / (boundMs / 1000);
    std::printf("plant store drain (PostgreSQL on a Unix socket, every commit synced to the disk)\n");
    std::printf("  one row per transaction (baseline)             %6d rows %8.0f ms %7.0f rows/s\n", singleRows,
                singleMs, singleRate);
    std::printf("  prepared one-row INSERT in a loop, %d a commit %6d rows %8.0f ms %7.0f rows/s %6.1fx\n", batchSize,
                backlog, loopMs, loopRate, loopRate / singleRate);
    std::printf("  prepared %d-row INSERT, values bound          %6d rows %8.0f ms %7.0f rows/s %6.1fx\n", batchSize,
                backlog, boundMs, boundRate, boundRate / singleRate);
    std::printf("  OutboxSender drain, %d rows a batch           %6d rows %8.0f ms %7.0f rows/s %6.1fx\n", batchSize,
                backlog, drainMs, drainRate, drainRate / singleRate);
    std::printf("  the drain against the prepared loop %.1fx, against the bound INSERT %.1fx\n", drainRate / loopRate,
                drainRate / boundRate);

    // What a row costs the plant's disk, for planning its size: the table, its indexes, all.
    cluster.execute(QStringLiteral("VACUUM ANALYZE outcomes"), QStringLiteral("drain"));
    const auto bytes = [&](const char *expression) {
        return cluster.scalar(QString::fromLatin1(expression), QStringLiteral("drain")).toDouble() / backlog;
    };
    std::printf("plant store size per outcome, %d sample rows\n", backlog);
    std::printf("  table                                           %7.0f bytes\n",
                bytes("SELECT pg_table_size('outcomes')"));
    std::printf("  indexes                                         %7.0f bytes\n",
                bytes("SELECT pg_indexes_size('outcomes')"));
    std::printf("  in all                                          %7.0f bytes\n",
                bytes("SELECT pg_total_relation_size('outcomes')"));
    return 0;
}
