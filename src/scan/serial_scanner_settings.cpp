/*
 * Translates the scanner's stored texts into typed settings, and a framing back into text.
 * `load()` fetches the five raw values in one store job and passes all but the port name through a
 * parser. The parsers return nothing for unusable text, and `load()` then puts in that field's
 * default, so one bad value leaves the others in force.
 */
#include "scan/serial_scanner_settings.h"

#include "core/app_error.h"
#include "scan/scan_logging.h"
#include "settings/settings_store.h"

#include <QRegularExpression>

#include <array>

std::optional<SerialScannerSettings::Framing> SerialScannerSettings::framingFromText(const QString &text)
{
    // "9600,8n1" gives 9600, 8, n and 1. At most seven digits keep `toInt()` from overflowing, and
    // the end anchor makes "1.5" match whole although "1" is tried first.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{3,7})\\s*[ ,]\\s*([5-8])([NEOMS])(1|1\\.5|2)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    Framing framing;
    framing.baud = match.captured(1).toInt();
    // The pattern lets 100 to 109 through: "109 8N1" is refused here, "110 8N1" is taken.
    if (framing.baud < 110)
        return std::nullopt;
    framing.dataBits = match.captured(2).toInt();
    // The group holds exactly one letter, so `at(0)` exists; it may be lower case, as the pattern
    // ignores case.
    switch (match.captured(3).toUpper().at(0).toLatin1()) {
    case 'E':
        framing.parity = Parity::Even;
        break;
    case 'O':
        framing.parity = Parity::Odd;
        break;
    case 'M':
        framing.parity = Parity::Mark;
        break;
    case 'S':
        framing.parity = Parity::Space;
        break;
    default:
        framing.parity = Parity::None;
    }
    const QString stop = match.captured(4);
    framing.stopBits = stop == QLatin1String("2")     ? StopBits::Two
                       : stop == QLatin1String("1.5") ? StopBits::OneAndHalf
                                                      : StopBits::One;
    return framing;
}

QString SerialScannerSettings::textOf(const Framing &framing)
{
    // Indexed by the value of `Parity`, so the letters must keep the enum's order: `Even` is 1 and
    // gives 'E'.
    static const char parities[] = {'N', 'E', 'O', 'M', 'S'};
    const QString stop = framing.stopBits == StopBits::Two          ? QStringLiteral("2")
                         : framing.stopBits == StopBits::OneAndHalf ? QStringLiteral("1.5")
                                                                    : QStringLiteral("1");
    return QStringLiteral("%1 %2%3%4")
        .arg(framing.baud)
        .arg(framing.dataBits)
        .arg(QLatin1Char(parities[int(framing.parity)]))
        .arg(stop);
}

std::optional<LineEnding> SerialScannerSettings::lineEndingFromText(const QString &text)
{
    const QString name = text.trimmed().toLower();
    if (name == QLatin1String("any"))
        return LineEnding::Any;
    if (name == QLatin1String("cr"))
        return LineEnding::Cr;
    if (name == QLatin1String("lf"))
        return LineEnding::Lf;
    if (name == QLatin1String("crlf"))
        return LineEnding::CrLf;
    return std::nullopt;
}

std::optional<QByteArray> SerialScannerSettings::bytesFromHex(const QString &text)
{
    QString digits = text;
    // Separators go wherever they stand, even inside a pair: "1B, 42 0D" becomes "1B420D", three
    // bytes.
    digits.remove(QRegularExpression(QStringLiteral("[\\s,]")));
    static const QRegularExpression hex(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
    // Checked first because `fromHex()` skips characters that are not hexadecimal instead of
    // failing. "7" and "0x07" are refused; an empty text passes and gives no bytes.
    if (!hex.match(digits).hasMatch())
        return std::nullopt;
    return QByteArray::fromHex(digits.toLatin1());
}

QCoro::Task<SerialScannerSettings> SerialScannerSettings::load(SettingsStore &store)
{
    SerialScannerSettings settings;
    using Stored = std::array<std::optional<QString>, 5>;
    Stored stored;
    // One job, awaited once: a station gone meanwhile takes its store with it, and this reads
    // nothing of it after the wait.
    QFuture<Stored> reading = store.run([](SettingsAccess &access) {
        // The order must match the names unpacked after the wait: all five have the same type, so
        // a swap would still compile.
        return Stored{access.read(portKey), access.read(serialKey), access.read(lineEndingKey),
                      access.read(replyPassKey), access.read(replyFailKey)};
    });
    try {
        // An exception thrown in the job comes out here.
        stored = co_await reading;
    } catch (...) {
        qCWarning(lcScan).noquote() << QStringLiteral("Einstellungen des seriellen Scanners nicht lesbar: ") +
                                           errorText(std::current_exception());
        // Still all defaults: the port is empty, so `enabled()` is false.
        co_return settings;
    }
    const auto &[port, serial, ending, pass, fail] = stored;
    // A name of blanks alone becomes empty and counts as no port.
    settings.port = port.value_or(QString()).trimmed();
    if (serial)
        settings.framing = framingFromText(*serial).value_or(Framing{});
    if (ending)
        settings.lineEnding = lineEndingFromText(*ending).value_or(LineEnding::Any);
    // A reply that is not valid hexadecimal is dropped whole, never sent in part.
    if (pass)
        settings.replyPass = bytesFromHex(*pass).value_or(QByteArray());
    if (fail)
        settings.replyFail = bytesFromHex(*fail).value_or(QByteArray());
    co_return settings;
}
