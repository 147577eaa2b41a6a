#pragma once

#include "scan/serial_line_reader.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

class SettingsStore;

// How the station reaches a scanner in USB virtual COM port mode, as the plant stores it.
// No port named: the station takes scans from the keyboard alone, as it always did.
struct SerialScannerSettings
{
    // "COM3", "/dev/ttyACM0", or "auto" (the first port of a known scanner maker); absent or
    // empty: no serial scanner.
    static inline const QString portKey = QStringLiteral("scanner_port");
    // "<baud> <data bits><parity><stop bits>", as "9600 8N1", "115200 7E2"; parity N, E, O,
    // M (mark) or S (space); stop bits 1, 1.5 or 2.
    static inline const QString serialKey = QStringLiteral("scanner_serial");
    // "any" (CR, LF or CRLF), "cr", "lf" or "crlf".
    static inline const QString lineEndingKey = QStringLiteral("scanner_line_ending");
    // Bytes sent back to the scanner after a pass and after a failure (a good-read or bad-read
    // beep), as hexadecimal pairs: "07", "1B 42 0D". Absent: nothing is sent.
    static inline const QString replyPassKey = QStringLiteral("scanner_reply_pass");
    static inline const QString replyFailKey = QStringLiteral("scanner_reply_fail");
    static inline const QString autoPort = QStringLiteral("auto");

    enum class Parity { None, Even, Odd, Mark, Space };
    enum class StopBits { One, OneAndHalf, Two };
    struct Framing
    {
        int baud = 9600;
        int dataBits = 8;
        Parity parity = Parity::None;
        StopBits stopBits = StopBits::One;
        bool operator==(const Framing &) const = default;
    };

    QString port;
    Framing framing;
    LineEnding lineEnding = LineEnding::Any;
    QByteArray replyPass;
    QByteArray replyFail;

    bool enabled() const { return !port.isEmpty(); }
    bool operator==(const SerialScannerSettings &) const = default;

    // Nothing for a text that names no framing, ending or bytes the station can use.
    static std::optional<Framing> framingFromText(const QString &text);
    static QString textOf(const Framing &framing);
    static std::optional<LineEnding> lineEndingFromText(const QString &text);
    static std::optional<QByteArray> bytesFromHex(const QString &text);

    // What the store holds; a value that cannot be used leaves its default (9600 8N1, any
    // ending, no reply), and a store that cannot be read leaves the serial scanner off.
    // Never fails.
    static QCoro::Task<SerialScannerSettings> load(SettingsStore &store);
};
