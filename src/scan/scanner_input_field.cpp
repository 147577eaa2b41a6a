#include "scan/scanner_input_field.h"

#include "app/logging.h"
#include "scan/text_trim.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>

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
    qCDebug(lcScan).noquote() << line;
}

// The end of a label that a scanner or the operator types: Enter or Tab.
bool isSuffixCharacter(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t');
}

qint64 monotonicMs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

// What one edit changed: the text between the parts that both versions share.
struct TextEdit
{
    qsizetype removed = 0;
    QStringView inserted;
};

TextEdit textEditBetween(const QString &before, const QString &after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before.at(head) == after.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    return {before.size() - head - tail, QStringView(after).mid(head, after.size() - head - tail)};
}

} // namespace

ScannerInputField::ScannerInputField(QObject *parent) : QObject(parent), _clock(monotonicMs)
{
    // The quiet period decides when a scan is over: a coarse timer would stretch it by up to 5 %.
    _scanTimer.setSingleShot(true);
    _scanTimer.setInterval(scanQuietPeriodMs);
    _scanTimer.setTimerType(Qt::PreciseTimer);
    connect(&_scanTimer, &QTimer::timeout, this, &ScannerInputField::_processCompleteAsciiScan);
    _labelTimer.setSingleShot(true);
    _labelTimer.setInterval(scanQuietPeriodMs);
    _labelTimer.setTimerType(Qt::PreciseTimer);
    connect(&_labelTimer, &QTimer::timeout, this, &ScannerInputField::_completeScannerLabel);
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
    if (!_controller)
        return;

    int caret = cursorPosition < 0 ? int(newText.size()) : std::min(cursorPosition, int(newText.size()));
    for (int i = 0, end = caret; i < end; ++i) {
        if (isFilteredControlCharacter(newText.at(i)))
            --caret;
    }
    const QString filtered = filterControlCharacters(newText);
    const QString current = _controller->text();
    // A change made only of removed characters leaves the text as it was.
    if (filtered == current)
        return;

    const TextEdit edit = textEditBetween(current, filtered);
    const bool insertion = edit.removed == 0 && !edit.inserted.isEmpty();
    const bool insertsSpaceOnly = insertion && std::all_of(edit.inserted.begin(), edit.inserted.end(), isTrimSpace);
    const bool typedSuffix = insertion && isSuffixCharacter(edit.inserted.back());
    const qint64 now = _clock();

    if (insertion && !insertsSpaceOnly) {
        const bool blank = trimText(current).isEmpty();
        const bool nextScan = _textClosed || blank ||
                              (typedByScanner() && now - _lastEditAt >= newScanGapMs && couldBeWholeScan(current));
        if (nextScan) {
            // The first key of a new scan never merges into the previous text, nor into
            // white space left in the field.
            if (!blank)
                finishCurrentText();
            startNewText();
            QString fresh = edit.inserted.toString();
            const bool cut = cutToMaximum(fresh);
            takeUserText(fresh, int(fresh.size()), now, fresh.size() == 1, typedSuffix, cut);
            return;
        }
    } else if (_textClosed) {
        if (insertsSpaceOnly) {
            // A second suffix key, or a stray one: it stays with the finished text.
            QString text = filtered;
            cutToMaximum(text);
            _controller->setText(text, std::min(caret, int(text.size())));
            _lastEditAt = now;
            return;
        }
        // The operator edits the finished text: it is an open text again, typed by hand.
        _textClosed = false;
        _otherEdits = true;
    }

    QString text = filtered;
    const bool cut = cutToMaximum(text);
    if (text == current)
        return;
    takeUserText(text, std::min(caret, int(text.size())), now, insertion && edit.inserted.size() == 1, typedSuffix,
                 cut);
}

void ScannerInputField::takeUserText(const QString &text, int caret, qint64 now, bool singleKey, bool typedSuffix,
                                     bool cut)
{
    recordEdit(now, singleKey);
    _controller->setText(text, caret);
    _handleTextChange(text, typedSuffix && !cut);
    // A text cut at the cap is no label: the next key begins a new one.
    _textClosed = _textClosed || cut;
}

bool ScannerInputField::cutToMaximum(QString &text)
{
    if (text.size() <= maximumTextLength)
        return false;
    debugLine(QStringLiteral("Eingabe zu lang, gekürzt auf ") + QString::number(maximumTextLength) +
              QStringLiteral(" Zeichen (statt ") + QString::number(text.size()) + QLatin1Char(')'));
    text.truncate(maximumTextLength);
    return true;
}

