/*
 * Keeps a Modbus device's coils and heartbeat register equal to the newest wanted state. show()
 * and beat() change what is wanted and call pump(), which sends the first difference from what was
 * confirmed; the reply handler in send() records the answer and pumps again until nothing differs.
 * Broken connections and unanswered writes go to lost(), which disconnects and starts the timer
 * that leads back to connectNow(). _inFlight, _status and _closing decide whether a late event
 * still counts.
 */
#include "signal/modbus_signal_link.h"

#include "signal/signal_logging.h"
#include "scan/station_clock.h"

#include <QDeadlineTimer>
#include <QVariant>
#include <QEventLoop>
#include <QModbusReply>
#include <QPointer>
#include <QTimer>

ModbusSignalLink::ModbusSignalLink(const SignalSettings &settings, StationClock &clock, QObject *parent)
    : QObject(parent)
    , _settings(settings)
    , _heartbeatTimer(new ClockTimer(this))
    , _reconnectTimer(new ClockTimer(this))
    , _connectLimit(new ClockTimer(this))
{
    for (ClockTimer *timer : {_heartbeatTimer, _reconnectTimer, _connectLimit})
        timer->setClock(clock);
    _client.setConnectionParameter(QModbusDevice::NetworkAddressParameter, settings.host);
    _client.setConnectionParameter(QModbusDevice::NetworkPortParameter, settings.port);
    _client.setTimeout(replyLimitMs);
    // A lost answer is a lost device: the newest state is sent again after the reconnect,
    // never an old one repeated.
    _client.setNumberOfRetries(0);
    connect(&_client, &QModbusDevice::stateChanged, this, &ModbusSignalLink::stateChanged);
    connect(&_client, &QModbusDevice::errorOccurred, this, [this](QModbusDevice::Error error) {
        if (error == QModbusDevice::ConnectionError)
            lost(_client.errorString());
    });

    // Counted twice a period, so that a watcher sees the count move within every period even
    // when a tick comes late.
    _heartbeatTimer->setInterval(qMax(1, settings.heartbeatMs / 2));
    connect(_heartbeatTimer, &ClockTimer::timeout, this, &ModbusSignalLink::beat);
    _reconnectTimer->setInterval(reconnectDelayMs);
    connect(_reconnectTimer, &ClockTimer::timeout, this, &ModbusSignalLink::connectNow);
    _connectLimit->setInterval(connectLimitMs);
    connect(_connectLimit, &ClockTimer::timeout, this,
            [this] { lost(QStringLiteral("no connection within %1 ms").arg(connectLimitMs)); });
}

ModbusSignalLink::~ModbusSignalLink()
{
    _closing = true;
    // Cut before the device is disconnected, since that state change would otherwise call
    // stateChanged() on an object being destroyed.
    _client.disconnect(this);
    _client.disconnectDevice();
}

void ModbusSignalLink::start()
{
    connectNow();
}

void ModbusSignalLink::connectNow()
{
    if (_closing || _client.state() != QModbusDevice::UnconnectedState)
        return;
    // Started before connectDevice(), so that a failure reported from inside that call finds the
    // timer running and stops it through lost().
    _connectLimit->start();
    if (!_client.connectDevice())
        lost(_client.errorString());
}

void ModbusSignalLink::stateChanged(QModbusDevice::State state)
{
    if (state == QModbusDevice::ConnectedState) {
        _connectLimit->stop();
        // A device that comes back may have lost everything: it is told the whole state again.
        _confirmed = {};
        // An unset optional differs from every value, so pump() also writes the coils that are to
        // be off.
        _confirmedHeartbeat.reset();
        _inFlight = false;
        // Must come before pump(), which sends nothing unless the status is Connected.
        setStatus(Status::Connected, QString());
        _heartbeatTimer->start();
        pump();
    } else if (state == QModbusDevice::UnconnectedState) {
        _inFlight = false;
        _heartbeatTimer->stop();
        // After lost() has disconnected the device the status is already Reconnecting, so neither
        // branch runs and the reason given there stays.
        if (_closing)
            setStatus(Status::Closed, QString());
        else if (_status == Status::Connected || _status == Status::Connecting)
            lost(_client.errorString().isEmpty() ? QStringLiteral("the device closed the connection")
                                                 : _client.errorString());
    }
}

void ModbusSignalLink::lost(const QString &reason)
{
    if (_closing)
        return;
    _connectLimit->stop();
    _heartbeatTimer->stop();
    _inFlight = false;
    QString why = reason.isEmpty() ? QStringLiteral("the device does not answer") : reason;
    // The bar's sentence goes on after the reason.
    while (why.endsWith(u'.'))
        why.chop(1);
    // Logged only when the loss or its reason is new: a device that stays away for the same reason
    // gives one line, not one for each attempt.
    if (_status != Status::Reconnecting || _problem != why)
        qCWarning(lcSignal).noquote() << "Outputs at" << _settings.deviceName() << "lost:" << why;
    // Set before disconnectDevice(), whose state change would otherwise enter lost() a second
    // time.
    setStatus(Status::Reconnecting, why);
    if (_client.state() != QModbusDevice::UnconnectedState)
        _client.disconnectDevice();
    // One failure can arrive twice, from errorOccurred and from a false connectDevice(); a wait
    // already running is not begun again.
    if (!_reconnectTimer->isActive())
        _reconnectTimer->start();
}

void ModbusSignalLink::setStatus(Status status, const QString &problem)
{
    if (status == _status && problem == _problem)
        return;
    _status = status;
    _problem = problem;
    emit statusChanged();
}

