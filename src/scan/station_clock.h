#pragma once

#include "scanlog/local_timestamp.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QObject>
#include <QTimer>

#include <functional>

class ClockTimer;

// The time a scan is measured in: how far apart its keys came and when its quiet
// period is over. The system's monotonic clock by default; tests put a manual clock
// in its place, so that a busy machine never changes what a scan looks like.
class StationClock
{
public:
    virtual ~StationClock() = default;
    // Milliseconds since some fixed point; never goes back.
    virtual qint64 now() const = 0;
    // The local date and time of the moment: the system's, or a manual clock's own, which moves
    // only with it, so that the times a test sees are the times it made.
    virtual LocalTimestamp wallTime() const { return LocalTimestamp::now(); }

    // The clock objects take when they are made.
    static StationClock &standard();
    // Makes `clock` the standard one; nullptr brings the system's back.
    static void setStandard(StationClock *clock);
    static StationClock &system();

    // Runs `step` once, `ms` from now on `clock`, unless `context` is gone by then.
    static void singleShot(StationClock &clock, int ms, QObject *context, std::function<void()> step);

private:
    friend class ClockTimer;
    // A manual clock keeps its timers itself; the system clock leaves them to QTimer.
    virtual bool keepsTimers() const { return false; }
    virtual void track(ClockTimer *) {}
    virtual void untrack(ClockTimer *) {}
    // Every timer on the clock, running or not: a clock that goes first hands them on.
    virtual void attach(ClockTimer *) {}
    virtual void detach(ClockTimer *) {}
};

// A clock that stands still until it is moved on, firing the timers that fall due on
// the way, in the order of their deadlines.
class ManualClock : public StationClock
{
public:
    ManualClock() = default;
    ~ManualClock() override;
    ManualClock(const ManualClock &) = delete;
    ManualClock &operator=(const ManualClock &) = delete;

    qint64 now() const override { return _now; }
    // The wall time at construction, moved on by every advance.
    LocalTimestamp wallTime() const override { return LocalTimestamp::fromDateTime(_wallStart.addMSecs(_now - startMs)); }
    void advance(qint64 ms);
    // Time passes while the application does not run: no timer fires until the next
    // advance, and then late, as after a stall of the event loop.
    void stall(qint64 ms) { _now += ms; }

private:
    bool keepsTimers() const override { return true; }
    void track(ClockTimer *timer) override;
    void untrack(ClockTimer *timer) override;
    void attach(ClockTimer *timer) override { _attached.insert(timer); }
    void detach(ClockTimer *timer) override { _attached.remove(timer); }

    static constexpr qint64 startMs = 1'000'000;
    qint64 _now = startMs;
    QDateTime _wallStart = QDateTime::currentDateTime();
    QList<ClockTimer *> _timers;
    QSet<ClockTimer *> _attached;
};

// A one-shot timer on a StationClock.
class ClockTimer : public QObject
{
    Q_OBJECT

public:
    explicit ClockTimer(QObject *parent = nullptr);
    ~ClockTimer() override;

    void setClock(StationClock &clock);
    void setInterval(int ms) { _interval = ms; }
    int interval() const { return _interval; }
    // Starts, or starts again, `interval` from now.
    void start();
    void stop();
    bool isActive() const { return _active; }
    qint64 deadline() const { return _deadline; }
    // How long after its deadline the timer fired (while it fires): more than a few
    // milliseconds means that the application did not run.
    qint64 lateness() const { return _clock->now() - _deadline; }

signals:
    void timeout();

private:
    friend class ManualClock;
    void fire();

    StationClock *_clock;
    QTimer _timer;
    int _interval = 0;
    qint64 _deadline = 0;
    bool _active = false;
};
