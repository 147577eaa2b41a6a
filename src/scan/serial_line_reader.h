#pragma once

#include "scan/scan_origin.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// One line from a serial scanner: the scan's text, and what made it unfit to be checked.
struct SerialLine
{
    QString text;
    ScanFlaw flaw = ScanFlaw::None;
    bool operator==(const SerialLine &) const = default;
};

// How a serial scanner ends its lines; `Any` takes CR, LF and CRLF alike.
enum class LineEnding { Any, Cr, Lf, CrLf };

// Cuts what a serial scanner sends into lines, one scan each, whatever pieces the port reads
// them in. Bytes that are not UTF-8, and a NUL, make the line's text show them escaped
// (\xNN) and its verdict red; a line that goes on past the longest scan is cut there, red,
// and the rest of it up to its ending is dropped, so that one endless line gives one verdict
// and never fills the memory. Blank lines (a second ending) are no scans.
class SerialLineReader
{
public:
    // As the field's cap on a paste.
    static constexpr int maximumLineLength = 4096;

    explicit SerialLineReader(LineEnding ending = LineEnding::Any) : _ending(ending) {}
    void setEnding(LineEnding ending) { _ending = ending; }

    // Takes the bytes the port read; returns the lines they end, in order.
    QList<SerialLine> feed(QByteArrayView bytes);
    // The port closed: a line begun without its ending is an incomplete scan.
    std::optional<SerialLine> cut();
    // Whether a line is under way.
    bool midLine() const { return !_pending.isEmpty(); }

    // The bytes as text, with each byte that is not part of valid UTF-8, and each NUL, as \xNN.
    // Nothing when the bytes are valid text without a NUL.
    static std::optional<QString> escapedIfNotText(QByteArrayView bytes);

private:
    // A line's bytes without their ending; nothing for a blank one.
    std::optional<SerialLine> lineOf(QByteArrayView bytes, ScanFlaw flaw) const;
    void endLine(QList<SerialLine> &lines);

    LineEnding _ending;
    QByteArray _pending;
    qsizetype _pendingCharacters = 0;
    // The line went past the maximum: its rest is dropped until its ending.
    bool _dropping = false;
    // The last byte was a CR: with `Any`, an LF right after it ends nothing more.
    bool _afterCr = false;
};
