/*
 * Connects the driver's decisions to the Modbus link and reports the link's state. apply() keeps
 * or replaces the link by comparing the new settings with the stored ones; while a link exists,
 * each changed image is handed straight to it. In a build without Modbus the settings are still
 * kept, so that status() and problem() can report a named device as unreachable.
 */
#include "signal/signal_outputs.h"

#include "scan/scan_outcomes.h"
#include "scan/station_clock.h"

#include <QPointer>

#if OSTREVAN_HAS_MODBUS
#include "signal/modbus_signal_link.h"
#else
// Without Qt SerialBus the station drives nothing; a device named in the settings is said to
// be out of reach, with why.
class ModbusSignalLink : public QObject
{
};
#endif

SignalOutputs::SignalOutputs(ScanOutcomes &outcomes, StationClock &clock, QObject *parent)
    : QObject(parent)
    , _clock(clock)
    , _driver(outcomes, clock)
{
    connect(&_driver, &SignalDriver::testingChanged, this, &SignalOutputs::testingChanged);
#if OSTREVAN_HAS_MODBUS
    // Never waited for: the verdict is on the screen before the device hears of it.
    connect(&_driver, &SignalDriver::imageChanged, this, [this](const SignalImage &image) {
        if (_link)
            _link->show(image);
    });
#endif
}

// Defined here because the unique_ptr needs the complete ModbusSignalLink, which the header only
// declares.
SignalOutputs::~SignalOutputs() = default;

bool SignalOutputs::available()
{
    return OSTREVAN_HAS_MODBUS;
}

QCoro::Task<> SignalOutputs::load(SettingsStore &store)
{
    // This object may be destroyed while the read is suspended; the guarded pointer then keeps
    // apply() from being called on it.
    QPointer<SignalOutputs> self(this);
    const SignalSettings settings = co_await SignalSettings::load(store);
    if (self)
        apply(settings);
}

void SignalOutputs::apply(const SignalSettings &settings)
{
    _driver.setTimes(settings.buzzerMs, settings.rejectMs);
#if OSTREVAN_HAS_MODBUS
    // Buzzer and reject times are left out: the driver uses them, so changing them alone keeps the
    // connection. The comparison must run before _settings is overwritten.
    const bool sameDevice = _link && settings.host == _settings.host && settings.port == _settings.port &&
                            settings.unit == _settings.unit && settings.coils == _settings.coils &&
                            settings.heartbeatRegister == _settings.heartbeatRegister &&
                            settings.heartbeatMs == _settings.heartbeatMs;
    _settings = settings;
    if (!sameDevice) {
        if (_link) {
            // The outputs of a device the station no longer drives are left off.
            disconnect(_link.get(), nullptr, this, nullptr);
            // release() gives up ownership without destroying the link, so it can outlast this
            // call while it retires.
            _link.release()->retire(closeLimitMs);
        }
        if (settings.configured()) {
            _link = std::make_unique<ModbusSignalLink>(settings, _clock);
            connect(_link.get(), &ModbusSignalLink::statusChanged, this, &SignalOutputs::statusChanged);
            // A new link has missed the earlier images, so it gets the current one before it
            // starts.
            _link->show(_driver.image());
            _link->start();
        }
    }
#else
    _settings = settings;
#endif
    emit statusChanged();
}

bool SignalOutputs::close(int limitMs)
{
    // This comes first so that the image handed over below is all off.
    _driver.setStationUp(false);
#if OSTREVAN_HAS_MODBUS
    if (!_link)
        return true;
    const bool done = _link->showAndClose(_driver.image(), limitMs);
    return done;
#else
    Q_UNUSED(limitMs);
    return true;
#endif
}

SignalOutputs::Status SignalOutputs::status() const
{
    if (!_settings.configured())
        return Status::NotConfigured;
#if OSTREVAN_HAS_MODBUS
    if (!_link)
        return Status::NotConfigured;
    switch (_link->status()) {
    case ModbusSignalLink::Status::Connected:
        return Status::Connected;
    case ModbusSignalLink::Status::Connecting:
        return Status::Connecting;
    case ModbusSignalLink::Status::Reconnecting:
    case ModbusSignalLink::Status::Closed:
        return Status::Reconnecting;
    }
    return Status::Reconnecting;
#else
    return Status::Reconnecting;
#endif
}

QString SignalOutputs::problem() const
{
    if (!_settings.configured())
        return QString();
#if OSTREVAN_HAS_MODBUS
    return _link ? _link->problem() : QString();
#else
    return QStringLiteral("this build of the station has no Modbus TCP");
#endif
}
