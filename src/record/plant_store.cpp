#include "record/plant_store.h"

#include "core/app_error.h"
#include "record/link_watchdog.h"
#include "record/plant_connection.h"
#include "record/plant_schema.h"
#include "settings/settings_store.h"

#include <QCoroFuture>
#include <QException>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <atomic>

namespace {

// After cancel(), the cut link lets the worker go in milliseconds; a worker still inside
// libpq's connection attempt (name lookup, connect) cannot be woken and is left behind.
constexpr std::chrono::milliseconds cancelledWait{1000};

// A text as PostgreSQL keeps it. Never NULL: the columns are NOT NULL and the application does
// not tell an empty text from none. U+0000 cannot be in a PostgreSQL text (and would end the
// statement early in libpq): it becomes U+FFFD, so that one odd scan never blocks the outbox.
QVariant textValue(const QString &value)
{
    if (value.isEmpty())
        return QVariant(QStringLiteral(""));
    QString kept = value;
    kept.replace(QChar(u'\0'), QChar::ReplacementCharacter);
    return QVariant(kept);
}

QVariant uuidValue(const QUuid &id)
{
    return QVariant(id.toString(QUuid::WithoutBraces));
}

// Invalid: NULL.
QVariant timeValue(const QDateTime &value)
{
    return value.isValid() ? QVariant(value.toUTC()) : QVariant(QMetaType::fromType<QDateTime>());
}

QDateTime readTime(const QVariant &value)
{
    return value.isNull() ? QDateTime() : value.toDateTime().toUTC();
}

// One column of a table: its name, the value a row binds to it and, for the tables searched,
// how a row reads it back.
template <typename Row> struct Column
{
    const char *name;
    QVariant (*bind)(const Row &);
    void (*read)(Row &, const QVariant &) = nullptr;
};

const Column<RecordedOutcome> outcomeColumns[] = {
    {"id", [](const RecordedOutcome &r) { return uuidValue(r.id); },
     [](RecordedOutcome &r, const QVariant &v) { r.id = QUuid::fromString(v.toString()); }},
    {"station", [](const RecordedOutcome &r) { return textValue(r.station); },
     [](RecordedOutcome &r, const QVariant &v) { r.station = v.toString(); }},
    {"app_version", [](const RecordedOutcome &r) { return textValue(r.appVersion); },
     [](RecordedOutcome &r, const QVariant &v) { r.appVersion = v.toString(); }},
    {"label", [](const RecordedOutcome &r) { return textValue(r.label); },
     [](RecordedOutcome &r, const QVariant &v) { r.label = v.toString(); }},
    {"serial_number", [](const RecordedOutcome &r) { return textValue(r.serialNumber); },
     [](RecordedOutcome &r, const QVariant &v) { r.serialNumber = v.toString(); }},
    {"order_number", [](const RecordedOutcome &r) { return textValue(r.orderNumber); },
     [](RecordedOutcome &r, const QVariant &v) { r.orderNumber = v.toString(); }},
    {"passed", [](const RecordedOutcome &r) { return QVariant(r.passed); },
     [](RecordedOutcome &r, const QVariant &v) { r.passed = v.toBool(); }},
    {"status_text", [](const RecordedOutcome &r) { return textValue(r.statusText); },
     [](RecordedOutcome &r, const QVariant &v) { r.statusText = v.toString(); }},
    {"found_text", [](const RecordedOutcome &r) { return textValue(r.foundText); },
     [](RecordedOutcome &r, const QVariant &v) { r.foundText = v.toString(); }},
    {"time_utc", [](const RecordedOutcome &r) { return timeValue(r.timeUtc); },
     [](RecordedOutcome &r, const QVariant &v) { r.timeUtc = readTime(v); }},
    {"utc_offset_seconds", [](const RecordedOutcome &r) { return QVariant(r.utcOffsetSeconds); },
     [](RecordedOutcome &r, const QVariant &v) { r.utcOffsetSeconds = v.toInt(); }},
    {"report_path", [](const RecordedOutcome &r) { return textValue(r.reportPath); },
     [](RecordedOutcome &r, const QVariant &v) { r.reportPath = v.toString(); }},
    // -1, no report read: NULL.
    {"report_size",
     [](const RecordedOutcome &r) {
         return r.reportSize < 0 ? QVariant(QMetaType::fromType<qint64>()) : QVariant(r.reportSize);
     },
     [](RecordedOutcome &r, const QVariant &v) { r.reportSize = v.isNull() ? -1 : v.toLongLong(); }},
    {"report_modified_utc", [](const RecordedOutcome &r) { return timeValue(r.reportModifiedUtc); },
     [](RecordedOutcome &r, const QVariant &v) { r.reportModifiedUtc = readTime(v); }},
    {"report_sha256",
     [](const RecordedOutcome &r) {
         return r.reportSha256.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(r.reportSha256);
     },
     [](RecordedOutcome &r, const QVariant &v) { r.reportSha256 = v.toByteArray(); }},
    {"origin", [](const RecordedOutcome &r) { return textValue(r.origin); },
     [](RecordedOutcome &r, const QVariant &v) { r.origin = v.toString(); }},
    // NULL in the rows of stations that did not record operators yet: read as nobody.
    {"operator_id", [](const RecordedOutcome &r) { return textValue(r.operatorId); },
     [](RecordedOutcome &r, const QVariant &v) { r.operatorId = v.toString(); }},
};

const Column<RecordedAcknowledgement> acknowledgementColumns[] = {
    {"id", [](const RecordedAcknowledgement &r) { return uuidValue(r.id); }},
    {"station", [](const RecordedAcknowledgement &r) { return textValue(r.station); }},
    {"app_version", [](const RecordedAcknowledgement &r) { return textValue(r.appVersion); }},
    {"time_utc", [](const RecordedAcknowledgement &r) { return timeValue(r.timeUtc); }},
    {"utc_offset_seconds", [](const RecordedAcknowledgement &r) { return QVariant(r.utcOffsetSeconds); }},
    {"failed_label", [](const RecordedAcknowledgement &r) { return textValue(r.failedLabel); }},
    {"failed_at_utc", [](const RecordedAcknowledgement &r) { return timeValue(r.failedAtUtc); }},
    {"reason", [](const RecordedAcknowledgement &r) { return textValue(r.reason); }},
    {"acknowledged_by", [](const RecordedAcknowledgement &r) { return textValue(r.by); }},
    {"waiting_scans", [](const RecordedAcknowledgement &r) { return QVariant(r.waitingScans); }},
    {"operator_id", [](const RecordedAcknowledgement &r) { return textValue(r.operatorId); }},
};

const Column<RecordedSignIn> signInColumns[] = {
    {"id", [](const RecordedSignIn &r) { return uuidValue(r.id); }},
    {"station", [](const RecordedSignIn &r) { return textValue(r.station); }},
    {"app_version", [](const RecordedSignIn &r) { return textValue(r.appVersion); }},
    {"time_utc", [](const RecordedSignIn &r) { return timeValue(r.timeUtc); }},
    {"utc_offset_seconds", [](const RecordedSignIn &r) { return QVariant(r.utcOffsetSeconds); }},
    {"operator_id", [](const RecordedSignIn &r) { return textValue(r.operatorId); }},
    {"event", [](const RecordedSignIn &r) { return textValue(r.event); }},
    {"how", [](const RecordedSignIn &r) { return textValue(r.how); }},
};

template <typename Row, size_t N> QString columnList(const Column<Row> (&columns)[N])
{
    QStringList names;
    for (const Column<Row> &column : columns)
        names.append(QLatin1String(column.name));
    return names.join(QStringLiteral(", "));
}

// One multi-row INSERT per `rowsPerStatement` rows, its values written into the text by the
// driver: a statement's round trip, parse and plan are shared by its rows. Not a prepared
// statement: Qt's PostgreSQL driver sends a prepared one's values as text too, escaped the same
// way, after a PREPARE of its own; bench_plant_drain measures that, and a prepared one-row
// INSERT executed for each row, both slower. A row the store already has is skipped by its id.
template <typename Row, size_t N>
void insert(PlantConnection &connection, const char *table, const Column<Row> (&columns)[N], const QList<Row> &rows)
{
    for (qsizetype first = 0; first < rows.size(); first += PlantStore::rowsPerStatement) {
        const qsizetype end = std::min<qsizetype>(first + PlantStore::rowsPerStatement, rows.size());
        QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(QLatin1String(table), columnList(columns));
        for (qsizetype i = first; i < end; ++i) {
            sql += i == first ? QStringLiteral("(") : QStringLiteral(",(");
            for (size_t column = 0; column < N; ++column) {
                if (column > 0)
                    sql += u',';
                sql += connection.literal(columns[column].bind(rows.at(i)));
            }
            sql += u')';
        }
        sql += QStringLiteral(" ON CONFLICT (id) DO NOTHING");
        connection.exec(sql);
    }
}

} // namespace

