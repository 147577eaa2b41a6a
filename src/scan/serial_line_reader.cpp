/*
 * Cuts a serial scanner's bytes into lines and gives each its text and at most one flaw. feed()
 * accepts the stream in pieces of any size: the unfinished line, its character count, a preceding
 * carriage return and the dropping of an overlong line carry over between calls. endLine() closes
 * a line at its ending, while cut() hands over what is pending without one; both build the result
 * with lineOf().
 */
#include "scan/serial_line_reader.h"

#include "core/utf8_check.h"
#include "scan/text_trim.h"

namespace {

// The bytes a UTF-8 sequence with this first byte takes; 1 for a byte that begins none.
int sequenceLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// Every byte of UTF-8 but a continuation byte begins a character.
bool beginsCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

} // namespace

// A zero byte is valid UTF-8 but no text here, so bytes 41 00 42 become A\x00B. Valid characters
// stay readable: C3 28 becomes \xC3(, since C3 announces two bytes and 28 cannot continue it.
std::optional<QString> SerialLineReader::escapedIfNotText(QByteArrayView bytes)
{
    if (!bytes.contains('\0') && Utf8Check::validPrefix(bytes.data(), bytes.size(), true) == bytes.size())
        return std::nullopt;
    QString text;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const int length = sequenceLength(byte);
        // A sequence is taken whole when Qt's strict reading takes it whole.
        if (byte != 0 && i + length <= bytes.size() &&
            Utf8Check::validPrefix(bytes.data() + i, length, true) == length) {
            text += QString::fromUtf8(bytes.data() + i, length);
            i += length;
            continue;
        }
        text += QStringLiteral("\\x") + QString::number(byte, 16).rightJustified(2, QLatin1Char('0')).toUpper();
        ++i;
    }
    return text;
}

std::optional<SerialLine> SerialLineReader::lineOf(QByteArrayView bytes, ScanFlaw flaw) const
{
    SerialLine line;
    line.flaw = flaw;
    // The first flaw found is the one the card names: a cut, then bytes, then the length.
    if (std::optional<QString> escaped = escapedIfNotText(bytes)) {
        line.text = *escaped;
        if (line.flaw == ScanFlaw::None)
            line.flaw = ScanFlaw::NotText;
    } else {
        line.text = trimText(QString::fromUtf8(bytes.data(), bytes.size()));
    }
    // feed() counts characters, but QString counts UTF-16 units: a four-byte character takes two
    // and an escaped byte four, so the limit is applied again.
    if (line.text.size() > maximumLineLength) {
        line.text.truncate(maximumLineLength);
        if (line.flaw == ScanFlaw::None)
            line.flaw = ScanFlaw::TooLong;
    }
    // A blank line gives nothing, whatever its flaw.
    if (trimText(line.text).isEmpty())
        return std::nullopt;
    return line;
}

void SerialLineReader::endLine(QList<SerialLine> &lines)
{
    // An overlong line was dealt with when it passed the limit; its ending only stops the
    // dropping.
    if (!_dropping) {
        if (std::optional<SerialLine> line = lineOf(_pending, ScanFlaw::None))
            lines.append(*line);
    }
    _dropping = false;
    _pending.clear();
    _pendingCharacters = 0;
}

QList<SerialLine> SerialLineReader::feed(QByteArrayView bytes)
{
    QList<SerialLine> lines;
    for (const char byte : bytes) {
        // Updated before any continue, so a CR LF pair split between two calls is still
        // recognised.
        const bool afterCr = std::exchange(_afterCr, byte == '\r');
        switch (_ending) {
        case LineEnding::Any:
            if (byte == '\n' && afterCr)
                continue;
            if (byte == '\r' || byte == '\n') {
                endLine(lines);
                continue;
            }
            break;
        case LineEnding::Cr:
            if (byte == '\r') {
                endLine(lines);
                continue;
            }
            break;
        case LineEnding::Lf:
            if (byte == '\n') {
                endLine(lines);
                continue;
            }
            break;
        case LineEnding::CrLf:
            if (byte == '\n' && afterCr) {
                // The carriage return was stored as data until this line feed made it part of the
                // ending; while dropping it was not stored, hence the check.
                if (_pending.endsWith('\r'))
                    _pending.chop(1);
                endLine(lines);
                continue;
            }
            break;
        }
        if (_dropping)
            continue;
        _pending.append(byte);
        if (beginsCharacter(byte) && ++_pendingCharacters > maximumLineLength) {
            // Surely too long: its verdict now, and nothing more of it kept.
            if (std::optional<SerialLine> line = lineOf(_pending, ScanFlaw::TooLong))
                lines.append(*line);
            _pending.clear();
            _pendingCharacters = 0;
            _dropping = true;
        }
    }
    return lines;
}

std::optional<SerialLine> SerialLineReader::cut()
{
    const bool dropping = std::exchange(_dropping, false);
    // A line feed arriving next must not pass for the second half of a pair begun before the cut.
    _afterCr = false;
    const QByteArray pending = std::exchange(_pending, QByteArray());
    _pendingCharacters = 0;
    if (dropping)
        return std::nullopt;
    return lineOf(pending, ScanFlaw::Incomplete);
}
