// The station's record at a million outcomes (about three years of a busy station): how fast
// a serial is found, against what a search costs without an index (the found text, read row by
// row) and against a bare round trip (SELECT 1), all in the same run on the same file; and what
// one committed append costs against the scan log's append to its 1000 entries; how long a
// record's check at open takes; and how long a verdict waits for its row while retention
// removes half a million rows, against the same appends with nothing else on the record's thread.

#include "bench_support.h"

#include "record/local_record.h"
#include "record/record_database.h"
#include "record/record_rows.h"
#include "record/record_schema.h"
#include "scanlog/log_service.h"
#include "scanlog/stored_logs.h"
#include "settings/settings_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 1'000'000;
constexpr int kSearches = 200;
// Of the newest rows, this many still wait for the plant's store.
constexpr int kUnsent = 1000;
const QDateTime kFirst(QDate(2022, 1, 3), QTime(6, 0), Qt::UTC);

QString serialOf(int number)
{
    return QStringLiteral("%1").arg(number, 7, 10, QChar(u'0'));
}

// An outcome as a station records them: one unit after another, about 900 a day, an order
// every 500 units, every fifth a failure that keeps the start of its report.
RecordedOutcome sampleOutcome(int number)
{
    RecordedOutcome row;
    row.id = QUuid::createUuid();
    row.station = QStringLiteral("Linie 4 / Station 7");
    row.appVersion = QStringLiteral("1.0.0");
    row.serialNumber = serialOf(number);
    row.orderNumber = QStringLiteral("45%1").arg(number / 500, 7, 10, QChar(u'0'));
    row.label = QStringLiteral("OV23%1-C;9030-330-023;25/03;%2;%3;100024860")
                    .arg(number % 10000, 4, 10, QChar(u'0'))
                    .arg(row.serialNumber, row.orderNumber);
    row.passed = number % 5 != 0;
    row.statusText = row.passed ? QStringLiteral("Prüfbericht gefunden, Etikett stimmt")
                                : QStringLiteral("Etikett nicht im Prüfbericht gefunden");
    row.foundText = row.passed ? row.label
                               : QStringLiteral("Prüfbericht;Größe;\"Ω\"\nSeriennummer;%1\nAuftrag;%2\n...")
                                     .arg(row.serialNumber, row.orderNumber);
    row.timeUtc = kFirst.addMSecs(qint64(number) * 96'000);
    row.utcOffsetSeconds = 3600;
    row.reportPath = QStringLiteral("\\\\plant\\reports\\Report_%1_%2_PASS.csv").arg(row.serialNumber, row.orderNumber);
    row.reportSize = 40'000 + number % 1000;
    row.reportModifiedUtc = row.timeUtc.addSecs(-120);
    row.reportSha256 = QCryptographicHash::hash(row.reportPath.toUtf8(), QCryptographicHash::Sha256);
    return row;
}

double percentile(std::vector<double> samples, double fraction)
{
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, size_t(fraction * samples.size()))];
}

// One transaction for the lot, through the record's own binding of a row.
void fill(const QString &path)
{
    RecordDatabase database(path);
    RecordSchema::migrate(database);
    // Room for the indexes while they grow; the record itself runs with SQLite's default cache.
    database.exec(QStringLiteral("PRAGMA cache_size = -524288"));
    database.transaction([&] {
        QSqlQuery insert = database.prepare(QStringLiteral("INSERT INTO outcomes (%1) VALUES (%2)")
                                                .arg(RecordRows::outcomeColumns,
                                                     QStringList(RecordRows::outcomeColumns.count(u',') + 1,
                                                                 QStringLiteral("?"))
                                                         .join(QStringLiteral(", "))));
        QSqlQuery queue = database.prepare(QStringLiteral("INSERT INTO outbox (id) VALUES (?)"));
        for (int number = 0; number < kRows; ++number) {
            const RecordedOutcome row = sampleOutcome(number);
            RecordRows::bindOutcome(insert, row);
            database.exec(insert);
            if (number >= kRows - kUnsent) {
                queue.bindValue(0, RecordRows::idText(row.id));
                database.exec(queue);
            }
        }
    });
}

