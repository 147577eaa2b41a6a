#pragma once

#include "scan/scan_feed.h"
#include "scan/serial_line_reader.h"
#include "scan/serial_scanner_settings.h"

#include <QSerialPort>
#include <QTimer>

#include <optional>

class ScanOutcomes;
struct ScanOutcome;

// A scanner in USB virtual COM port mode: every line it sends is one scan, announced as
// ScanFeed::scanArrived. No keyboard layout, focus or key timing stands between the scanner
// and the station, and a scanner that is unplugged is seen: the port fails, a line it cut
// is announced as incomplete, and the station opens the port again by itself once it is back
// (USB scanners come back under the same name). After each verdict on one of its scans the
// scanner may be sent the plant's reply bytes, so that the operator hears the verdict there.
class SerialScanner : public ScanFeed
{
    Q_OBJECT

public:
    enum class State {
        // No port named: the keyboard alone.
        Off,
        Connected,
        // The port is named, but could not be opened or went away; tried again every moment.
        Disconnected,
        // `auto` found no port of a known scanner maker; looked for again every moment.
        NotFound,
    };

    // How often a missing port is tried again.
    static constexpr int retryIntervalMs = 1000;

    explicit SerialScanner(QObject *parent = nullptr);

    // Opens the named port (or looks for one) and keeps it open; a port already open closes.
    void start(const SerialScannerSettings &settings);
    void stop();
    // Sends the reply bytes after every verdict on a serial scan.
    void answerVerdicts(ScanOutcomes &outcomes);
    void setRetryInterval(int ms) { _retry.setInterval(ms); }

    State state() const { return _state; }
    // The port as the plant named it, or the one `auto` found.
    const QString &portName() const { return _portName; }

    // Whether a USB vendor makes barcode scanners.
    static bool isScannerMaker(quint16 vendorId);
    // The first serial port of a known scanner maker.
    static std::optional<QString> findScannerPort();

signals:
    void stateChanged();

private:
    void tryOpen();
    void readAvailable();
    void portFailed(QSerialPort::SerialPortError error);
    // The port went away: what it cut is incomplete, and it is tried again.
    void lose();
    void setState(State state);
    void answer(const ScanOutcome &outcome);
    void announce(const SerialLine &line);

    SerialScannerSettings _settings;
    QSerialPort _port;
    SerialLineReader _reader;
    QTimer _retry;
    State _state = State::Off;
    QString _portName;
};
