#include "widgets/scanner_input_field.h"

#include <QDebug>

#include <algorithm>

namespace {

// Typed by some scanners under Windows in front of the label: a literal
// backslash followed by the codes 0 and 26.
const QString typedScannerPrefix = QStringLiteral("\\000026");
// The same prefix when the scanner types every character as a code.
const QString burstPrefixWithBackslash = QStringLiteral("092000000026");
const QString burstPrefixWithoutBackslash = QStringLiteral("000000026");
// The prefix digits themselves, sent as codes, as seen in the decoded text.
const QString decodedScannerPrefix = QStringLiteral("000026");

constexpr int minimumBurstLength = 30;

// A label has more than five ";"-separated parts; empty parts count.
bool looksLikeCompleteLabel(const QString &text)
{
    return text.count(QLatin1Char(';')) >= 5;
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isFilteredControlCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u <= 0x1F && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F;
}

void debugLine(const QString &line)
{
    qDebug().noquote() << line;
}

} // namespace

ScannerInputField::ScannerInputField(QObject *parent) : QObject(parent)
{
    _scanTimer.setSingleShot(true);
    _scanTimer.setInterval(scanQuietPeriodMs);
    connect(&_scanTimer, &QTimer::timeout, this, &ScannerInputField::_processCompleteAsciiScan);
}

void ScannerInputField::setController(TextController *controller)
{
    if (controller == _controller)
        return;
    _controller = controller;
    emit controllerChanged();
}

void ScannerInputField::setEnabled(bool enabled)
{
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    emit enabledChanged();
}

void ScannerInputField::setCollectingAscii(bool collecting)
{
    if (collecting == _isCollectingAscii)
        return;
    _isCollectingAscii = collecting;
    emit collectingAsciiChanged();
}

QString ScannerInputField::filterControlCharacters(const QString &text)
{
    QString filtered;
    filtered.reserve(text.size());
    for (QChar c : text) {
        if (!isFilteredControlCharacter(c))
            filtered.append(c);
    }
    return filtered;
}

void ScannerInputField::userEdit(const QString &newText, int cursorPosition)
{
    // A disabled field takes no input; the view shows the controller's text again.
    if (!_enabled || !_controller)
        return;

    const int caret = cursorPosition < 0 ? int(newText.size()) : std::min(cursorPosition, int(newText.size()));
    int removedBeforeCaret = 0;
    for (int i = 0; i < caret; ++i) {
        if (isFilteredControlCharacter(newText.at(i)))
            ++removedBeforeCaret;
    }
    const QString filtered = filterControlCharacters(newText);
    // A change made only of removed characters leaves the text as it was.
    if (filtered == _controller->text())
        return;

    _controller->setText(filtered, caret - removedBeforeCaret);
    _handleTextChange(filtered);
}

void ScannerInputField::clearPressed()
{
    if (!_enabled)
        return;
    _scanTimer.stop();
    if (_controller)
        _controller->setText(QString(), 0);
    _asciiBuffer.clear();
    setCollectingAscii(false);
}

bool ScannerInputField::consumesKey(int key, bool isAutoRepeat)
{
    if (isAutoRepeat)
        return false;
    switch (key) {
    case Qt::Key_NumLock:
    case Qt::Key_CapsLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Pause:
    case Qt::Key_Print:
    case Qt::Key_Insert:
        return true;
    default:
        return false;
    }
}

void ScannerInputField::_handleTextChange(const QString &text)
{
    debugLine(QStringLiteral("Text geändert: Länge ") + QString::number(text.size()));

    if (text.isEmpty()) {
        _scanTimer.stop();
        _asciiBuffer.clear();
        setCollectingAscii(false);
        return;
    }

    // Only the prefix is removed now; the rest is looked at with the next change.
    if (text.startsWith(typedScannerPrefix)) {
        debugLine(QStringLiteral("Windows-Scanner Präfix erkannt, entferne..."));
        if (_controller)
            _controller->setText(text.mid(typedScannerPrefix.size()));
        return;
    }

    if (_looksLikeAsciiCodes(text)) {
        debugLine(QStringLiteral("Sieht aus wie ASCII-Codes, sammle weiter..."));
        _asciiBuffer = text;
        setCollectingAscii(true);
        // The quiet period counts from the last change that still looks like a burst.
        _scanTimer.start();
        return;
    }

    // Applies at every change with more than five parts, not once per label.
    if (text.contains(QLatin1Char(';')) && looksLikeCompleteLabel(text)) {
        debugLine(QStringLiteral("Normaler Scan mit Semikolons erkannt"));
        _scanTimer.stop();
        setCollectingAscii(false);
        emit scanComplete(text);
    }
    // Anything else leaves a pending burst running: a scanner's closing Enter
    // must not stop the decoding of the digits before it.
}