// Appends one row every `everyMs`, as scans would come, while `busy` says so, each timed from
// its request to its commit: the time a verdict shows "Saving …".
std::vector<double> appendsWhile(LocalRecord &record, int firstNumber, int everyMs, const std::function<bool()> &busy)
{
    std::vector<double> waits;
    int number = firstNumber;
    while (busy()) {
        QElapsedTimer clock;
        clock.start();
        QCoro::waitFor(record.append(sampleOutcome(number++)));
        waits.push_back(clock.nsecsElapsed() / 1e6);
        QEventLoop pause;
        QTimer::singleShot(everyMs, &pause, &QEventLoop::quit);
        pause.exec();
    }
    return waits;
}

// `count` sent outcomes, in one transaction.
void fillSent(const QString &path, int count)
{
    RecordDatabase database(path);
    RecordSchema::migrate(database);
    database.transaction([&] {
        QSqlQuery insert = database.prepare(QStringLiteral("INSERT INTO outcomes (%1) VALUES (%2)")
                                                .arg(RecordRows::outcomeColumns,
                                                     QStringList(RecordRows::outcomeColumns.count(u',') + 1,
                                                                 QStringLiteral("?"))
                                                         .join(QStringLiteral(", "))));
        for (int number = 0; number < count; ++number) {
            RecordRows::bindOutcome(insert, sampleOutcome(number));
            database.exec(insert);
        }
    });
}

struct Spread
{
    double p50;
    double p99;
};

Spread spread(const std::vector<double> &samples)
{
    return {percentile(samples, 0.5), percentile(samples, 0.99)};
}

} // namespace

