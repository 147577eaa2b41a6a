#pragma once

#include "signal/signal_driver.h"
#include "signal/signal_settings.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class ModbusSignalLink;
class QJSEngine;
class QQmlEngine;
class ScanGate;
class ScanOutcomes;
class SettingsStore;
class StationClock;

// The station's stack light, buzzer, reject and line stop: what the verdicts and the hold
// want of them (SignalDriver), sent to the device named in the settings (ModbusSignalLink).
// Off unless signal_output names a device. The app bar shows its state and the
// administrator's page tests its lamps.
class SignalOutputs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The station's outputs, reached through the Station")
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    // The device as the settings name it; empty when none is.
    Q_PROPERTY(QString device READ device NOTIFY statusChanged)
    // Why the device cannot be reached, in the system's words; empty while it can.
    Q_PROPERTY(QString problem READ problem NOTIFY statusChanged)
    // The lamps are being walked through one by one.
    Q_PROPERTY(bool testing READ testing NOTIFY testingChanged)

public:
    enum class Status { NotConfigured, Connecting, Connected, Reconnecting };
    Q_ENUM(Status)

    // How long the close waits for the device to take the line's stop.
    static constexpr int closeLimitMs = 500;

    SignalOutputs(ScanOutcomes &outcomes, StationClock &clock, QObject *parent = nullptr);
    ~SignalOutputs() override;

    // Whether this build can drive a device at all (it is built without Qt SerialBus otherwise).
    static bool available();

    // The hold the line obeys.
    void setGate(ScanGate *gate) { _driver.setGate(gate); }
    // Takes the stored settings and connects to the device they name, or to none. Never throws.
    QCoro::Task<> load(SettingsStore &store);
    void apply(const SignalSettings &settings);
    // The station runs, its hold known: from now on the line may run.
    void start() { _driver.setStationUp(true); }
    // Everything off, the line stopped; waits at most `limitMs` for the device to take it.
    // Returns whether it did (true also when there is no device to tell).
    bool close(int limitMs = closeLimitMs);

    Status status() const;
    QString device() const { return _settings.configured() ? _settings.deviceName() : QString(); }
    QString problem() const;
    bool testing() const { return _driver.testing(); }
    const SignalSettings &settings() const { return _settings; }
    SignalDriver &driver() { return _driver; }
    // The device's link while one is configured (and the build can drive one).
    ModbusSignalLink *link() const { return _link.get(); }

    Q_INVOKABLE void testOutputs() { _driver.testLamps(); }

signals:
    void statusChanged();
    void testingChanged();

private:
    StationClock &_clock;
    SignalDriver _driver;
    SignalSettings _settings;
    std::unique_ptr<ModbusSignalLink> _link;
};