// What the jobs use, owned by the worker: the connection, made and used on the worker only, and
// what cancel() reaches from the UI thread (the flag and the watchdog, both made for that).
struct PlantStore::Shared
{
    Shared(QString options, std::chrono::milliseconds limit) : connectOptions(std::move(options)), jobLimit(limit) {}

    // On the worker, made on first use.
    PlantConnection &connection()
    {
        if (!plant)
            plant = std::make_unique<PlantConnection>(connectOptions, watchdog);
        return *plant;
    }

    const QString connectOptions;
    const std::chrono::milliseconds jobLimit;
    LinkWatchdog watchdog;
    std::unique_ptr<PlantConnection> plant; // made, used and destroyed on the worker
    std::atomic<bool> cancelled{false};
};

// A job that fails on a connection left open since an earlier one runs once more on a new
// connection: a server restarted meanwhile, or a firewall that cut an idle link, is not an
// error worth a retry's wait. Every job may run twice: sends skip rows the store has, and a
// transaction that failed left nothing behind. Both runs share the job's one limit.
template <typename Job> auto PlantStore::run(Job job) -> QFuture<std::invoke_result_t<Job, PlantConnection &>>
{
    return _worker.run([job = std::move(job)](Shared &shared) mutable {
        PlantConnection &connection = shared.connection();
        struct Limit
        {
            PlantConnection &connection;
            ~Limit() { connection.endJob(); }
        } limit{connection};
        connection.beginJob(shared.jobLimit);
        const bool reused = connection.isOpen();
        try {
            return job(connection);
        } catch (const QException &) {
            if (!reused || shared.cancelled)
                throw;
        }
        return job(connection);
    });
}

