/*
 * Folds verdicts, hold changes and timer timeouts into a few state fields and derives the whole
 * output image from them. The handlers change those fields and start or stop timers; update() then
 * rebuilds the image from an all-off start and emits imageChanged if it differs. Because no
 * handler touches the image itself, a failure, a hold and a lamp test can overlap without undoing
 * each other.
 */
#include "signal/signal_driver.h"

#include "core/assign_changed.h"
#include "scan/scan_gate.h"
#include "scan/scan_outcome.h"
#include "scan/scan_outcomes.h"
#include "scan/station_clock.h"
#include "signal/signal_settings.h"

namespace {

ClockTimer *makeTimer(QObject *parent, StationClock &clock)
{
    auto *timer = new ClockTimer(parent);
    timer->setClock(clock);
    return timer;
}

} // namespace

SignalDriver::SignalDriver(ScanOutcomes &outcomes, StationClock &clock, QObject *parent)
    : QObject(parent)
    , _clock(clock)
    , _buzzerMs(SignalSettings::defaultBuzzerMs)
    , _rejectMs(SignalSettings::defaultRejectMs)
    , _buzzerTimer(makeTimer(this, clock))
    , _rejectTimer(makeTimer(this, clock))
    , _holdPatternTimer(makeTimer(this, clock))
    , _testTimer(makeTimer(this, clock))
{
    connect(&outcomes, &ScanOutcomes::scanDecided, this, &SignalDriver::decided);
    // A pass the log could not keep stands as failed: the unit is rejected after all.
    connect(&outcomes, &ScanOutcomes::passWithdrawn, this, [this] {
        _lamp = Lamp::Red;
        failed();
    });
    connect(&outcomes, &ScanOutcomes::scanStarted, this, [this] {
        // Only the lamp is cleared: a buzz or reject pulse still running ends by its own timer,
        // even into the next scan.
        _lamp = Lamp::None;
        update();
    });
    connect(_buzzerTimer, &ClockTimer::timeout, this, [this] {
        _failureBuzz = false;
        update();
    });
    connect(_rejectTimer, &ClockTimer::timeout, this, [this] {
        _rejecting = false;
        update();
    });
    connect(_holdPatternTimer, &ClockTimer::timeout, this, [this] {
        // The flag flips first, so the interval fits the phase that begins: 500 ms of sound, then
        // 1500 ms of rest, a cycle of 2000 ms.
        _holdBuzz = !_holdBuzz;
        _holdPatternTimer->setInterval(_holdBuzz ? holdBuzzOnMs : holdBuzzOffMs);
        _holdPatternTimer->start();
        update();
    });
    connect(_testTimer, &ClockTimer::timeout, this, &SignalDriver::nextTestStep);
}

SignalDriver::~SignalDriver() = default;

void SignalDriver::setGate(ScanGate *gate)
{
    // Without this the former gate would keep calling holdChanged().
    if (_gate)
        disconnect(_gate, nullptr, this, nullptr);
    _gate = gate;
    if (gate)
        connect(gate, &ScanGate::holdChanged, this, &SignalDriver::holdChanged);
    // The new gate may already be holding, and a null gate counts as not holding, which ends a
    // running pattern.
    holdChanged();
}

void SignalDriver::setTimes(int buzzerMs, int rejectMs)
{
    // Read in failed(), so new times count from the next failure on.
    _buzzerMs = buzzerMs;
    _rejectMs = rejectMs;
}

void SignalDriver::setStationUp(bool up)
{
    _stationUp = up;
    update();
}

void SignalDriver::decided(const ScanOutcome &outcome)
{
    if (!outcome.passed) {
        _lamp = Lamp::Red;
        failed();
        return;
    }
    _lamp = outcome.repeatsEarlierPass() ? Lamp::Amber : Lamp::Green;
    update();
}

void SignalDriver::failed()
{
    // Zero switches the buzz off: the flag is false and no timer is started. The reject below
    // follows the same rule.
    _failureBuzz = _buzzerMs > 0;
    if (_failureBuzz) {
        _buzzerTimer->setInterval(_buzzerMs);
        _buzzerTimer->start();
    }
    _rejecting = _rejectMs > 0;
    if (_rejecting) {
        _rejectTimer->setInterval(_rejectMs);
        _rejectTimer->start();
    }
    update();
}

void SignalDriver::holdChanged()
{
    const bool holding = _gate && _gate->holding();
    // A repeated signal during a hold leaves the pattern running instead of starting it again.
    if (holding && !_holdPatternTimer->isActive()) {
        _holdBuzz = true;
        _holdPatternTimer->setInterval(holdBuzzOnMs);
        _holdPatternTimer->start();
    } else if (!holding) {
        _holdPatternTimer->stop();
        _holdBuzz = false;
        // The acknowledged failure is over: its lamp and its buzz with it.
        if (_lamp == Lamp::Red) {
            _lamp = Lamp::None;
            _failureBuzz = false;
            _buzzerTimer->stop();
        }
    }
    update();
}

void SignalDriver::testLamps()
{
    if (testing())
        return;
    _testStep = 0;
    _testTimer->setInterval(testStepMs);
    _testTimer->start();
    emit testingChanged();
    update();
}

void SignalDriver::nextTestStep()
{
    // The steps are 0, 1 and 2; the increment to 3 ends the test after three steps of 1000 ms. The
    // -1 is set before the signal because testing() reads it.
    if (++_testStep > 2) {
        _testStep = -1;
        emit testingChanged();
    } else {
        _testTimer->start();
    }
    update();
}

void SignalDriver::update()
{
    const bool holding = _gate && _gate->holding();
    SignalImage image;
    image.set(SignalOutput::LineRun, _stationUp && !holding);
    image.set(SignalOutput::Reject, _rejecting);
    // The buzzer is not set in this branch, so it stays off while the lamps are tested, even
    // during a hold.
    if (testing()) {
        image.set(SignalOutput::Green, _testStep == 0);
        image.set(SignalOutput::Amber, _testStep == 1);
        image.set(SignalOutput::Red, _testStep == 2);
    } else {
        image.set(SignalOutput::Green, !holding && _lamp == Lamp::Green);
        image.set(SignalOutput::Amber, !holding && _lamp == Lamp::Amber);
        image.set(SignalOutput::Red, holding || _lamp == Lamp::Red);
        image.set(SignalOutput::Buzzer, _failureBuzz || _holdBuzz);
    }
    // A station that is not up shows nothing: no lamp of it can be trusted.
    if (!_stationUp)
        image = SignalImage{};
    if (assignChanged(_image, image))
        emit imageChanged(_image);
}
