#pragma once

#include <QString>

#include <optional>

// Where a scan came from. Every source hands its text to the scanner screen's one way in
// (ScannerScreenState::submitScan), and the origin goes on with the outcome: what follows a
// verdict may answer the source (a serial scanner's good-read beep), and the log and record
// can tell a typed label from a scanned one.
enum class ScanOrigin {
    // Keys typed into the field at a scanner's pace: a keyboard-wedge scanner.
    Wedge,
    // Keys typed into the field at a hand's pace.
    Typed,
    // Pasted into the field.
    Paste,
    // Read by the camera screen.
    Camera,
    // A line from a scanner on a serial port (a USB virtual COM port).
    Serial,
};

// The origin's stored name: "wedge", "typed", "paste", "camera" or "serial".
QString scanOriginName(ScanOrigin origin);
// The origin a stored name stands for; none for any other text (the record's "unknown", kept
// for rows made before the record kept origins).
std::optional<ScanOrigin> scanOriginNamed(const QString &name);
// What the record keeps for a row whose origin was not recorded.
QString unknownScanOriginName();

// What made a scan unfit to be checked, found before the screen saw it; its verdict is red
// with the reason, and it is logged like any other.
enum class ScanFlaw {
    None,
    // Its end never came (a suffix that did not follow, a port that closed mid-line).
    Incomplete,
    // It holds bytes that are not UTF-8, or a NUL: its text shows them escaped.
    NotText,
    // It went on past the longest text a scan may have: cut there.
    TooLong,
};
