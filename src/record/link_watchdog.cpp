/*
 * A single background thread sleeps until a statement is armed, then until its deadline, and shuts
 * the socket down if it is still armed by then. Arming, disarming and cutting meet in the fields
 * under one mutex, where a socket of -1 means nothing is armed. Each statement needs arm() before
 * it and disarm() after it.
 */
#include "record/link_watchdog.h"

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

// The thread is the last member, so every field watch() reads is initialised before it starts.
LinkWatchdog::LinkWatchdog() : _thread([this] { watch(); }) {}

LinkWatchdog::~LinkWatchdog()
{
    {
        const std::lock_guard lock(_mutex);
        _ending = true;
    }
    _changed.notify_all();
    _thread.join();
}

void LinkWatchdog::arm(long long socket, std::chrono::milliseconds limit)
{
    {
        const std::lock_guard lock(_mutex);
        _socket = socket;
        _deadline = std::chrono::steady_clock::now() + limit;
        _fired = false;
        if (_cutAll)
            cut();
    }
    _changed.notify_all();
}

void LinkWatchdog::disarm()
{
    const std::lock_guard lock(_mutex);
    // No notify is needed: the watcher wakes at the old deadline at the latest, finds -1 and waits
    // again. Once this returns, no cut can reach the socket.
    _socket = -1;
}

bool LinkWatchdog::fired() const
{
    const std::lock_guard lock(_mutex);
    return _fired;
}

void LinkWatchdog::cutAll()
{
    const std::lock_guard lock(_mutex);
    _cutAll = true;
    cut();
}

bool LinkWatchdog::cutting() const
{
    const std::lock_guard lock(_mutex);
    return _cutAll;
}

void LinkWatchdog::cut()
{
    if (_socket < 0)
        return;
    // Shut down, not closed: the descriptor stays libpq's, so it cannot be reused by another
    // file while libpq still holds it; only its traffic ends.
#ifdef _WIN32
    ::shutdown(SOCKET(_socket), SD_BOTH);
#else
    ::shutdown(int(_socket), SHUT_RDWR);
#endif
    _fired = true;
    // Makes a second cut do nothing.
    _socket = -1;
}

void LinkWatchdog::watch()
{
    std::unique_lock lock(_mutex);
    while (!_ending) {
        if (_socket < 0) {
            _changed.wait(lock);
            continue;
        }
        // The deadline is checked again because arm() may have moved it between the timeout and
        // retaking the lock.
        if (_changed.wait_until(lock, _deadline) == std::cv_status::timeout && _socket >= 0 &&
            std::chrono::steady_clock::now() >= _deadline)
            cut();
    }
}
