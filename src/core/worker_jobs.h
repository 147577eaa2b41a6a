#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <type_traits>

// Runs `job()` on `pool` and hands back a future that carries its result, or whatever it threw,
// as it was thrown (QtConcurrent::run would turn anything but a QException into a
// QUnhandledException). SerialWorker runs its jobs through this.
template <typename Job> auto runJob(QThreadPool &pool, Job job) -> QFuture<std::invoke_result_t<Job &>>
{
    using Result = std::invoke_result_t<Job &>;
    struct Pending
    {
        QPromise<Result> promise;
        Job job;
    };
    auto pending = std::make_shared<Pending>(Pending{QPromise<Result>(), std::move(job)});
    QFuture<Result> future = pending->promise.future();
    pending->promise.start();
    pool.start([pending] {
        try {
            if constexpr (std::is_void_v<Result>)
                pending->job();
            else
                pending->promise.addResult(pending->job());
        } catch (...) {
            pending->promise.setException(std::current_exception());
        }
        pending->promise.finish();
    });
    return future;
}
