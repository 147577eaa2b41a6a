#pragma once

#include "signal/signal_image.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class SettingsStore;

// Where the stack light and the line stop are, which coil drives which output, and the times
// of the buzzer, the reject pulse and the heartbeat. Without a device nothing is driven.
struct SignalSettings
{
    // "host:port/unit", e.g. "192.168.10.20:502/1"; the port is 502 and the unit 1 unless given.
    static inline const QString outputKey = QStringLiteral("signal_output");
    // The coil number (from 0) of each output; an output without one is not driven.
    static inline const QString greenCoilKey = QStringLiteral("signal_coil_green");
    static inline const QString amberCoilKey = QStringLiteral("signal_coil_amber");
    static inline const QString redCoilKey = QStringLiteral("signal_coil_red");
    static inline const QString buzzerCoilKey = QStringLiteral("signal_coil_buzzer");
    static inline const QString lineRunCoilKey = QStringLiteral("signal_coil_line_run");
    static inline const QString rejectCoilKey = QStringLiteral("signal_coil_reject");
    // The holding register (from 0) the heartbeat is counted in; none unless given.
    static inline const QString heartbeatRegisterKey = QStringLiteral("signal_heartbeat_register");
    static inline const QString buzzerMsKey = QStringLiteral("signal_buzzer_ms");
    static inline const QString rejectMsKey = QStringLiteral("signal_reject_ms");
    static inline const QString heartbeatMsKey = QStringLiteral("signal_heartbeat_ms");

    static constexpr int defaultPort = 502;
    static constexpr int defaultUnit = 1;
    static constexpr int defaultBuzzerMs = 2000;
    static constexpr int defaultRejectMs = 500;
    static constexpr int defaultHeartbeatMs = 1000;

    QString host;
    int port = defaultPort;
    int unit = defaultUnit;
    std::array<std::optional<int>, signalOutputCount> coils{};
    std::optional<int> heartbeatRegister;
    int buzzerMs = defaultBuzzerMs;
    int rejectMs = defaultRejectMs;
    int heartbeatMs = defaultHeartbeatMs;
    // Each stored value that could not be used as it stands, with its key.
    QStringList problems;

    bool configured() const { return !host.isEmpty(); }
    std::optional<int> coil(SignalOutput output) const { return coils[std::size_t(output)]; }
    // The device as the bar and the page name it: "host:port, unit n".
    QString deviceName() const;
    // The device as signal_output stores it; empty when none is.
    QString deviceText() const;

    // The settings from the stored values of the keys above (a missing key is an empty text).
    // A device that cannot be read is none: nothing is driven, and problems says why.
    static SignalSettings fromValues(const std::function<QString(const QString &)> &value);
    // Reads the keys from the store; a store that cannot be read drives nothing.
    static QCoro::Task<SignalSettings> load(SettingsStore &store);
    // The key of each output's coil, in the order of SignalOutput.
    static const std::array<QString, signalOutputCount> &coilKeys();
};