PlantStore::PlantStore(QString connectOptions, std::chrono::milliseconds jobLimit)
    : _worker(std::move(connectOptions), jobLimit)
{
}

// Unless cancelled, every queued job runs to its end, each within its limit.
PlantStore::~PlantStore() = default;

void PlantStore::cancel()
{
    Shared &shared = _worker.resource();
    shared.cancelled = true;
    shared.watchdog.cutAll();
    _worker.limitFinalWait(cancelledWait);
}

QCoro::Task<std::unique_ptr<PlantStore>> PlantStore::fromSettings(SettingsStore &settings)
{
    const std::optional<QString> configured = co_await settings.value(plantStoreKey);
    if (!configured || configured->trimmed().isEmpty())
        co_return std::unique_ptr<PlantStore>();
    PlantConnection::connectOptions(*configured); // refuses a password before anything else
    co_return std::make_unique<PlantStore>(*configured);
}

QCoro::Task<> PlantStore::ensureSchema()
{
    // The job is made before it is awaited: g++ 12 destroys a temporary inside a co_await
    // expression twice, and the second time frees what the worker still reads.
    QFuture<void> migrating = run([](PlantConnection &connection) {
        const PlantSchema &schema = PlantSchema::bundled();
        connection.begin();
        connection.exec(schema.lockStatement);
        // Read after the lock: a station that waited sees what the one before it made.
        int version = 0;
        QSqlQuery exists =
            connection.exec(QStringLiteral("SELECT to_regclass('%1') IS NOT NULL").arg(PlantSchema::versionTable));
        if (exists.next() && exists.value(0).toBool()) {
            QSqlQuery stored = connection.exec(
                QStringLiteral("SELECT coalesce(max(version), 0) FROM %1").arg(PlantSchema::versionTable));
            version = stored.next() ? stored.value(0).toInt() : 0;
        }
        // A database at a later version than this station's serves it as well: versions only add.
        if (version < schema.version) {
            for (const QString &statement : schema.statements) {
                try {
                    connection.exec(statement);
                } catch (const AppError &error) {
                    throw serviceException(
                        QStringLiteral("The plant store is at schema version %1 and this login cannot bring it to %2 "
                                       "(an administrator can run docs/plant-store.sql): %3")
                            .arg(version)
                            .arg(schema.version)
                            .arg(error.message()));
                }
            }
        }
        connection.commit();
    });
    co_await migrating;
}

