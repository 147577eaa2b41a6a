// The shift's counts: always what the log holds since the shift's start (or a reset), across
// a shift's end and a restart.

#include "scanlog/log_service.h"
#include "settings/settings_store.h"
#include "shift/shift_counts.h"

#include <QCoroTask>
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

LogEntry entry(const QString &time, bool success)
{
    return LogEntry("label " + time, QString(), success, LocalTimestamp::fromDateTime(at(time)));
}

struct Counting
{
    // Declaration order matters: the store needs the folder's path and the log needs the store,
    // and destruction runs in reverse, so the folder goes last.
    QTemporaryDir dir;
    SettingsStore store{dir.filePath("settings.ini")};
    LogService log{store};
    QDateTime now = at("13:50");

    // Calling this again stands for a restart: a new ShiftCounts on the same log and store. Its
    // clock reads this object's now, so the result must not outlive the Counting.
    std::unique_ptr<ShiftCounts> start()
    {
        auto counts = std::make_unique<ShiftCounts>(log, store);
        // Set before load(), so that loading already goes by the test's time.
        counts->setClock([this] { return now; });
        QCoro::waitFor(counts->load());
        return counts;
    }
    // What the log itself holds from `since` on: passes and fails.
    std::pair<int, int> fromTheLog(const QDateTime &since)
    {
        int passed = 0, failed = 0;
        for (const LogEntry &stored : QCoro::waitFor(log.getLogs()))
            if (stored.timestamp().toDateTime() >= since)
                ++(stored.success() ? passed : failed);
        return {passed, failed};
    }
};

std::pair<int, int> counted(const ShiftCounts &counts)
{
    return {counts.passed(), counts.failed()};
}

} // namespace

class TestShiftCounts : public QObject
{
    Q_OBJECT

private slots:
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

    void countsFollowTheLogAcrossAShiftsEndAndARestart()
    {
        Counting station;
        for (const LogEntry &earlier : {entry("05:50", true), entry("06:10", true), entry("13:40", false)})
            QCoro::waitFor(station.log.addLog(earlier));
        std::unique_ptr<ShiftCounts> counts = station.start();
        // 05:50 lies before the 06:00 start, which leaves one pass and one fail, a yield of 50.
        QCOMPARE(counted(*counts), std::pair(1, 1));
        QCOMPARE(counts->yieldPercent(), 50);
        QCOMPARE(counts->sinceText(), QString("06:00"));

        QCoro::waitFor(station.log.addLog(entry("13:55", true)));
        QCOMPARE(counted(*counts), station.fromTheLog(at("06:00")));

        // The next shift begins: its first entry is all it counts.
        station.now = at("14:05");
        // No rollOver() here: the append alone must move the counts to the new shift.
        QCoro::waitFor(station.log.addLog(entry("14:05", false)));
        QCOMPARE(counted(*counts), std::pair(0, 1));
        QCOMPARE(counts->sinceText(), QString("14:00"));

        // Without any scan, the strip still turns over at the next start.
        station.now = at("22:00");
        counts->rollOver();
        QCOMPARE(counted(*counts), std::pair(0, 0));
        // -1 means nothing has been counted, as distinct from a yield of 0.
        QCOMPARE(counts->yieldPercent(), -1);

        // A restart finds the same counts in the log.
        station.now = at("14:30");
        counts = station.start();
        QCOMPARE(counted(*counts), station.fromTheLog(at("14:00")));
        QCOMPARE(counted(*counts), std::pair(0, 1));
    }

    void aResetCountsFromItsMomentAndOutlivesARestart()
    {
        Counting station;
        QCoro::waitFor(station.log.addLog(entry("13:00", true)));
        std::unique_ptr<ShiftCounts> counts = station.start();
        QCOMPARE(counted(*counts), std::pair(1, 0));
        QCoro::waitFor(counts->reset());
        QCOMPARE(counted(*counts), std::pair(0, 0));
        QCOMPARE(counts->sinceText(), QString("13:50"));

        QCoro::waitFor(station.log.addLog(entry("13:55", false)));
        counts = station.start();
        // The clock still says 13:50, so without the kept reset the count would start at 06:00 and
        // include the pass of 13:00.
        QCOMPARE(counted(*counts), std::pair(0, 1));

        // Clearing the log clears what is counted from it.
        QCoro::waitFor(station.log.clearLogs());
        QCOMPARE(counted(*counts), std::pair(0, 0));
    }
};

QTEST_GUILESS_MAIN(TestShiftCounts)
#include "tst_shift_counts.moc"
