#pragma once

#include "scan/station_clock.h"

#include <QCoroTask>
#include <QObject>

class PinAttemptLog;

// Wrong PINs in a row at the administrator's page: after five, no PIN is taken for 30 s, and
// after each five more the wait doubles, up to 15 min, until the right PIN is entered. One for
// the whole run, not one per page, so that going back and opening the page again does not start
// the count anew; and kept in the station's record, so that a restart does not either. The time
// is the station's clock, which tests drive by hand.
class PinAttempts : public QObject
{
    Q_OBJECT

public:
    static constexpr int allowedInARow = 5;
    static constexpr int lockoutMs = 30 * 1000;
    static constexpr int longestLockoutMs = 15 * 60 * 1000;

    // `log` keeps the attempts across restarts; without one they last as long as the run.
    explicit PinAttempts(StationClock &clock = StationClock::standard(), PinAttemptLog *log = nullptr,
                         QObject *parent = nullptr);

    // Takes the attempts the log kept (once; later calls return at once). A log that cannot be
    // read leaves the count of this run alone.
    QCoro::Task<> load();

    bool lockedOut() const { return _lockoutEnd.isActive(); }
    // Whole seconds until PINs are taken again, rounded up; 0 when they are now.
    int secondsLeft() const;
    // Milliseconds until the shown count of seconds goes down by one; 0 when not locked out.
    int msToNextSecond() const;
    StationClock &clock() const { return _clock; }
    int failedInARow() const { return _failedInARow; }

    // The lockout that follows the `lockout`-th five wrong PINs in a row (from 1).
    static int lockoutMsAfter(int lockout);

    // A wrong PIN: every fifth in a row begins a lockout. Completes once it is kept.
    QCoro::Task<> failed();
    // The right PIN: the count begins again.
    QCoro::Task<> succeeded();

signals:
    void lockedOutChanged();

private:
    QCoro::Task<> keep(bool accepted);

    StationClock &_clock;
    PinAttemptLog *_log;
    ClockTimer _lockoutEnd;
    int _failedInARow = 0;
    bool _loaded = false;
};
