/*
 * Runs a scanner on a serial port: bytes it reads are cut into lines, each line is announced as a
 * scan, and a verdict can send reply bytes back. `tryOpen()` is the hub, called by `start()` and
 * again by the retry timer after each failure. An error on the open port goes through
 * `portFailed()` to `lose()`, which closes it, announces a line it cut and arms the timer again.
 * `_settings` must be in place before `tryOpen()`, which reads them at each attempt.
 */
#include "scan/serial_scanner.h"

#include "scan/scan_logging.h"
#include "scan/scan_outcomes.h"

#include <QSerialPortInfo>

#include <algorithm>
#include <array>

namespace {

QSerialPort::Parity parityOf(SerialScannerSettings::Parity parity)
{
    switch (parity) {
    case SerialScannerSettings::Parity::Even:
        return QSerialPort::EvenParity;
    case SerialScannerSettings::Parity::Odd:
        return QSerialPort::OddParity;
    case SerialScannerSettings::Parity::Mark:
        return QSerialPort::MarkParity;
    case SerialScannerSettings::Parity::Space:
        return QSerialPort::SpaceParity;
    case SerialScannerSettings::Parity::None:
        break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits stopBitsOf(SerialScannerSettings::StopBits stopBits)
{
    switch (stopBits) {
    case SerialScannerSettings::StopBits::Two:
        return QSerialPort::TwoStop;
    case SerialScannerSettings::StopBits::OneAndHalf:
        return QSerialPort::OneAndHalfStop;
    case SerialScannerSettings::StopBits::One:
        break;
    }
    return QSerialPort::OneStop;
}

} // namespace

SerialScanner::SerialScanner(QObject *parent) : SerialScannerLink(parent)
{
    _retry.setInterval(retryIntervalMs);
    // Each failed attempt arms the timer again, so the attempts end by themselves once the port is
    // open.
    _retry.setSingleShot(true);
    connect(&_retry, &QTimer::timeout, this, &SerialScanner::tryOpen);
    connect(&_port, &QSerialPort::readyRead, this, &SerialScanner::readAvailable);
    connect(&_port, &QSerialPort::errorOccurred, this, &SerialScanner::portFailed);
}

bool SerialScanner::isScannerMaker(quint16 vendorId)
{
    // Symbol/Zebra, Honeywell (Metrologic), Hand Held Products, Datalogic, Opticon, Newland.
    static constexpr std::array<quint16, 6> makers{0x05E0, 0x0C2E, 0x0536, 0x05F9, 0x065A, 0x1EAB};
    return std::find(makers.begin(), makers.end(), vendorId) != makers.end();
}

std::optional<QString> SerialScanner::findScannerPort()
{
    // Ports without a USB vendor are passed over; with several scanners attached, the system's
    // order decides which is taken.
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        if (info.hasVendorIdentifier() && isScannerMaker(info.vendorIdentifier()))
            return info.portName();
    }
    return std::nullopt;
}

QList<SerialPortChoice> SerialScanner::availablePorts() const
{
    QList<SerialPortChoice> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        SerialPortChoice &port = ports.emplace_back();
        port.name = info.portName();
        port.description = info.description();
        if (info.hasVendorIdentifier()) {
            port.vendorId = info.vendorIdentifier();
            port.scannerMaker = isScannerMaker(info.vendorIdentifier());
        }
    }
    return ports;
}

void SerialScanner::start(const SerialScannerSettings &settings)
{
    // Comes first, so that the old port is closed and its half-received line is not joined to
    // bytes from the new one.
    stop();
    _settings = settings;
    _reader.setEnding(settings.lineEnding);
    if (!settings.enabled())
        return;
    tryOpen();
}

void SerialScanner::stop()
{
    _retry.stop();
    if (_port.isOpen())
        _port.close();
    // The line returned here is discarded: a deliberate stop announces no incomplete scan, whereas
    // `lose()` does.
    _reader.cut();
    // Cleared before the state changes, so that whoever handles `stateChanged` already reads an
    // empty name.
    _portName.clear();
    setState(State::Off);
}

