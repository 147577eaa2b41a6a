#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// The client side's limit on a statement to the plant's server. A server that stopped (a
// frozen VM, a hung host) still has a kernel that answers: TCP's keepalives pass, and libpq
// waits for an answer for ever; a cancel request (PQcancel) waits on the same frozen server.
// So the link itself is cut: the socket is shut down from this watchdog's thread, which
// wakes the worker blocked in libpq at once with a broken connection.
class LinkWatchdog
{
public:
    LinkWatchdog();
    ~LinkWatchdog();
    LinkWatchdog(const LinkWatchdog &) = delete;
    LinkWatchdog &operator=(const LinkWatchdog &) = delete;

    // On the worker, around one statement: the socket is cut if the statement runs longer
    // than `limit`, or at once if cutAll() was called. disarm() before the socket is closed.
    void arm(long long socket, std::chrono::milliseconds limit);
    void disarm();
    // Whether the statement armed last was cut (by its limit or by cutAll()).
    bool fired() const;

    // From any thread: cuts the armed statement now, and every one armed later.
    void cutAll();
    bool cutting() const;

private:
    void watch();
    void cut(); // with _mutex held

    mutable std::mutex _mutex;
    std::condition_variable _changed;
    long long _socket = -1;
    std::chrono::steady_clock::time_point _deadline;
    bool _fired = false;
    bool _cutAll = false;
    bool _ending = false;
    std::thread _thread;
};
