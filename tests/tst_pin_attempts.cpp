// Wrong PINs at the administrator's page as a guesser meets them: the lockout grows, and a
// restart of the application (a new count on the same record) neither ends nor shortens it.

#include "admin/pin_attempts.h"
#include "record/local_record.h"
#include "scan/station_clock.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestPinAttempts : public QObject
{
    Q_OBJECT

    QTemporaryDir _folder;
    ManualClock _clock;
    std::unique_ptr<LocalRecord> _record;
    std::unique_ptr<PinAttempts> _attempts;

    // The application ends and starts again: its count is made anew on the same record file.
    PinAttempts &restart()
    {
        _attempts.reset();
        _record.reset();
        _record = std::make_unique<LocalRecord>(_folder.filePath(QStringLiteral("record.sqlite")));
        _attempts = std::make_unique<PinAttempts>(_clock, _record.get());
        QCoro::waitFor(_attempts->load());
        return *_attempts;
    }

    void wrong(int times)
    {
        for (int i = 0; i < times; ++i)
            QCoro::waitFor(_attempts->failed());
    }

private slots:
    void init() { QVERIFY(_folder.isValid()); }
    void cleanup()
    {
        _attempts.reset();
        _record.reset();
    }

    void theLockoutDoublesUpTo15Minutes_data()
    {
        QTest::addColumn<int>("lockout");
        QTest::addColumn<int>("seconds");
        QTest::newRow("after 5 wrong") << 1 << 30;
        QTest::newRow("after 10") << 2 << 60;
        QTest::newRow("after 25") << 5 << 480;
        QTest::newRow("after 30: the longest") << 6 << 900;
        QTest::newRow("after 500: still the longest") << 100 << 900;
    }
    void theLockoutDoublesUpTo15Minutes()
    {
        QFETCH(int, lockout);
        QFETCH(int, seconds);
        QCOMPARE(PinAttempts::lockoutMsAfter(lockout), seconds * 1000);
    }

    void aRestartKeepsTheCountAndTheLockout()
    {
        PinAttempts *attempts = &restart();
        wrong(4);
        QVERIFY(!attempts->lockedOut());
        // The fifth wrong PIN comes after a restart: the four before it still count.
        attempts = &restart();
        QCOMPARE(attempts->failedInARow(), 4);
        wrong(1);
        QVERIFY(attempts->lockedOut());
        QCOMPARE(attempts->secondsLeft(), 30);

        _clock.advance(10'000);
        attempts = &restart();
        QVERIFY(attempts->lockedOut());
        QCOMPARE(attempts->secondsLeft(), 20);
        _clock.advance(20'000);
        QVERIFY(!attempts->lockedOut());

        // Five more tries, then twice the wait, across a restart too.
        wrong(5);
        QCOMPARE(attempts->secondsLeft(), 60);
        attempts = &restart();
        QCOMPARE(attempts->secondsLeft(), 60);
        // A wrong PIN during the lockout is not even taken.
        wrong(1);
        QCOMPARE(attempts->failedInARow(), 10);

        // The right PIN, once let in, begins the count again, for good.
        _clock.advance(60'000);
        QCoro::waitFor(attempts->succeeded());
        attempts = &restart();
        QCOMPARE(attempts->failedInARow(), 0);
        wrong(5);
        QCOMPARE(attempts->secondsLeft(), 30);
    }

    // Time that passed while the application was closed counts; a lockout over by then is over.
    void aLockoutThatEndedWhileClosedIsOver()
    {
        restart();
        wrong(5);
        _attempts.reset();
        _record.reset();
        _clock.stall(31'000);
        PinAttempts &attempts = restart();
        QVERIFY(!attempts.lockedOut());
        QCOMPARE(attempts.failedInARow(), 5);
    }
};

QTEST_GUILESS_MAIN(TestPinAttempts)

#include "tst_pin_attempts.moc"
