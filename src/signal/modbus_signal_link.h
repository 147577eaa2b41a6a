#pragma once

#include "signal/signal_image.h"
#include "signal/signal_settings.h"

#include <QModbusTcpClient>
#include <QObject>

#include <array>
#include <optional>

class ClockTimer;
class StationClock;

// The stack light and line stop over Modbus TCP. Each output is one coil, written with its
// own request; the heartbeat is one holding register, counted up while the application's
// event loop runs. Writes are bounded: one request at a time, and what is sent next is always
// the newest wanted state against what the device last confirmed, so nothing queues up while
// the device is away. A device that does not answer, or drops the connection, is lost: the
// link says why and connects again by itself.
class ModbusSignalLink : public QObject
{
    Q_OBJECT

public:
    enum class Status { Connecting, Connected, Reconnecting, Closed };
    Q_ENUM(Status)

    // How long a request or a connection may take before the device counts as lost.
    static constexpr int replyLimitMs = 1000;
    static constexpr int connectLimitMs = 3000;
    // How long the link waits after a loss before it connects again.
    static constexpr int reconnectDelayMs = 1000;

    ModbusSignalLink(const SignalSettings &settings, StationClock &clock, QObject *parent = nullptr);
    ~ModbusSignalLink() override;

    void start();
    // The device is brought to `image` as soon as it can take it.
    void show(const SignalImage &image);
    // For the close: shows `image`, waits until the device confirmed it or `limitMs` passed,
    // then lets the device go. Returns whether the device has it.
    bool showAndClose(const SignalImage &image, int limitMs);
    // For a device the station no longer drives: puts every output off, then lets the device
    // go and deletes itself once the device confirmed it or `limitMs` passed. Never waits.
    void retire(int limitMs);

    Status status() const { return _status; }
    // Why the device was lost; empty while it is connected.
    const QString &problem() const { return _problem; }
    const SignalSettings &settings() const { return _settings; }
    // The heartbeat's last count the device confirmed.
    quint16 heartbeat() const { return _heartbeat; }
    // The device has everything wanted of it.
    bool settled() const;

signals:
    void statusChanged();
    // A write the device confirmed; `output` is unset for the heartbeat.
    void written(std::optional<SignalOutput> output, bool value);

private:
    void connectNow();
    void stateChanged(QModbusDevice::State state);
    void lost(const QString &reason);
    void setStatus(Status status, const QString &problem);
    void beat();
    // Sends the next write the device lacks, unless one is on its way.
    void pump();
    void send(const QModbusDataUnit &unit, std::optional<SignalOutput> output, quint16 value);

    SignalSettings _settings;
    QModbusTcpClient _client;
    Status _status = Status::Connecting;
    QString _problem;
    SignalImage _wanted;
    // What the device confirmed since the connection was made; unset: not known.
    std::array<std::optional<bool>, signalOutputCount> _confirmed{};
    quint16 _heartbeat = 0;
    std::optional<quint16> _confirmedHeartbeat;
    bool _inFlight = false;
    // Counts requests: only the answer to the latest one is taken.
    quint64 _sent = 0;
    bool _closing = false;
    ClockTimer *_heartbeatTimer;
    ClockTimer *_reconnectTimer;
    ClockTimer *_connectLimit;
};
