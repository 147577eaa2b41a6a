#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// One thread of its own that runs the tasks posted to it one at a time, in the order posted.
// Nothing ever runs a task elsewhere: waiting for a task blocks the waiter, it never takes the
// task over. Destroying the worker first runs every task still queued, then ends the thread.
class SerialWorker
{
public:
    SerialWorker();
    ~SerialWorker();
    SerialWorker(const SerialWorker &) = delete;
    SerialWorker &operator=(const SerialWorker &) = delete;

    // A task must not throw.
    void post(std::function<void()> task);
    // Blocks until every task posted before this call has run. Never call it from a task.
    void waitForIdle();

private:
    void runTasks();

    std::mutex _mutex;
    std::condition_variable _posted;
    std::deque<std::function<void()>> _tasks;
    bool _stopping = false;
    std::thread _thread; // last: it starts on the members above
};
