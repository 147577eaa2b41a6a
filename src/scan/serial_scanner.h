#pragma once

#include "scan/serial_line_reader.h"
#include "scan/serial_scanner_link.h"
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
class SerialScanner : public SerialScannerLink
{
    Q_OBJECT

public:
    // How often a missing port is tried again.
    static constexpr int retryIntervalMs = 1000;

    explicit SerialScanner(QObject *parent = nullptr);

    const SerialScannerSettings &settings() const override { return _settings; }
    void start(const SerialScannerSettings &settings) override;
    QList<SerialPortChoice> availablePorts() const override;
    void stop();
    // Sends the reply bytes after every verdict on a serial scan.
    void answerVerdicts(ScanOutcomes &outcomes);
    void setRetryInterval(int ms) { _retry.setInterval(ms); }

    // Whether a USB vendor makes barcode scanners.
    static bool isScannerMaker(quint16 vendorId);
    // The first serial port of a known scanner maker.
    static std::optional<QString> findScannerPort();

private:
    void tryOpen();
    void readAvailable();
    void portFailed(QSerialPort::SerialPortError error);
    // The port went away: what it cut is incomplete, and it is tried again.
    void lose();
    void answer(const ScanOutcome &outcome);
    void announce(const SerialLine &line);

    SerialScannerSettings _settings;
    QSerialPort _port;
    SerialLineReader _reader;
    QTimer _retry;
};