QCoro::Task<> PlantStore::send(OutboxBatch batch)
{
    if (batch.isEmpty())
        co_return;
    QFuture<void> sending = run([batch = std::move(batch)](PlantConnection &connection) {
        connection.begin();
        insert(connection, "outcomes", outcomeColumns, batch.outcomes);
        insert(connection, "acknowledgements", acknowledgementColumns, batch.acknowledgements);
        insert(connection, "sign_ins", signInColumns, batch.signIns);
        connection.commit();
    });
    co_await sending;
}

QCoro::Task<QList<RecordedOutcome>> PlantStore::search(HistoryQuery query)
{
    QFuture<QList<RecordedOutcome>> searching = run([query = std::move(query)](PlantConnection &connection) {
        QStringList conditions;
        QVariantList values;
        if (!query.serialNumber.isEmpty()) {
            conditions.append(QStringLiteral("serial_number = ?"));
            values.append(textValue(query.serialNumber));
        }
        if (!query.orderNumber.isEmpty()) {
            conditions.append(QStringLiteral("order_number = ?"));
            values.append(textValue(query.orderNumber));
        }
        if (!query.labelContains.isEmpty()) {
            // strpos, not LIKE: the text is matched as it is, "%" and "_" included.
            conditions.append(QStringLiteral("strpos(label, ?) > 0"));
            values.append(textValue(query.labelContains));
        }
        if (!query.operatorId.isEmpty()) {
            conditions.append(QStringLiteral("operator_id = ?"));
            values.append(textValue(query.operatorId));
        }
        if (query.fromUtc.isValid()) {
            conditions.append(QStringLiteral("time_utc >= ?"));
            values.append(timeValue(query.fromUtc));
        }
        if (query.toUtc.isValid()) {
            conditions.append(QStringLiteral("time_utc <= ?"));
            values.append(timeValue(query.toUtc));
        }
        values.append(std::max(query.limit, 0));
        QSqlQuery found = connection.prepare(
            QStringLiteral("SELECT %1 FROM outcomes%2 ORDER BY time_utc DESC, id DESC LIMIT ?")
                .arg(columnList(outcomeColumns),
                     conditions.isEmpty() ? QString()
                                          : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "))));
        for (const QVariant &value : std::as_const(values))
            found.addBindValue(value);
        connection.exec(found);
        QList<RecordedOutcome> outcomes;
        while (found.next()) {
            RecordedOutcome &outcome = outcomes.emplace_back();
            for (int i = 0; i < int(std::size(outcomeColumns)); ++i)
                outcomeColumns[i].read(outcome, found.value(i));
        }
        return outcomes;
    });
    co_return co_await searching;
}
