#include "scan/station_clock.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

class SystemClock : public StationClock
{
public:
    SystemClock() { _started.start(); }
    qint64 now() const override { return _started.elapsed(); }

private:
    QElapsedTimer _started;
};

StationClock *standardClock = nullptr;

} // namespace

StationClock &StationClock::system()
{
    static SystemClock clock;
    return clock;
}

StationClock &StationClock::standard()
{
    return standardClock ? *standardClock : system();
}

void StationClock::setStandard(StationClock *clock)
{
    standardClock = clock;
}

void StationClock::singleShot(StationClock &clock, int ms, QObject *context, std::function<void()> step)
{
    // Owned by the context, so that it dies with it and the step never runs after it.
    auto *timer = new ClockTimer(context);
    timer->setClock(clock);
    timer->setInterval(ms);
    QObject::connect(timer, &ClockTimer::timeout, context, [timer, step = std::move(step)] {
        timer->deleteLater();
        step();
    });
    timer->start();
}

ManualClock::~ManualClock()
{
    // Timers that outlive the clock (a test's fixture ends before its screen) go on the system's.
    for (ClockTimer *timer : std::as_const(_attached)) {
        timer->_active = false;
        timer->_clock = &StationClock::system();
    }
}

void ManualClock::advance(qint64 ms)
{
    const qint64 target = _now + ms;
    for (;;) {
        const auto due = std::min_element(_timers.cbegin(), _timers.cend(), [](ClockTimer *a, ClockTimer *b) {
            return a->deadline() < b->deadline();
        });
        if (due == _timers.cend() || (*due)->deadline() > target)
            break;
        _now = std::max(_now, (*due)->deadline());
        // A timer fired here may start itself or others again; the loop looks anew.
        (*due)->fire();
    }
    _now = target;
}

void ManualClock::track(ClockTimer *timer)
{
    if (!_timers.contains(timer))
        _timers.append(timer);
}

void ManualClock::untrack(ClockTimer *timer)
{
    _timers.removeOne(timer);
}

ClockTimer::ClockTimer(QObject *parent) : QObject(parent), _clock(&StationClock::standard())
{
    _clock->attach(this);
    // A quiet period decides when a scan is over: a coarse timer would stretch it by up to 5 %.
    _timer.setSingleShot(true);
    _timer.setTimerType(Qt::PreciseTimer);
    connect(&_timer, &QTimer::timeout, this, &ClockTimer::fire);
}

ClockTimer::~ClockTimer()
{
    _clock->untrack(this);
    _clock->detach(this);
}

void ClockTimer::setClock(StationClock &clock)
{
    stop();
    _clock->detach(this);
    _clock = &clock;
    _clock->attach(this);
}

void ClockTimer::start()
{
    _active = true;
    _deadline = _clock->now() + _interval;
    if (_clock->keepsTimers())
        _clock->track(this);
    else
        _timer.start(_interval);
}

void ClockTimer::stop()
{
    _active = false;
    _timer.stop();
    _clock->untrack(this);
}

void ClockTimer::fire()
{
    if (!_active)
        return;
    _active = false;
    _clock->untrack(this);
    emit timeout();
}
