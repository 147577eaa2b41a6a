// The serial worker: its jobs one at a time on one thread, its resource released there after
// every job issued, and a worker caught past its final wait left running with what it uses.

#include "core/app_error.h"
#include "core/serial_worker.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

// What the test sees of a resource after the worker is gone.
struct Traces
{
    std::atomic<int> jobsRun{0};
    std::atomic<bool> released{false};
    std::atomic<QThread *> releasedOn{nullptr};
};

struct Resource
{
    explicit Resource(std::shared_ptr<Traces> seen) : traces(std::move(seen)) {}
    ~Resource()
    {
        traces->releasedOn = QThread::currentThread();
        traces->released = true;
    }
    std::shared_ptr<Traces> traces;
};

} // namespace

class TestSerialWorker : public QObject
{
    Q_OBJECT

private slots:
    void runsEveryJobIssuedThenReleasesOnTheWorker()
    {
        auto traces = std::make_shared<Traces>();
        auto gate = std::make_shared<QSemaphore>();
        QThread *worker = nullptr;
        {
            SerialWorker<Resource> jobs(traces);
            worker = jobs.run([](Resource &) { return QThread::currentThread(); }).result();
            // Held until the worker's destructor has begun: the jobs behind are still queued then.
            jobs.run([gate](Resource &) { gate->acquire(); });
            for (int i = 0; i < 50; ++i)
                jobs.run([](Resource &resource) { ++resource.traces->jobsRun; });
            gate->release();
        }
        QCOMPARE(traces->jobsRun.load(), 50);
        QVERIFY(traces->released);
        QVERIFY(worker != QThread::currentThread());
        QCOMPARE(traces->releasedOn.load(), worker);
    }

    void carriesWhatAJobThrows()
    {
        SerialWorker<Resource> jobs(std::make_shared<Traces>());
        QFuture<int> failing = jobs.run([](Resource &) -> int { throw serviceException(QStringLiteral("disk gone")); });
        try {
            failing.waitForFinished();
            QFAIL("no exception");
        } catch (const AppError &error) {
            QCOMPARE(error.message(), QStringLiteral("disk gone"));
        }
        // The worker goes on with the next job.
        QCOMPARE(jobs.run([](Resource &) { return 7; }).result(), 7);
    }

    void waitForIdleReturnsOnceEveryJobIssuedHasRun()
    {
        auto traces = std::make_shared<Traces>();
        SerialWorker<Resource> jobs(traces);
        for (int i = 0; i < 20; ++i)
            jobs.run([](Resource &resource) {
                QThread::msleep(1);
                ++resource.traces->jobsRun;
            });
        jobs.waitForIdle();
        QCOMPARE(traces->jobsRun.load(), 20);
        // The thread is still there for the next job.
        jobs.run([](Resource &resource) { ++resource.traces->jobsRun; }).waitForFinished();
        QCOMPARE(traces->jobsRun.load(), 21);
    }

    void leavesAWorkerCaughtPastItsFinalWaitWithItsResource()
    {
        QVERIFY(!SerialWorkers::anyAbandoned());
        auto traces = std::make_shared<Traces>();
        auto caught = std::make_shared<QSemaphore>();
        auto started = std::make_shared<QSemaphore>();
        {
            SerialWorker<Resource> jobs(traces);
            jobs.limitFinalWait(std::chrono::milliseconds(20));
            jobs.run([caught, started](Resource &resource) {
                started->release();
                caught->acquire();
                // Still there: the worker left behind keeps what its job uses.
                resource.traces->jobsRun = resource.traces->released ? -1 : 1;
            });
            started->acquire();
        }
        QVERIFY(SerialWorkers::anyAbandoned());
        QVERIFY(!traces->released);
        caught->release();
        QTRY_VERIFY(traces->released);
        QCOMPARE(traces->jobsRun.load(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSerialWorker)
#include "tst_serial_worker.moc"
