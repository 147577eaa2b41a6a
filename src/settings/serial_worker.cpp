/*
 * Runs posted tasks in order on one thread. post and the destructor change the queue and the stop
 * flag under the mutex and then wake runTasks, which sleeps while there is neither a task nor a
 * request to stop.
 */
#include "settings/serial_worker.h"

#include <QtGlobal>

#include <future>

SerialWorker::SerialWorker() : _thread([this] { runTasks(); }) {}

SerialWorker::~SerialWorker()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _posted.notify_one();
    _thread.join();
}

void SerialWorker::post(std::function<void()> task)
{
    {
        std::lock_guard lock(_mutex);
        Q_ASSERT(!_stopping);
        _tasks.push_back(std::move(task));
    }
    _posted.notify_one();
}

void SerialWorker::waitForIdle()
{
    // A task waiting here would block the very thread that must run its marker.
    Q_ASSERT(std::this_thread::get_id() != _thread.get_id());
    std::promise<void> reached;
    std::future<void> done = reached.get_future();
    // The queue is first in, first out: when this task runs, every earlier one has finished.
    post([&reached] { reached.set_value(); });
    done.wait();
}

void SerialWorker::runTasks()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(_mutex);
            _posted.wait(lock, [this] { return _stopping || !_tasks.empty(); });
            if (_tasks.empty())
                return; // stopping, and everything queued has run
            // Moved out under the lock but run after its release, so a running task blocks no
            // caller of post.
            task = std::move(_tasks.front());
            _tasks.pop_front();
        }
        task();
    }
}
