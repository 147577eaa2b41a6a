// The shift's counts: always what the station's record holds since the shift's start (or a
// reset), at any number of outcomes, across a shift's end and a restart; a repeat of an earlier
// pass counted once as a unit and apart from the passes.

#include "app/record_counts.h"
#include "record/local_record.h"
#include "record/outcome_recorder.h"
#include "record/record_database.h"
#include "record/record_rows.h"
#include "record/record_schema.h"
#include "scan/scan_outcomes.h"
#include "scanlog/log_service.h"
#include "settings/settings_store.h"
#include "shift/shift_counts.h"

#include <QCoroTask>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Checks ShiftCounts against a real log kept in a temporary settings file, with a clock the test
// sets by hand. One test feeds shift start lists and moments to the static calculation alone. The
// other two add entries through the log service, move the clock, and compare the counts with
// expected numbers or with a separate tally of the stored entries. Times are given as "HH:mm" on
// one fixed day, so results don't depend on when the test runs.
const QDate kDay(2026, 12, 16);

QDateTime at(const QString &time, int dayOffset = 0)
{
    return QDateTime(kDay.addDays(dayOffset), QTime::fromString(time, "HH:mm"));
}

// An outcome checked at `time`; a repeat passes again a label that passed a day before.
ScanOutcome outcome(const QString &label, const QDateTime &time, bool passed, bool repeat = false)
{
    ScanOutcome outcome;
    outcome.label = label;
    outcome.passed = passed;
    outcome.time = LocalTimestamp::fromDateTime(time);
    if (repeat)
        outcome.earlierPass = LocalTimestamp::fromDateTime(time.addDays(-1));
    return outcome;
}

// Passes, fails and repeats.
using Counted = std::tuple<int, int, int>;

struct Counting
{
    QTemporaryDir dir;
    SettingsStore store{dir.filePath("settings.ini")};
    LogService log{store};
    ScanOutcomes outcomes{log};
    LocalRecord record{dir.filePath("record.sqlite")};
    OutcomeRecorder recorder{record, "1.0.0"};
    QDateTime now = at("13:50");

    Counting()
    {
        record.setQueuesForPlant(false);
        outcomes.setRecord(&recorder);
    }
    ~Counting()
    {
        outcomes.setRecord(nullptr);
        record.waitForIdle();
    }

    std::unique_ptr<ShiftCounts> start()
    {
        auto counts = std::make_unique<ShiftCounts>(outcomes, store);
        counts->setClock([this] { return now; });
        counts->setSource(shiftOutcomesIn(record));
        QCoro::waitFor(counts->load());
        return counts;
    }
    // Checked now: into the log and the record, and announced.
    void check(const ScanOutcome &checked) { QCoro::waitFor(outcomes.add(checked)); }
    // What earlier runs left in the record, far beyond what the log keeps: written in one
    // transaction, before the record is opened here.
    void recordEarlier(const QList<ScanOutcome> &earlier)
    {
        RecordDatabase database(record.filePath());
        RecordSchema::migrate(database, RecordSchema::latestVersion());
        database.transaction([&] {
            for (const ScanOutcome &one : earlier) {
                QSqlQuery insert = database.prepare("INSERT INTO outcomes (" + RecordRows::outcomeColumns + ") VALUES (" +
                                                    QStringList(RecordRows::outcomeColumns.count(',') + 1, "?").join(", ") +
                                                    ")");
                RecordRows::bindOutcome(insert, recorder.rowFor(one));
                database.exec(insert);
            }
        });
    }
    // What the record itself holds from `since` on.
    Counted fromTheRecord(const QDateTime &since)
    {
        HistoryQuery query;
        query.fromUtc = since.toUTC();
        query.limit = std::numeric_limits<int>::max();
        int passed = 0, failed = 0, repeats = 0;
        for (const RecordedOutcome &row : QCoro::waitFor(record.search(query)))
            ++(!row.passed ? failed : row.earlierPassUtc.isValid() ? repeats : passed);
        return {passed, failed, repeats};
    }
};

