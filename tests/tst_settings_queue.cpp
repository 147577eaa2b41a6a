// The settings store's queue: one job at a time, in the order issued, on one thread of its
// own, and nothing issued is lost when the store goes away.

#include "core/app_error.h"
#include "scanlog/log_service.h"
#include "settings/settings_store.h"
#include "store_helpers.h"

#include <QCoroTask>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

namespace {

// What the jobs saw of each other.
struct JobLog
{
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    std::atomic<int> finished{0};
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;

    void enter(int number)
    {
        if (running.fetch_add(1) != 0)
            overlapped = true;
        std::lock_guard lock(mutex);
        order.push_back(number);
        threads.push_back(std::this_thread::get_id());
    }
    void leave()
    {
        ++finished;
        running.fetch_sub(1);
    }
};

// Set by a job on the thread it runs on: a thread made anew starts without it.
thread_local bool markedByAJob = false;

} // namespace

class TestSettingsQueue : public QObject
{
    Q_OBJECT

private slots:
    void jobsRunOneAtATimeInOrder_data()
    {
        QTest::addColumn<bool>("held"); // the first job waits until every job is issued
        QTest::newRow("queue free") << false;
        QTest::newRow("queue held") << true;
    }

    // Some jobs throw; every fiftieth issue waits for the queue to be idle.
    void jobsRunOneAtATimeInOrder()
    {
        QFETCH(bool, held);
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("settings.ini"));
        JobLog log;
        QSemaphore gate;
        if (held)
            store.run([&gate](SettingsAccess &) { gate.acquire(); });

        const int count = 300;
        std::vector<QFuture<int>> futures;
        for (int number = 0; number < count; ++number) {
            futures.push_back(store.run([&log, number](SettingsAccess &access) {
                log.enter(number);
                if (number % 10 == 0)
                    access.write(SettingsStore::languageCodeKey, QString::number(number));
                else
                    std::this_thread::yield();
                log.leave();
                if (number % 7 == 3)
                    throw serviceException(QStringLiteral("job %1").arg(number));
                return number;
            }));
            if (number % 50 == 49 && !held) {
                store.waitForIdle();
                QCOMPARE(log.finished.load(), number + 1);
            }
        }
        gate.release();
        store.waitForIdle();

        QCOMPARE(log.finished.load(), count);
        QVERIFY(!log.overlapped);
        std::vector<int> issued(count);
        std::iota(issued.begin(), issued.end(), 0);
        QCOMPARE(log.order, issued);
        for (const std::thread::id &thread : log.threads) {
            QCOMPARE(thread, log.threads.front());
            QVERIFY(thread != std::this_thread::get_id());
        }
        for (int number = 0; number < count; ++number) {
            QVERIFY(futures[number].isFinished());
            if (number % 7 == 3)
                QVERIFY_THROWS_EXCEPTION(AppError, futures[number].result());
            else
                QCOMPARE(futures[number].result(), number);
        }
        QCOMPARE(QCoro::waitFor(store.value(SettingsStore::languageCodeKey)), std::optional<QString>("290"));
    }

    // waitForIdle() returns only after the jobs issued before it, also one that is running.
    void waitForIdleWaitsForEveryEarlierJob()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("settings.ini"));
        QSemaphore gate;
        std::atomic<bool> firstDone{false};
        std::atomic<bool> secondDone{false};
        store.run([&](SettingsAccess &) {
            gate.acquire();
            firstDone = true;
        });
        store.run([&](SettingsAccess &) { secondDone = true; });

        std::atomic<bool> idle{false};
        std::thread waiter([&] {
            store.waitForIdle();
            idle = true;
        });
        QTest::qWait(100); // time for a wrong waitForIdle() to return
        QVERIFY(!idle);
        QVERIFY(!secondDone);
        gate.release();
        waiter.join();
        QVERIFY(firstDone);
        QVERIFY(secondDone);
    }

    // A caller that waits for a queued job's result blocks; it never runs the job itself, out
    // of turn, beside the job still running.
    void aWaitingCallerNeverRunsAJob()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("settings.ini"));
        QSemaphore gate;
        std::atomic<bool> firstDone{false};
        std::atomic<bool> secondAfterFirst{false};
        store.run([&](SettingsAccess &) {
            gate.acquire();
            firstDone = true;
        });
        QFuture<std::thread::id> second = store.run([&](SettingsAccess &) {
            secondAfterFirst = firstDone.load();
            return std::this_thread::get_id();
        });
        std::thread opener([&gate] {
            QTest::qSleep(100); // time for the test to start waiting for the second job
            gate.release();
        });
        second.waitForFinished();
        opener.join();
        QVERIFY(secondAfterFirst);
        QVERIFY(second.result() != std::this_thread::get_id());
    }

    // Waiting for the queue keeps its thread: it is ended only with the store.
    void waitingKeepsTheQueueThread()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("settings.ini"));
        store.run([](SettingsAccess &) { markedByAJob = true; });
        store.waitForIdle();
        QVERIFY(store.run([](SettingsAccess &) { return markedByAJob; }).result());
        QVERIFY(!markedByAJob);
    }

    // Appends still queued when the store is destroyed are written before it is gone.
    void destroyingTheStoreWritesQueuedAppends()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        const int count = 60;
        {
            SettingsStore store(path);
            LogService logs(store);
            std::vector<QCoro::Task<>> pending;
            for (int number = 0; number < count; ++number)
                pending.push_back(logs.addLog(numberedEntry(number)));
            // The tasks go first, unfinished, then the store with its queue.
        }
        SettingsStore reopened(path);
        const QList<LogEntry> stored = QCoro::waitFor(LogService(reopened).getLogs());
        QList<LogEntry> expected;
        for (int number = count - 1; number >= 0; --number)
            expected.append(numberedEntry(number));
        QCOMPARE(stored, expected);
    }
};

QTEST_GUILESS_MAIN(TestSettingsQueue)
#include "tst_settings_queue.moc"
