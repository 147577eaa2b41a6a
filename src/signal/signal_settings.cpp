/*
 * Turns stored texts into checked settings and writes the device back as text. load() reads the
 * keys in one job and passes them to fromValues(), which parses each on its own: a bad value is
 * noted in problems and leaves its default, without spoiling the others. A failed read gives
 * default settings, whose empty host means no device.
 */
#include "signal/signal_settings.h"

#include "core/app_error.h"
#include "settings/settings_store.h"

#include <QCoroFuture>
#include <QHash>
#include <QRegularExpression>

namespace {

// A whole number within [low, high]; nothing for anything else.
std::optional<int> number(const QString &text, int low, int high)
{
    // Text such as "12x" and numbers too large for an int clear ok, so they are refused like
    // values out of range.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

const std::array<QString, signalOutputCount> &SignalSettings::coilKeys()
{
    // Indexed by SignalOutput, so the order must follow that enum; a swapped pair would make one
    // output drive the other's coil.
    static const std::array<QString, signalOutputCount> keys{lineRunCoilKey, rejectCoilKey, redCoilKey,
                                                             buzzerCoilKey,  amberCoilKey,  greenCoilKey};
    return keys;
}

QString SignalSettings::deviceName() const
{
    // A v6 host gets its brackets back, since its own colons would run into the port: "fe80::1" is
    // shown as "[fe80::1]:502, unit 1".
    const QString shownHost = host.contains(u':') ? u'[' + host + u']' : host;
    return QStringLiteral("%1:%2, unit %3").arg(shownHost).arg(port).arg(unit);
}

QString SignalSettings::deviceText() const
{
    if (!configured())
        return QString();
    // Port and unit are written even when they are the defaults, in the form that fromValues()
    // reads back.
    const QString shownHost = host.contains(u':') ? u'[' + host + u']' : host;
    return QStringLiteral("%1:%2/%3").arg(shownHost).arg(port).arg(unit);
}

SignalSettings SignalSettings::fromValues(const std::function<QString(const QString &)> &value)
{
    SignalSettings settings;
    const auto refuse = [&settings](const QString &key, const QString &text) {
        // Both texts go in through one arg() call, so a "%1" inside a stored value is not replaced
        // in turn.
        settings.problems << QStringLiteral("%1 = \"%2\"").arg(key, text);
    };

    const QString device = value(outputKey).trimmed();
    if (!device.isEmpty()) {
        // host, [v6 host], with an optional :port and an optional /unit.
        static const QRegularExpression form(
            QStringLiteral(R"(^(?:\[([0-9A-Fa-f:.]+)\]|([^\s:/\[\]]+))(?::(\d{1,5}))?(?:/(\d{1,3}))?$)"));
        const QRegularExpressionMatch match = form.match(device);
        // Empty only when a port was given and is out of range: "plc:70000" fits the form but is
        // refused here, while "plc" gets 502. Without a match this holds the default, so
        // hasMatch() is checked again below.
        const std::optional<int> port = match.hasMatch() && match.hasCaptured(3) ? number(match.captured(3), 1, 65535)
                                                                                  : std::optional<int>(defaultPort);
        const std::optional<int> unit = match.hasMatch() && match.hasCaptured(4) ? number(match.captured(4), 0, 255)
                                                                                  : std::optional<int>(defaultUnit);
        if (match.hasMatch() && port && unit) {
            settings.host = match.hasCaptured(1) ? match.captured(1) : match.captured(2);
            settings.port = *port;
            settings.unit = *unit;
        } else {
            refuse(outputKey, device);
        }
    }

    for (std::size_t i = 0; i < signalOutputCount; ++i) {
        const QString text = value(coilKeys()[i]).trimmed();
        if (text.isEmpty())
            continue;
        if (const std::optional<int> coil = number(text, 0, 65535))
            settings.coils[i] = coil;
        else
            refuse(coilKeys()[i], text);
    }
    if (const QString text = value(heartbeatRegisterKey).trimmed(); !text.isEmpty()) {
        if (const std::optional<int> reg = number(text, 0, 65535))
            settings.heartbeatRegister = reg;
        else
            refuse(heartbeatRegisterKey, text);
    }
    // The target is written only for a usable value, so an empty or refused text keeps the
    // default. A heartbeat of "50" is below its low of 100: it is noted as a problem and 1000
    // stays.
    const auto duration = [&](const QString &key, int &target, int low) {
        const QString text = value(key).trimmed();
        if (text.isEmpty())
            return;
        if (const std::optional<int> ms = number(text, low, 600000))
            target = *ms;
        else
            refuse(key, text);
    };
    duration(buzzerMsKey, settings.buzzerMs, 0);
    duration(rejectMsKey, settings.rejectMs, 0);
    // Below 100 ms a busy station would miss its own heartbeat.
    duration(heartbeatMsKey, settings.heartbeatMs, 100);
    return settings;
}

QCoro::Task<SignalSettings> SignalSettings::load(SettingsStore &store)
{
    // Every key that fromValues() asks for must be listed, or its stored value would be taken as
    // missing.
    QStringList keys{outputKey, heartbeatRegisterKey, buzzerMsKey, rejectMsKey, heartbeatMsKey};
    for (const QString &key : coilKeys())
        keys << key;
    // One job: the keys are read together, as one save stored them. Kept out of the awaited
    // expression: GCC 12 mishandles a temporary lambda there.
    QFuture<QHash<QString, QString>> reading = store.run([keys](SettingsAccess &access) {
        QHash<QString, QString> read;
        for (const QString &key : keys)
            read.insert(key, access.read(key).value_or(QString()));
        return read;
    });
    QHash<QString, QString> values;
    QString failure;
    try {
        values = co_await reading;
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!failure.isEmpty()) {
        SignalSettings none;
        none.problems << failure;
        co_return none;
    }
    // Capturing by reference is enough, as fromValues() makes its calls before it returns.
    co_return fromValues([&values](const QString &key) { return values.value(key); });
}