void ModbusSignalLink::beat()
{
    // Wraps from 65535 to 0, which does no harm because pump() tests only for a difference. With
    // heartbeatMs at 1000 the timer's interval is 500 ms.
    ++_heartbeat;
    _heartbeatTimer->start();
    pump();
}

void ModbusSignalLink::show(const SignalImage &image)
{
    // Replaces the earlier image: an output switched on and off again while another write is on
    // its way is not written at all.
    _wanted = image;
    pump();
}

// Looks only at outputs that have a coil, and not at the heartbeat. A coil whose state is still
// unknown counts as not settled.
bool ModbusSignalLink::settled() const
{
    for (std::size_t i = 0; i < signalOutputCount; ++i)
        if (_settings.coils[i] && _confirmed[i] != _wanted.on[i])
            return false;
    return true;
}

void ModbusSignalLink::pump()
{
    if (_inFlight || _status != Status::Connected)
        return;
    // Lowest index first: if outputs 0 and 2 differ, 0 is sent now and 2 when the reply to 0 calls
    // pump() again.
    for (std::size_t i = 0; i < signalOutputCount; ++i) {
        const std::optional<int> coil = _settings.coils[i];
        if (!coil || _confirmed[i] == _wanted.on[i])
            continue;
        QModbusDataUnit unit(QModbusDataUnit::Coils, *coil, 1);
        unit.setValue(0, _wanted.on[i] ? 1 : 0);
        send(unit, SignalOutput(i), _wanted.on[i] ? 1 : 0);
        return;
    }
    // Reached only when no coil differs, so the heartbeat never goes ahead of an output change.
    if (_settings.heartbeatRegister && !_closing && _confirmedHeartbeat != _heartbeat) {
        QModbusDataUnit unit(QModbusDataUnit::HoldingRegisters, *_settings.heartbeatRegister, 1);
        unit.setValue(0, _heartbeat);
        send(unit, std::nullopt, _heartbeat);
    }
}

void ModbusSignalLink::send(const QModbusDataUnit &unit, std::optional<SignalOutput> output, quint16 value)
{
    QModbusReply *reply = _client.sendWriteRequest(unit, _settings.unit);
    if (!reply) {
        lost(_client.errorString());
        return;
    }
    _inFlight = true;
    const quint64 request = ++_sent;
    // Captures the value sent, because _wanted or _heartbeat may have moved on before the reply
    // comes.
    const auto finish = [this, reply, output, value, request] {
        reply->deleteLater();
        // A reply from before a reconnect says nothing of the connection now.
        if (request != _sent || !_inFlight || _status != Status::Connected)
            return;
        _inFlight = false;
        if (reply->error() == QModbusDevice::NoError) {
            if (output)
                _confirmed[std::size_t(*output)] = value != 0;
            else
                _confirmedHeartbeat = value;
            // Emitted after the value is recorded, since showAndClose() and retire() ask settled()
            // from this signal.
            emit written(output, value != 0);
        } else if (reply->error() == QModbusDevice::ProtocolError) {
            // The device refuses this address: said once, and not asked again until it changes,
            // so that a wrong coil number never keeps the link busy.
            qCWarning(lcSignal).noquote() << "Outputs at" << _settings.deviceName() << "refused a write:"
                                          << reply->errorString();
            if (output)
                _confirmed[std::size_t(*output)] = value != 0;
            else
                _confirmedHeartbeat = value;
        } else {
            lost(reply->errorString());
            return;
        }
        pump();
    };
    // A reply that has already finished will not emit finished again, so it is handled here.
    if (reply->isFinished())
        finish();
    else
        connect(reply, &QModbusReply::finished, this, finish);
}

bool ModbusSignalLink::showAndClose(const SignalImage &image, int limitMs)
{
    show(image);
    _heartbeatTimer->stop();
    const QDeadlineTimer deadline(limitMs);
    if (_status == Status::Connected && !settled()) {
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        const auto check = [this, &loop] {
            if (settled() || _status != Status::Connected)
                loop.quit();
        };
        // With the loop as context, these connections end with it, and check never uses its
        // reference to a loop that is gone.
        connect(this, &ModbusSignalLink::written, &loop, check);
        connect(this, &ModbusSignalLink::statusChanged, &loop, check);
        limit.start(int(qMax<qint64>(1, deadline.remainingTime())));
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Taken before closing, which changes the status to Closed and would make this false.
    const bool done = _status == Status::Connected && settled();
    // Set before the disconnect, so that it is not taken for a loss and no reconnect follows.
    _closing = true;
    _reconnectTimer->stop();
    _connectLimit->stop();
    _client.disconnectDevice();
    setStatus(Status::Closed, QString());
    return done;
}

void ModbusSignalLink::retire(int limitMs)
{
    show(SignalImage{});
    _heartbeatTimer->stop();
    _reconnectTimer->stop();
    // May be reached from a write, a status change or the time limit; _closing lets only the first
    // one act.
    const auto finish = [this] {
        if (_closing)
            return;
        _closing = true;
        _connectLimit->stop();
        _client.disconnectDevice();
        deleteLater();
    };
    // Without a connection the link ends at once and does not wait for a reconnect to put the
    // outputs off.
    if (_status != Status::Connected || settled()) {
        finish();
        return;
    }
    connect(this, &ModbusSignalLink::written, this, [this, finish] {
        if (settled())
            finish();
    });
    connect(this, &ModbusSignalLink::statusChanged, this, finish);
    QTimer::singleShot(limitMs, this, finish);
}
