#pragma once

#include "signal/signal_image.h"

#include <QObject>
#include <QPointer>

class ClockTimer;
class ScanGate;
class ScanOutcomes;
class StationClock;
struct ScanOutcome;

// What the stack light, the buzzer, the reject and the line stop should show, from the
// station's verdicts and its hold. It only decides: the device is written by whoever listens
// to imageChanged, so that no verdict ever waits for it.
// - A pass lights green, a repeat amber, a failure red, until the next scan begins.
// - A failure sounds the buzzer for buzzerMs and pulses the reject for rejectMs.
// - A hold keeps red and sounds the buzzer in a pattern until it is acknowledged.
// - The line runs only while the station is up and not held.
class SignalDriver : public QObject
{
    Q_OBJECT

public:
    // While a hold lasts, the buzzer sounds this long, then rests this long, and again.
    static constexpr int holdBuzzOnMs = 500;
    static constexpr int holdBuzzOffMs = 1500;
    // How long each lamp is lit when the outputs are tested.
    static constexpr int testStepMs = 1000;

    SignalDriver(ScanOutcomes &outcomes, StationClock &clock, QObject *parent = nullptr);
    ~SignalDriver() override;

    // The hold the station obeys; none leaves the line to the verdicts alone.
    void setGate(ScanGate *gate);
    void setTimes(int buzzerMs, int rejectMs);
    // The station runs: only then may the line run. Off at the close.
    void setStationUp(bool up);
    // Lights each lamp alone, green, amber, red, one step each, then shows the station's
    // state again. The line and the reject keep their own state meanwhile.
    void testLamps();
    bool testing() const { return _testStep >= 0; }

    const SignalImage &image() const { return _image; }

signals:
    void imageChanged(const SignalImage &image);
    void testingChanged();

private:
    enum class Lamp { None, Green, Amber, Red };
    void decided(const ScanOutcome &outcome);
    void failed();
    void holdChanged();
    void nextTestStep();
    void update();

    StationClock &_clock;
    QPointer<ScanGate> _gate;
    int _buzzerMs;
    int _rejectMs;
    bool _stationUp = false;
    Lamp _lamp = Lamp::None;
    bool _failureBuzz = false;
    bool _rejecting = false;
    bool _holdBuzz = false;
    // -1 when no test runs; else the lamp being tested (0 green, 1 amber, 2 red).
    int _testStep = -1;
    ClockTimer *_buzzerTimer;
    ClockTimer *_rejectTimer;
    ClockTimer *_holdPatternTimer;
    ClockTimer *_testTimer;
    SignalImage _image;
};