bool ScannerInputField::couldBeWholeScan(const QString &text) const
{
    // A pause inside a label (a busy machine, a scanner that hesitates) must not cut it
    // in two: only a text that already makes a whole label ends at a pause.
    if (_isCollectingAscii) {
        // Five semicolons among the codes so far: 059.
        int semicolons = 0;
        for (qsizetype i = 0; i + 3 <= _asciiBuffer.size(); i += 3)
            semicolons += QStringView(_asciiBuffer).sliced(i, 3) == u"059";
        return semicolons >= 5;
    }
    return looksLikeCompleteLabel(text);
}

void ScannerInputField::recordEdit(qint64 now, bool singleKey)
{
    if (!singleKey)
        _otherEdits = true;
    else if (_keyCount++ == 0)
        _firstKeyAt = now;
    _lastEditAt = now;
}

bool ScannerInputField::typedByScanner() const
{
    // The mean interval, so one late key under load does not make a scan look typed by hand.
    return !_otherEdits && _keyCount >= minimumScannerKeys &&
           _lastEditAt - _firstKeyAt < qint64(scannerKeyIntervalMs) * (_keyCount - 1);
}

void ScannerInputField::paste(const QString &text, int selectionStart, int selectionEnd)
{
    if (!_controller || text.isEmpty())
        return;
    const QString &current = _controller->text();
    const int size = int(current.size());
    const int start = std::clamp(std::min(selectionStart, selectionEnd), 0, size);
    const int end = std::clamp(std::max(selectionStart, selectionEnd), start, size);
    // Whatever is cut off later, no more than the field holds is ever built.
    const QString pasted = text.left(maximumTextLength + 1);
    if (pasted.size() < text.size())
        debugLine(QStringLiteral("Eingefügter Text zu lang: ") + QString::number(text.size()) +
                  QStringLiteral(" Zeichen"));
    userEdit(current.left(start) + pasted + current.mid(end), start + int(pasted.size()));
}

void ScannerInputField::pasteClipboard(int selectionStart, int selectionEnd)
{
    if (const QClipboard *clipboard = QGuiApplication::clipboard())
        paste(clipboard->text(), selectionStart, selectionEnd);
}

void ScannerInputField::clearPressed()
{
    if (!_enabled)
        return;
    startNewText();
    if (_controller)
        _controller->setText(QString(), 0);
}

void ScannerInputField::closeText()
{
    _labelTimer.stop();
    _textClosed = true;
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

void ScannerInputField::startNewText()
{
    _scanTimer.stop();
    _labelTimer.stop();
    _asciiBuffer.clear();
    setCollectingAscii(false);
    _textClosed = false;
    ++_textGeneration;
    _keyCount = 0;
    _otherEdits = false;
}

void ScannerInputField::finishCurrentText()
{
    if (_isCollectingAscii) {
        // The next scan has begun: this burst is over before its quiet period is.
        _scanTimer.stop();
        _processCompleteAsciiScan();
    } else {
        _completeScannerLabel();
    }
    _textClosed = true;
}

void ScannerInputField::completeLabel(const QString &text)
{
    debugLine(QStringLiteral("Normaler Scan mit Semikolons erkannt"));
    _scanTimer.stop();
    _labelTimer.stop();
    setCollectingAscii(false);
    _textClosed = true;
    emit scanComplete(text);
}

void ScannerInputField::_completeScannerLabel()
{
    if (_textClosed || !_controller)
        return;
    const QString text = _controller->text();
    if (typedByScanner() && looksLikeCompleteLabel(text))
        completeLabel(text);
}

void ScannerInputField::_handleTextChange(const QString &text, bool endsWithTypedSuffix)
{
    debugLine(QStringLiteral("Text geändert: Länge ") + QString::number(text.size()));

    if (text.isEmpty()) {
        _scanTimer.stop();
        _labelTimer.stop();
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

    if (looksLikeCompleteLabel(text)) {
        _scanTimer.stop();
        setCollectingAscii(false);
        // A label is processed once, when it is complete: at the scanner's or the
        // operator's Enter or Tab, or when a scanner without a suffix has stopped
        // typing. A label typed by hand waits for Enter or the Process button.
        if (endsWithTypedSuffix)
            completeLabel(text);
        else if (typedByScanner())
            _labelTimer.start();
        return;
    }

    // A scanner's suffix ends its text. A pending burst still waits for its quiet
    // period: the closing Enter must not stop the decoding of the digits before it.
    if (endsWithTypedSuffix && typedByScanner())
        _textClosed = true;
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
    // The decoded text is complete: the next key begins another scan.
    _textClosed = true;

    if (looksLikeCompleteLabel(text)) {
        emit scanComplete(text);
        const quint64 generation = _textGeneration;
        QTimer::singleShot(refocusDelayMs, this, [this, generation] {
            // A scan that began since keeps its own burst.
            if (generation == _textGeneration) {
                _asciiBuffer.clear();
                setCollectingAscii(false);
            }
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
