#include "admin/pin_attempts.h"

#include "core/app_error.h"
#include "admin/admin_logging.h"
#include "settings/pin_attempt_log.h"

#include <QPointer>

#include <algorithm>

PinAttempts::PinAttempts(StationClock &clock, PinAttemptLog *log, QObject *parent)
    : QObject(parent), _clock(clock), _log(log)
{
    _lockoutEnd.setClock(clock);
    // Five more tries after each wait: a person who mistyped is not kept out for long, and a
    // guesser's waits double until 5 tries cost 15 minutes.
    connect(&_lockoutEnd, &ClockTimer::timeout, this, &PinAttempts::lockedOutChanged);
}

int PinAttempts::lockoutMsAfter(int lockout)
{
    qint64 ms = lockoutMs;
    for (int i = 1; i < lockout && ms < longestLockoutMs; ++i)
        ms *= 2;
    return int(std::min<qint64>(ms, longestLockoutMs));
}

QCoro::Task<> PinAttempts::load()
{
    if (_loaded || !_log)
        co_return;
    _loaded = true;
    QPointer<PinAttempts> self(this);
    QList<PinAttempt> kept;
    try {
        kept = co_await _log->attemptsSinceAccepted();
    } catch (...) {
        qCWarning(lcAdmin).noquote() << QStringLiteral("PIN-Versuche nicht gelesen: ") + errorText(std::current_exception());
        co_return;
    }
    if (!self || kept.isEmpty())
        co_return;
    // What this run counted before the log answered comes on top.
    _failedInARow += int(kept.size());
    if (_lockoutEnd.isActive() || _failedInARow % allowedInARow != 0)
        co_return;
    const qint64 lockout = lockoutMsAfter(_failedInARow / allowedInARow);
    const qint64 since = kept.last().timeUtc.msecsTo(_clock.wallTime().toDateTime().toUTC());
    // A clock set back is no reason to let a guesser in early: the whole wait from now.
    const qint64 left = since < 0 ? lockout : lockout - since;
    if (left <= 0)
        co_return;
    _lockoutEnd.setInterval(int(left));
    _lockoutEnd.start();
    emit lockedOutChanged();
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

QCoro::Task<> PinAttempts::failed()
{
    if (lockedOut())
        co_return;
    if (++_failedInARow % allowedInARow == 0) {
        _lockoutEnd.setInterval(lockoutMsAfter(_failedInARow / allowedInARow));
        _lockoutEnd.start();
        emit lockedOutChanged();
    }
    co_await keep(false);
}

QCoro::Task<> PinAttempts::succeeded()
{
    _failedInARow = 0;
    co_await keep(true);
}

QCoro::Task<> PinAttempts::keep(bool accepted)
{
    if (!_log)
        co_return;
    try {
        co_await _log->recordAttempt({_clock.wallTime().toDateTime().toUTC(), accepted});
    } catch (...) {
        // The count of this run stands; only a restart would forget the attempt.
        qCWarning(lcAdmin).noquote() << QStringLiteral("PIN-Versuch nicht gespeichert: ") + errorText(std::current_exception());
    }
}
