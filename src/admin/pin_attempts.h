#pragma once

#include "scan/station_clock.h"

#include <QObject>

// Wrong PINs in a row at the administrator's page: after five, no PIN is taken for 30 s. One
// for the whole run, not one per page, so that going back and opening the page again does not
// start the count anew. The time is the station's clock, which tests drive by hand.
class PinAttempts : public QObject
{
    Q_OBJECT

public:
    static constexpr int allowedInARow = 5;
    static constexpr int lockoutMs = 30 * 1000;

    explicit PinAttempts(StationClock &clock = StationClock::standard(), QObject *parent = nullptr);

    bool lockedOut() const { return _lockoutEnd.isActive(); }
    // Whole seconds until PINs are taken again, rounded up; 0 when they are now.
    int secondsLeft() const;
    // Milliseconds until the shown count of seconds goes down by one; 0 when not locked out.
    int msToNextSecond() const;
    StationClock &clock() const { return _clock; }

    // A wrong PIN: the fifth in a row begins the lockout.
    void failed();
    // The right PIN: the count begins again.
    void succeeded() { _failedInARow = 0; }

signals:
    void lockedOutChanged();

private:
    StationClock &_clock;
    ClockTimer _lockoutEnd;
    int _failedInARow = 0;
};
