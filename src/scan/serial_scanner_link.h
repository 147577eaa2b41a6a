#pragma once

#include "scan/scan_feed.h"
#include "scan/serial_scanner_settings.h"

#include <QList>
#include <QString>

#include <optional>

// A serial port the system lists, as the administrator's page offers it.
struct SerialPortChoice
{
    QString name;
    // The system's description of the device ("USB Serial Device"); may be empty.
    QString description;
    // The USB vendor, where the port is a USB device.
    std::optional<quint16> vendorId;
    // The vendor makes barcode scanners: the port `auto` would take.
    bool scannerMaker = false;
    bool operator==(const SerialPortChoice &) const = default;
};

// What the rest of the station sees of a scanner on a serial port: how it is connected, the
// ports there are, and a start with new settings. Kept apart from the port itself, so that the
// administrator's page builds, and is tested, without Qt SerialPort.
class SerialScannerLink : public ScanFeed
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

    using ScanFeed::ScanFeed;

    State state() const { return _state; }
    // The port as the plant named it, or the one `auto` found.
    const QString &portName() const { return _portName; }

    // The settings in use.
    virtual const SerialScannerSettings &settings() const = 0;
    // Opens the named port (or looks for one) and keeps it open; a port already open closes.
    virtual void start(const SerialScannerSettings &settings) = 0;
    // The serial ports the system has now.
    virtual QList<SerialPortChoice> availablePorts() const = 0;

signals:
    void stateChanged();

protected:
    void setState(State state)
    {
        if (_state == state)
            return;
        _state = state;
        emit stateChanged();
    }

    State _state = State::Off;
    QString _portName;
};
