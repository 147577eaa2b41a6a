#pragma once

#include "core/worker_jobs.h"

#include <QFuture>
#include <QSemaphore>
#include <QThreadPool>

#include <chrono>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace SerialWorkers {
// Whether a worker was left running at its owner's end (see SerialWorker::limitFinalWait): the
// process must then end without the toolkit's exit-time clean-up, which that thread may still use.
bool anyAbandoned();
void noteAbandoned();
} // namespace SerialWorkers

// One thread that runs jobs on a resource only it touches (a file, a connection), one after
// another in the order issued, and owns both. Jobs reach the resource only through the reference
// they are handed, never through their issuer, so nothing the issuer destroys first can be in a
// job's way: the resource is released on the worker after every job issued, and the worker ends
// with it, whatever order the issuer declares its members in.
//
// The resource is made on the issuer's thread, so its constructor must not wait for anything;
// what it opens, it opens on the worker in its first job.
template <typename Resource> class SerialWorker
{
public:
    template <typename... Args>
    explicit SerialWorker(Args &&...args)
        : _resource(std::make_shared<Resource>(std::forward<Args>(args)...)), _pool(std::make_unique<QThreadPool>())
    {
        _pool->setMaxThreadCount(1);
        // The thread lives as long as the worker, never ended and made anew while idle: a
        // connection serves only the thread that opened it, and MinGW builds of Qt crash when a
        // thread that matched a regular expression ends.
        _pool->setExpiryTimeout(-1);
    }

    // Runs every job issued, then releases the resource on the worker. Waits for that without
    // limit, or within the limit set by limitFinalWait(); a worker still busy then is left
    // running with its resource, and the process is told so (SerialWorkers::anyAbandoned()).
    ~SerialWorker()
    {
        _pool->start([resource = std::move(_resource)]() mutable { resource.reset(); });
        const int waitMs = _finalWait ? int(_finalWait->count()) : -1;
        if (_pool->waitForDone(waitMs))
            return;
        SerialWorkers::noteAbandoned();
        // Never deleted: the pool's destructor would wait for the job that is caught.
        static_cast<void>(_pool.release());
    }

    SerialWorker(const SerialWorker &) = delete;
    SerialWorker &operator=(const SerialWorker &) = delete;

    // Runs job(Resource&) on the worker; the future carries its result, or what it threw as it
    // was thrown.
    template <typename Job> auto run(Job job) -> QFuture<std::invoke_result_t<Job &, Resource &>>
    {
        // A plain pointer: the release job, queued behind every job, keeps the resource alive.
        return runJob(*_pool, [resource = _resource.get(), job = std::move(job)]() mutable { return job(*resource); });
    }

    // Blocks until every job issued so far has finished (tests, shutdown). Never call it from a job.
    void waitForIdle()
    {
        // A job of its own behind the others, not the pool's waitForDone(), which ends the thread.
        QSemaphore reached;
        _pool->start([&reached] { reached.release(); });
        reached.acquire();
    }

    // For the parts of the resource made to be used from any thread (a flag, a watchdog).
    Resource &resource() { return *_resource; }

    // The longest the destructor waits for the worker: for a worker whose job may be caught
    // where nothing can wake it (a network's name lookup).
    void limitFinalWait(std::chrono::milliseconds limit) { _finalWait = limit; }

private:
    std::shared_ptr<Resource> _resource;
    std::unique_ptr<QThreadPool> _pool;
    std::optional<std::chrono::milliseconds> _finalWait;
};
