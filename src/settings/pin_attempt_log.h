#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>

// One PIN entered at the administrator's page, and whether it was the right one.
struct PinAttempt
{
    QDateTime timeUtc;
    bool accepted = false;

    bool operator==(const PinAttempt &) const = default;
};

// Where the PIN attempts are kept across restarts (the station's record, record/), so that
// restarting the application never buys a guesser new tries.
class PinAttemptLog
{
public:
    virtual ~PinAttemptLog() = default;
    virtual QCoro::Task<> recordAttempt(PinAttempt attempt) = 0;
    // The attempts after the last accepted one, oldest first.
    virtual QCoro::Task<QList<PinAttempt>> attemptsSinceAccepted() = 0;
};
