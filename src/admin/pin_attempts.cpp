#include "admin/pin_attempts.h"

#include <algorithm>

PinAttempts::PinAttempts(StationClock &clock, QObject *parent) : QObject(parent), _clock(clock)
{
    _lockoutEnd.setClock(clock);
    _lockoutEnd.setInterval(lockoutMs);
    connect(&_lockoutEnd, &ClockTimer::timeout, this, [this] {
        // Five more tries after the wait: a guesser gains five every 30 s, a person who
        // mistyped is not kept out for long.
        _failedInARow = 0;
        emit lockedOutChanged();
    });
}

int PinAttempts::secondsLeft() const
{
    if (!lockedOut())
        return 0;
    const qint64 left = _lockoutEnd.deadline() - _clock.now();
    return int(std::max<qint64>(1, (left + 999) / 1000));
}

int PinAttempts::msToNextSecond() const
{
    if (!lockedOut())
        return 0;
    const qint64 left = _lockoutEnd.deadline() - _clock.now();
    return int(left % 1000 == 0 ? 1000 : left % 1000);
}

void PinAttempts::failed()
{
    if (lockedOut())
        return;
    if (++_failedInARow < allowedInARow)
        return;
    _lockoutEnd.start();
    emit lockedOutChanged();
}