void SerialScanner::answerVerdicts(ScanOutcomes &outcomes)
{
    // Each call adds a connection: a second call with the same `outcomes` would send every reply
    // twice.
    connect(&outcomes, &ScanOutcomes::scanDecided, this, &SerialScanner::answer);
}

void SerialScanner::tryOpen()
{
    if (!_settings.enabled() || _port.isOpen())
        return;
    // `auto` is taken in any case and looked up anew at each attempt, so a scanner that comes back
    // under another name is still found.
    if (_settings.port.compare(SerialScannerSettings::autoPort, Qt::CaseInsensitive) == 0) {
        const std::optional<QString> found = findScannerPort();
        if (!found) {
            setState(State::NotFound);
            _retry.start();
            return;
        }
        _portName = *found;
    } else {
        _portName = _settings.port;
    }
    _port.setPortName(_portName);
    _port.setBaudRate(_settings.framing.baud);
    // Qt's enumerators have the numbers 5 to 8 as their values, the same range that
    // `framingFromText()` lets through.
    _port.setDataBits(QSerialPort::DataBits(_settings.framing.dataBits));
    _port.setParity(parityOf(_settings.framing.parity));
    _port.setStopBits(stopBitsOf(_settings.framing.stopBits));
    _port.setFlowControl(QSerialPort::NoFlowControl);
    // Opened for writing too, because `answer()` sends the reply bytes over the same port.
    if (!_port.open(QIODevice::ReadWrite)) {
        // Must be asked before `setState()`: only the first failure of a row is logged, not one
        // for every retry.
        if (_state != State::Disconnected)
            qCWarning(lcScan).noquote() << QStringLiteral("Serieller Scanner an %1 nicht erreichbar: %2")
                                               .arg(_portName, _port.errorString());
        _port.clearError();
        setState(State::Disconnected);
        _retry.start();
        return;
    }
    qCInfo(lcScan).noquote() << QStringLiteral("Serieller Scanner an %1 verbunden").arg(_portName);
    // Set before the first read, because `portFailed()` ignores errors while the state is not
    // `Connected`.
    setState(State::Connected);
    // Bytes that came while the station looked away are read at once.
    readAvailable();
}

void SerialScanner::readAvailable()
{
    if (!_port.isOpen())
        return;
    // One read may hold part of a line or several lines; the reader keeps an unfinished rest for
    // the next call.
    const QByteArray bytes = _port.readAll();
    for (const SerialLine &line : _reader.feed(bytes))
        announce(line);
}

void SerialScanner::announce(const SerialLine &line)
{
    emit scanArrived(line.text, ScanOrigin::Serial, line.flaw);
}

void SerialScanner::portFailed(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::NoError:
    case QSerialPort::TimeoutError:
    // Failures of opening are handled where the port is opened.
    case QSerialPort::OpenError:
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::PermissionError:
        return;
    default:
        break;
    }
    if (!_port.isOpen() || _state != State::Connected)
        return;
    qCWarning(lcScan).noquote() << QStringLiteral("Serieller Scanner an %1 getrennt: %2").arg(_portName, _port.errorString());
    // Not closed inside the port's own notification: a moment later.
    QTimer::singleShot(0, this, &SerialScanner::lose);
}

void SerialScanner::lose()
{
    // Several errors may each have queued a call before the first one ran, or `stop()` closed the
    // port meanwhile; then nothing is left to do.
    if (!_port.isOpen())
        return;
    _port.close();
    _port.clearError();
    // The state changes before the cut line is announced, so receivers of that scan already see
    // the port as gone. The port's name stays.
    setState(State::Disconnected);
    if (std::optional<SerialLine> cut = _reader.cut())
        announce(*cut);
    _retry.start();
}

void SerialScanner::answer(const ScanOutcome &outcome)
{
    // Verdicts on scans from elsewhere are not answered here; when the port went away before the
    // verdict, the reply is dropped, not kept for later.
    if (outcome.origin != ScanOrigin::Serial || !_port.isOpen())
        return;
    const QByteArray &reply = outcome.passed ? _settings.replyPass : _settings.replyFail;
    if (!reply.isEmpty())
        _port.write(reply);
}