bool ScannerInputField::_looksLikeAsciiCodes(const QString &text)
{
    if (text.size() < minimumBurstLength)
        return false;
    return std::all_of(text.cbegin(), text.cend(), isAsciiDigit);
}

void ScannerInputField::_processCompleteAsciiScan()
{
    if (!_isCollectingAscii || _asciiBuffer.isEmpty())
        return;

    debugLine(QStringLiteral("Verarbeite kompletten ASCII-Scan: ") + QString::number(_asciiBuffer.size()) +
              QStringLiteral(" Zeichen"));

    QString digits = _asciiBuffer;
    if (const int extra = int(digits.size() % 3); extra != 0) {
        digits.chop(extra);
        debugLine(QStringLiteral("Angepasste Länge: ") + QString::number(digits.size()) +
                  QStringLiteral(" (entfernt: ") + QString::number(extra) + QStringLiteral(" Zeichen)"));
    }

    if (digits.startsWith(burstPrefixWithBackslash)) {
        digits.remove(0, burstPrefixWithBackslash.size());
        debugLine(QStringLiteral("Scanner-Präfix (mit Backslash) entfernt"));
    } else if (digits.startsWith(burstPrefixWithoutBackslash)) {
        digits.remove(0, burstPrefixWithoutBackslash.size());
        debugLine(QStringLiteral("Scanner-Präfix (ohne Backslash) entfernt"));
    }

    QString text = _convertAsciiCodesToText(digits);
    debugLine(QStringLiteral("Konvertierter Text: ") + text);

    if (text.startsWith(decodedScannerPrefix)) {
        text.remove(0, decodedScannerPrefix.size());
        debugLine(QStringLiteral("Präfix \"000026\" aus konvertiertem Text entfernt"));
    }

    // A program write: it does not come back through the text-change handling.
    if (_controller)
        _controller->setText(text);
    _asciiBuffer.clear();
    setCollectingAscii(false);

    if (looksLikeCompleteLabel(text)) {
        emit scanComplete(text);
        QTimer::singleShot(refocusDelayMs, this, [this] {
            _asciiBuffer.clear();
            setCollectingAscii(false);
            emit focusRequested();
        });
    }
}

QString ScannerInputField::_convertAsciiCodesToText(const QString &codes)
{
    QString result;
    bool seenPrintable = false;
    for (qsizetype i = 0; i + 3 <= codes.size(); i += 3) {
        const QStringView group = QStringView(codes).mid(i, 3);
        if (!std::all_of(group.begin(), group.end(), isAsciiDigit))
            continue;
        const int code = group.toInt();

        if (!seenPrintable && code <= 31) {
            debugLine(QStringLiteral("Überspringe Steuerzeichen am Anfang: ") + QString::number(code));
            continue;
        }
        if (code >= 32 && code <= 126) {
            result.append(QChar(code));
            seenPrintable = true;
        } else if (code == 10 || code == 13) {
            // Line breaks of the label are dropped without a word.
        } else if (code == 0 || code == 26) {
            debugLine(QStringLiteral("Ignoriere Steuerzeichen: ") + QString::number(code));
        } else {
            debugLine(QStringLiteral("Unbekanntes Zeichen: ") + QString::number(code));
        }
    }

    if (result.startsWith(QLatin1Char('\\')))
        result.remove(0, 1);
    qsizetype start = 0;
    qsizetype end = result.size();
    while (start < end && result.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && result.at(end - 1) == QLatin1Char(' '))
        --end;
    return result.mid(start, end - start);
}