Counted counted(const ShiftCounts &counts)
{
    return {counts.passed(), counts.failed(), counts.repeats()};
}

} // namespace

class TestShiftCounts : public QObject
{
    Q_OBJECT

private slots:
    // A station closed while its counts still read their settings: the read that comes back
    // finds the counts gone and asks the store, gone with them, for nothing more.
    void aLoadOutlivedByItsStationEndsQuietly()
    {
        QTemporaryDir dir;
        auto store = std::make_unique<SettingsStore>(dir.filePath("settings.ini"));
        auto log = std::make_unique<LogService>(*store);
        auto outcomes = std::make_unique<ScanOutcomes>(*log);
        auto counts = std::make_unique<ShiftCounts>(*outcomes, *store);
        QCoro::Task<> loading = counts->load();
        store->waitForIdle();
        counts.reset();
        outcomes.reset();
        log.reset();
        store.reset();
        // Before the guard, the answer to the first read went on to a second read of the
        // destroyed store here, and the process crashed.
        QTest::qWait(10);
    }

    void shiftStartIsTheLatestStartBeforeNow_data()
    {
        QTest::addColumn<QString>("starts");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("start");
        QTest::newRow("at a start") << "" << at("06:00") << at("06:00");
        QTest::newRow("within the early shift") << "" << at("13:59") << at("06:00");
        QTest::newRow("the night shift, before midnight") << "" << at("23:10") << at("22:00");
        // 05:59 comes before the day's first start, so the shift began at 22:00 the day before.
        QTest::newRow("the night shift, after midnight") << "" << at("05:59") << at("22:00", -1);
        QTest::newRow("two shifts of the plant's") << "19:30, 07:30" << at("07:29") << at("19:30", -1);
        // One bad item drops the whole list: keeping 07:30 alone would give 07:30 of the day
        // before.
        QTest::newRow("one that cannot be read: the defaults") << "07:30,7h" << at("07:00") << at("06:00");
    }
    void shiftStartIsTheLatestStartBeforeNow()
    {
        QFETCH(QString, starts);
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, start);
        QCOMPARE(ShiftCounts::shiftStart(now, ShiftCounts::parseShiftStarts(starts)), start);
    }

    void countsFollowTheRecordAcrossAShiftsEndAndARestart()
    {
        Counting station;
        station.recordEarlier({outcome("a", at("05:50"), true), outcome("b", at("06:10"), true),
                               outcome("c", at("13:40"), false)});
        std::unique_ptr<ShiftCounts> counts = station.start();
        QCOMPARE(counted(*counts), Counted(1, 1, 0));
        QCOMPARE(counts->yieldPercent(), 50);
        QCOMPARE(counts->sinceText(), QString("06:00"));

        station.check(outcome("d", at("13:55"), true));
        QCOMPARE(counted(*counts), station.fromTheRecord(at("06:00")));

        // The next shift begins: its first outcome is all it counts.
        station.now = at("14:05");
        station.check(outcome("e", at("14:05"), false));
        QCOMPARE(counted(*counts), Counted(0, 1, 0));
        QCOMPARE(counts->sinceText(), QString("14:00"));

        // Without any scan, the strip still turns over at the next start.
        station.now = at("22:00");
        counts->rollOver();
        QCOMPARE(counted(*counts), Counted(0, 0, 0));
        QCOMPARE(counts->yieldPercent(), -1);

        // A restart finds the same counts in the record.
        station.now = at("14:30");
        counts = station.start();
        QCOMPARE(counted(*counts), station.fromTheRecord(at("14:00")));
        QCOMPARE(counted(*counts), Counted(0, 1, 0));
    }

    void aResetCountsFromItsMomentAndOutlivesARestart()
    {
        Counting station;
        station.recordEarlier({outcome("a", at("13:00"), true)});
        std::unique_ptr<ShiftCounts> counts = station.start();
        QCOMPARE(counted(*counts), Counted(1, 0, 0));
        QCoro::waitFor(counts->reset());
        QCOMPARE(counted(*counts), Counted(0, 0, 0));
        QCOMPARE(counts->sinceText(), QString("13:50"));

        station.check(outcome("b", at("13:55"), false));
        counts = station.start();
        QCOMPARE(counted(*counts), Counted(0, 1, 0));

        // Clearing the scan log leaves the record, and what is counted from it.
        QCoro::waitFor(station.log.clearLogs());
        QCOMPARE(counted(*counts), Counted(0, 1, 0));
        counts = station.start();
        QCOMPARE(counted(*counts), Counted(0, 1, 0));
    }

    // Far beyond the 1000 entries the scan log keeps, the counts are the record's outcomes in
    // the shift: at start, as outcomes come, after a restart and over a shift's end.
    void countsEqualTheRecordAtAnyNumberOfOutcomes_data()
    {
        QTest::addColumn<int>("outcomes");
        QTest::newRow("1,005") << 1005;
        QTest::newRow("3,000: a shift at one unit every 10 s") << 3000;
    }
    void countsEqualTheRecordAtAnyNumberOfOutcomes()
    {
        QFETCH(int, outcomes);
        Counting station;
        QList<ScanOutcome> earlier{outcome("before the shift", at("05:59"), false)};
        const QDateTime first = at("06:00");
        int repeats = 0;
        for (int i = 0; i < outcomes; ++i) {
            const QDateTime time = first.addMSecs(qint64(i) * 7 * 3600 * 1000 / outcomes);
            // Every 9th fails; every 50th passes again a label that passed just before.
            if (i % 50 == 49) {
                earlier.append(outcome(QString::number(i - 1), time, true, true));
                ++repeats;
            } else {
                earlier.append(outcome(QString::number(i), time, i % 9 != 0));
            }
        }
        station.recordEarlier(earlier);
        std::unique_ptr<ShiftCounts> counts = station.start();
        const Counted fromTheRecord = station.fromTheRecord(at("06:00"));
        QCOMPARE(counted(*counts), fromTheRecord);
        QCOMPARE(std::get<0>(fromTheRecord) + std::get<1>(fromTheRecord) + std::get<2>(fromTheRecord), outcomes);
        QCOMPARE(counts->repeats(), repeats);
        QCOMPARE(counts->units(), outcomes - repeats);

        // Outcomes as they come, then a restart: still the record's.
        station.check(outcome("late pass", at("13:51"), true));
        station.check(outcome("late fail", at("13:52"), false));
        QCOMPARE(counted(*counts), station.fromTheRecord(at("06:00")));
        counts = station.start();
        QCOMPARE(counted(*counts), station.fromTheRecord(at("06:00")));
        QCOMPARE(counts->units(), outcomes - repeats + 2);

        // Over the shift's end: the new shift holds only its own.
        station.now = at("14:01");
        station.check(outcome("next shift", at("14:01"), false));
        QCOMPARE(counted(*counts), Counted(0, 1, 0));
        counts = station.start();
        QCOMPARE(counted(*counts), station.fromTheRecord(at("14:00")));
    }

    // A unit is counted once however often it comes: a repeat of an earlier pass stands apart
    // from the passes, and yield is the units that passed at their first outcome of the shift.
    void aRepeatIsCountedOnceAsAUnit()
    {
        Counting station;
        std::unique_ptr<ShiftCounts> counts = station.start();
        station.check(outcome("A", at("13:00"), true));
        station.check(outcome("A", at("13:01"), true, true));
        station.check(outcome("B", at("13:02"), false));
        station.check(outcome("B", at("13:03"), true));
        station.check(outcome("C", at("13:04"), true));
        const auto expect = [](const ShiftCounts &shift) {
            QCOMPARE(counted(shift), Counted(3, 1, 1));
            QCOMPARE(shift.units(), 3);
            QCOMPARE(shift.firstPassUnits(), 2);
            QCOMPARE(shift.yieldPercent(), 67);
        };
        expect(*counts);
        counts = station.start();
        expect(*counts);
    }
};

QTEST_GUILESS_MAIN(TestShiftCounts)
#include "tst_shift_counts.moc"