// Retention of half a million rows while a scan comes every 50 ms, against the same appends
// before it.
int measureRetention(const QString &path)
{
    constexpr int kOld = 500'000;
    fillSent(path, kOld);
    LocalRecord record(path);
    QCoro::waitFor(record.open());
    int rounds = 0;
    const std::vector<double> quiet = appendsWhile(record, kOld, 50, [&] { return rounds++ < 100; });
    const QDateTime cutoff = sampleOutcome(kOld).timeUtc; // every row filled is older
    qint64 removed = -1;
    qint64 largestWal = 0;
    QElapsedTimer clock;
    clock.start();
    // Its state passed in, not captured: the coroutine outlives the lambda.
    auto removal = [](LocalRecord &store, QDateTime before, qint64 &count) -> QCoro::Task<> {
        count = co_await store.removeOlderThan(before);
    }(record, cutoff, removed);
    const std::vector<double> during = appendsWhile(record, kOld + 1000, 50, [&] {
        largestWal = std::max(largestWal, QFileInfo(path + QStringLiteral("-wal")).size());
        return removed < 0;
    });
    const double removalMs = clock.nsecsElapsed() / 1e6;
    if (removed != kOld)
        qFatal("retention removed %lld rows, not %d", static_cast<long long>(removed), kOld);
    const Spread calm = spread(quiet);
    const Spread busy = spread(during);
    const double longestQuiet = *std::max_element(quiet.begin(), quiet.end());
    const double longest = *std::max_element(during.begin(), during.end());
    std::printf("  retention of %d rows in batches of %d, %.1f s, the write-ahead log at most %.1f MB\n", kOld,
                LocalRecord::retentionBatchRows, removalMs / 1000, largestWal / 1e6);
    std::printf("    append, nothing else (baseline), %3zu       p50 %8.3f ms  p99 %8.3f ms  max %8.3f ms\n",
                quiet.size(), calm.p50, calm.p99, longestQuiet);
    std::printf("    append during retention, %3zu              p50 %8.3f ms  p99 %8.3f ms  max %8.3f ms  "
                "longest %.2fx the baseline's\n",
                during.size(), busy.p50, busy.p99, longest, longest / longestQuiet);
    return 0;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("record.sqlite"));
    QRandomGenerator random(20240305);
    // "retention" alone measures only retention.
    if (argc > 1 && QByteArrayView(argv[1]) == "retention")
        return measureRetention(folder.filePath(QStringLiteral("retention.sqlite")));

    const double fillMs = bench::timeMs([&] { fill(path); });
    std::printf("record of %d outcomes, %.0f MB, filled in one transaction in %.1f s (%.0f rows/s)\n", kRows,
                QFileInfo(path).size() / 1e6, fillMs / 1000, kRows / (fillMs / 1000));

    std::vector<int> serials;
    for (int search = 0; search < kSearches; ++search)
        serials.push_back(int(random.bounded(kRows)));
    const QString serialSql =
        QStringLiteral("SELECT %1 FROM outcomes WHERE serial_number = ? ORDER BY time_utc_ms DESC, rowid DESC LIMIT 1000")
            .arg(RecordRows::outcomeColumns);
    const auto readAll = [](QSqlQuery &query) {
        int count = 0;
        while (query.next())
            count += RecordRows::readOutcome(query).id.isNull() ? 0 : 1;
        return count;
    };
    {
        // On a connection of the benchmark's own: the database's share of a search.
        RecordDatabase database(path);
        std::printf("  plan of a serial search:");
        QSqlQuery plan = database.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + serialSql, {serialOf(1)});
        while (plan.next())
            std::printf(" [%s]", qPrintable(plan.value(3).toString()));
        std::printf("\n");

        std::vector<double> roundTrips, serialSearches, scans;
        int found = 0;
        for (int search = 0; search < kSearches; ++search) {
            roundTrips.push_back(bench::timeMs([&] { database.value(QStringLiteral("SELECT 1")); }));
            serialSearches.push_back(bench::timeMs([&] {
                QSqlQuery rows = database.exec(serialSql, {serialOf(serials[search])});
                found += readAll(rows);
            }));
        }
        if (found != kSearches)
            qFatal("a serial search found %d rows, not %d", found, kSearches);
        // Without an index: the same search by a column that has none, row by row.
        for (int search = 0; search < 5; ++search)
            scans.push_back(bench::timeMs([&] {
                QSqlQuery rows = database.exec(
                    QStringLiteral("SELECT %1 FROM outcomes WHERE found_text = ? ORDER BY time_utc_ms DESC LIMIT 1000")
                        .arg(RecordRows::outcomeColumns),
                    {sampleOutcome(serials[search]).label});
                readAll(rows);
            }));
        const Spread roundTrip = spread(roundTrips);
        const Spread serial = spread(serialSearches);
        const double scan = bench::medianMs(scans);
        std::printf("  on the connection, %d random serials         p50 %8.3f ms  p99 %8.3f ms\n", kSearches,
                    serial.p50, serial.p99);
        std::printf("    SELECT 1 on it (baseline: a round trip)    p50 %8.3f ms  p99 %8.3f ms  search %.1fx it\n",
                    roundTrip.p50, roundTrip.p99, serial.p50 / roundTrip.p50);
        std::printf("    by the found text, no index (baseline)         %8.1f ms  search %.5fx it (%.0fx faster)\n", scan,
                    serial.p50 / scan, scan / serial.p50);
    }

    {
        // What the check at open adds to it: every page read once.
        const double bareMs = bench::timeMs([&] { RecordDatabase(path).value(QStringLiteral("SELECT count(*) FROM outbox")); });
        const double checkMs =
            bench::timeMs([&] { RecordDatabase(path, RecordDatabase::Access::ReadOnly).requireSound(); });
        std::printf("  quick check of the whole record at open       %8.0f ms  against %.1f ms to open it bare\n", checkMs,
                    bareMs);
    }
    {
        // Through the record: the worker's hop and the await included, as a screen would see it.
        LocalRecord record(path);
        QCoro::waitFor(record.open());
        const auto timeSearch = [&](const HistoryQuery &query) {
            int found = 0;
            const double ms = bench::timeMs([&] { found = int(QCoro::waitFor(record.search(query)).size()); });
            return std::make_pair(ms, found);
        };
        std::vector<double> bySerial, byOrder, byDay, byLabel;
        for (int search = 0; search < kSearches; ++search) {
            HistoryQuery query;
            query.serialNumber = serialOf(serials[search]);
            bySerial.push_back(timeSearch(query).first);
            HistoryQuery order;
            order.orderNumber = sampleOutcome(serials[search]).orderNumber;
            byOrder.push_back(timeSearch(order).first);
            HistoryQuery day;
            day.fromUtc = sampleOutcome(serials[search]).timeUtc;
            day.toUtc = day.fromUtc.addDays(1);
            byDay.push_back(timeSearch(day).first);
        }
        // A part of the label that only the oldest row has: every label is read once.
        int labelFound = 0;
        for (int search = 0; search < 5; ++search) {
            HistoryQuery query;
            query.labelContains = QStringLiteral(";%1;").arg(serialOf(search));
            const auto [ms, found] = timeSearch(query);
            byLabel.push_back(ms);
            labelFound += found;
        }
        if (labelFound != 5)
            qFatal("the label searches found %d rows, not 5", labelFound);
        const Spread serial = spread(bySerial);
        const Spread order = spread(byOrder);
        const Spread day = spread(byDay);
        std::printf("  LocalRecord::search, %d random units\n", kSearches);
        std::printf("    by serial                                   p50 %8.3f ms  p99 %8.3f ms\n", serial.p50, serial.p99);
        std::printf("    by order (500 rows)                         p50 %8.3f ms  p99 %8.3f ms\n", order.p50, order.p99);
        std::printf("    one day (900 rows)                          p50 %8.3f ms  p99 %8.3f ms\n", day.p50, day.p99);
        std::printf("    a part of the label only the oldest row has     %8.1f ms  (median of 5)\n",
                    bench::medianMs(byLabel));

        // One committed append (synchronous=FULL) to the million, against the scan log's append
        // to its 1000 entries, each on its own file in the same folder.
        SettingsStore store(folder.filePath(QStringLiteral("settings.ini")));
        LogService log(store);
        QList<LogEntry> entries;
        for (int number = 1000; number >= 1; --number)
            entries.append(bench::sampleEntry(number));
        store.run([&](SettingsAccess &access) { access.write(LogService::storageKey, StoredLogs::encode(entries)); })
            .waitForFinished();
        std::vector<double> appends, logAppends;
        for (int round = 0; round <= 100; ++round) {
            const RecordedOutcome row = sampleOutcome(kRows + round);
            const double append = bench::timeMs([&] { QCoro::waitFor(record.append(row)); });
            const double logAppend = bench::timeMs([&] { QCoro::waitFor(log.addLog(bench::sampleEntry(1001 + round))); });
            if (round > 0) { // the first round warms up
                appends.push_back(append);
                logAppends.push_back(logAppend);
            }
        }
        const Spread append = spread(appends);
        const Spread logAppend = spread(logAppends);
        std::printf("  append, committed, %zu rounds\n", appends.size());
        std::printf("    LogService::addLog, 1000 entries (baseline) p50 %8.3f ms  p99 %8.3f ms\n", logAppend.p50,
                    logAppend.p99);
        std::printf("    LocalRecord::append, 1 million rows         p50 %8.3f ms  p99 %8.3f ms  %.2fx the log's\n",
                    append.p50, append.p99, append.p50 / logAppend.p50);
    }
    return measureRetention(folder.filePath(QStringLiteral("retention.sqlite")));
}
