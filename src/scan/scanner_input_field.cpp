#include "scan/scanner_input_field.h"

#include "core/assign_changed.h"
#include "scan/lock_keys.h"
#include "scan/scan_logging.h"
#include "scan/text_trim.h"
#include "scan/wedge_decoding.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>

namespace {

// A label has more than five ";"-separated parts; empty parts count.
bool looksLikeCompleteLabel(const QString &text)
{
    return text.count(QLatin1Char(';')) >= 5;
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

// The text as the box shows it: the box keeps every line break as a line feed.
QString withLineFeeds(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QChar lineBreak : {QChar(u'\r'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)})
        text.replace(lineBreak, QLatin1Char('\n'));
    return text;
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

ScannerInputField::ScannerInputField(QObject *parent)
    : QObject(parent)
    , _clock(&StationClock::standard())
    // Whatever waits is delivered, for a short while at most: a window that animates
    // always has something more to do.
    , _drainInput([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 50); })
{
    _scanTimer.setInterval(scanQuietPeriodMs);
    connect(&_scanTimer, &ClockTimer::timeout, this,
            [this] { whenQuiet(_scanTimer, &ScannerInputField::_processCompleteAsciiScan); });
    _labelTimer.setInterval(scanQuietPeriodMs);
    connect(&_labelTimer, &ClockTimer::timeout, this,
            [this] { whenQuiet(_labelTimer, &ScannerInputField::_completeScannerLabel); });
    _incompleteTimer.setInterval(ScannerSetup::incompleteScanLimitMs);
    connect(&_incompleteTimer, &ClockTimer::timeout, this,
            [this] { whenQuiet(_incompleteTimer, &ScannerInputField::_refuseIncompleteScan); });
    _settleTimer.setInterval(scanQuietPeriodMs);
    connect(&_settleTimer, &ClockTimer::timeout, this, [this] { whenQuiet(_settleTimer, &ScannerInputField::settle); });
    _loopWatch.setInterval(loopWatchMs);
    connect(&_loopWatch, &ClockTimer::timeout, this, [this] {
        seeLoopRun(_clock->now());
        _loopWatch.start();
    });
    _refocusTimer.setInterval(refocusDelayMs);
    connect(&_refocusTimer, &ClockTimer::timeout, this, [this] {
        // A scan that began since keeps its own burst.
        if (_refocusGeneration == _textGeneration) {
            _asciiBuffer.clear();
            setCollectingAscii(false);
        }
        emit focusRequested();
    });
}

void ScannerInputField::setClock(StationClock &clock)
{
    _clock = &clock;
    for (ClockTimer *timer : {&_scanTimer, &_labelTimer, &_incompleteTimer, &_settleTimer, &_loopWatch, &_refocusTimer})
        timer->setClock(clock);
}

void ScannerInputField::whenQuiet(ClockTimer &timer, void (ScannerInputField::*step)())
{
    if (timer.lateness() > stallToleranceMs) {
        // The station stalled: keys typed meanwhile may still be on their way from the window
        // system. They get one more quiet period to arrive.
        debugLine(QStringLiteral("Zeitgeber verspätet um ") + QString::number(timer.lateness()) +
                  QStringLiteral(" ms, warte erneut"));
        timer.start();
        return;
    }
    if (quietPeriodHolds())
        (this->*step)();
}

bool ScannerInputField::quietPeriodHolds()
{
    const QPointer<ScannerInputField> self(this);
    const quint64 edits = _editCount;
    const quint64 generation = _textGeneration;
    _drainInput();
    // A key that waited has started the quiet period again, or ended the text itself.
    return self && edits == _editCount && generation == _textGeneration && !_scanTimer.isActive() &&
           !_labelTimer.isActive() && !_incompleteTimer.isActive();
}

void ScannerInputField::settle()
{
    // Only a hand's text rests: a scanner's ends by its suffix or its own quiet period.
    if (_textClosed || !_controller || trimText(_controller->text()).isEmpty() || typedByScanner())
        return;
    _settled = true;
    emit textSettled();
}

void ScannerInputField::awaitEnd(ClockTimer &quietPeriod)
{
    if (suffixKnown()) {
        quietPeriod.stop();
        _incompleteTimer.start();
    } else {
        quietPeriod.start();
    }
}

bool ScannerInputField::endsScan(QChar key) const
{
    return _setup ? _setup->endsScan(key) : isSuffixCharacter(key);
}

bool ScannerInputField::typedAtOnce() const
{
    return !_otherEdits && _keyCount >= 2 && _slowestKeyGap < fastScannerKeyIntervalMs;
}

void ScannerInputField::learnSuffix(const QString &text)
{
    if (_setup && typedByScanner() && !text.isEmpty())
        _setup->learnFrom(text.back());
}

void ScannerInputField::setController(TextController *controller)
{
    if (assignChanged(_controller, controller))
        emit controllerChanged();
}

void ScannerInputField::setEnabled(bool enabled)
{
    if (assignChanged(_enabled, enabled))
        emit enabledChanged();
}

void ScannerInputField::setCollectingAscii(bool collecting)
{
    if (assignChanged(_isCollectingAscii, collecting))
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
    // A change made only of removed characters leaves the text as it was, and so does the box
    // showing a pasted CR or line separator as a line feed: the text stays as it was pasted.
    if (filtered == current || (filtered == withLineFeeds(current) && filtered.size() <= current.size()))
        return;

    const TextEdit edit = textEditBetween(current, filtered);
    const bool insertion = edit.removed == 0 && !edit.inserted.isEmpty();
    const bool insertsSpaceOnly = insertion && std::all_of(edit.inserted.begin(), edit.inserted.end(), isTrimSpace);
    // More than one character at once: a paste (a key types one).
    const Arrival arrival = insertion && edit.inserted.size() > 1 ? Arrival::Pasted
                            : insertion && endsScan(edit.inserted.back()) ? Arrival::TypedSuffix
                                                                                   : Arrival::Typed;
    const qint64 now = _clock->now();

    if (insertion && !insertsSpaceOnly) {
        const bool blank = trimText(current).isEmpty();
        if (_textClosed || blank) {
            // The first key of a new scan never merges into the previous text, nor into
            // white space left in the field.
            if (!blank)
                finishCurrentText();
            startNewText();
            emit textStarted();
            QString fresh = edit.inserted.toString();
            const bool cut = cutToMaximum(fresh);
            takeUserText(fresh, int(fresh.size()), now, fresh.size() == 1, arrival, cut);
            return;
        }
    } else if (_textClosed) {
        if (insertsSpaceOnly) {
            // A second suffix key, or a stray one: it stays with the finished text.
            QString text = filtered;
            cutToMaximum(text);
            _controller->setText(text, std::min(caret, int(text.size())));
            _lastEditAt = now;
            ++_editCount;
            return;
        }
        // The operator edits the finished text: it is another text now, typed by hand.
        _textClosed = false;
        _otherEdits = true;
        ++_textGeneration;
        emit textStarted();
    }
    if (_settled) {
        // The rested text goes on: it is the latest scan again.
        _settled = false;
        emit textStarted();
    }

    QString text = filtered;
    const bool cut = cutToMaximum(text);
    if (text == current)
        return;
    takeUserText(text, std::min(caret, int(text.size())), now, insertion && edit.inserted.size() == 1, arrival, cut);
}

void ScannerInputField::takeUserText(const QString &text, int caret, qint64 now, bool singleKey, Arrival arrival,
                                     bool cut)
{
    recordEdit(now, singleKey);
    _controller->setText(text, caret);
    const bool awaitingSuffix = _incompleteTimer.isActive();
    // A text cut at the cap is no label: it is never taken as complete, and the next key begins a new one.
    _handleTextChange(text, cut ? Arrival::Typed : arrival);
    _textClosed = _textClosed || cut;
    // Once a scanner's text waits for its suffix, every key of it gives the scanner time
    // again, however its pause has changed the pace the text seems to have.
    if (awaitingSuffix && !_textClosed)
        _incompleteTimer.start();
    if (_textClosed || text.isEmpty()) {
        _settleTimer.stop();
        _loopWatch.stop();
    } else {
        _settleTimer.start();
        if (!_loopWatch.isActive())
            _loopWatch.start();
    }
}

void ScannerInputField::seeLoopRun(qint64 now)
{
    const qint64 gap = now - _loopSeenAt;
    if (_loopWatch.isActive() || _keyCount > 0) {
        if (gap > stallToleranceMs)
            _stalledSinceLastKey += gap - loopWatchMs;
    }
    _loopSeenAt = now;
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

void ScannerInputField::recordEdit(qint64 now, bool singleKey)
{
    ++_editCount;
    if (_keyCount == 0 && !_otherEdits) {
        _loopSeenAt = now;
        _stalledSinceLastKey = 0;
    }
    seeLoopRun(now);
    if (!singleKey) {
        _otherEdits = true;
    } else if (_keyCount++ == 0) {
        _firstKeyAt = now;
    } else {
        const qint64 stalled = std::min(_stalledSinceLastKey, now - _lastEditAt);
        _slowestKeyGap = std::max(_slowestKeyGap, now - _lastEditAt - stalled);
        _stalledInText += stalled;
    }
    _stalledSinceLastKey = 0;
    _lastEditAt = now;
}

bool ScannerInputField::keysCameFasterThan(int minimumKeys, int intervalMs) const
{
    // The mean interval, so one late key under load does not make a scan look typed by hand.
    return !_otherEdits && _keyCount >= minimumKeys &&
           _lastEditAt - _firstKeyAt - _stalledInText < qint64(intervalMs) * (_keyCount - 1);
}

bool ScannerInputField::typedByFastScanner() const
{
    return keysCameFasterThan(minimumFastScannerKeys, fastScannerKeyIntervalMs);
}

bool ScannerInputField::typedByScanner() const
{
    return typedByFastScanner() || keysCameFasterThan(minimumScannerKeys, slowScannerKeyIntervalMs);
}

bool ScannerInputField::endsAtQuietPeriod(const QString &text) const
{
    return typedByFastScanner() || (typedByScanner() && looksLikeCompleteLabel(text));
}

void ScannerInputField::typeText(const QString &keys)
{
    if (!_controller)
        return;
    for (const QChar key : keys)
        userEdit(_controller->text() + key);
}

void ScannerInputField::replaceText(const QString &text)
{
    startNewText();
    if (_controller)
        _controller->setText(text);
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
    _incompleteTimer.stop();
    _settleTimer.stop();
    _loopWatch.stop();
    _textClosed = true;
}

bool ScannerInputField::consumesKey(int key, bool isAutoRepeat)
{
    return !isAutoRepeat && LockKeys::isSwallowedKey(key);
}

void ScannerInputField::startNewText()
{
    _scanTimer.stop();
    _labelTimer.stop();
    _incompleteTimer.stop();
    _settleTimer.stop();
    _asciiBuffer.clear();
    setCollectingAscii(false);
    _textClosed = false;
    _settled = false;
    ++_textGeneration;
    _keyCount = 0;
    _slowestKeyGap = 0;
    _stalledInText = 0;
    _stalledSinceLastKey = 0;
    _loopWatch.stop();
    _otherEdits = false;
}

void ScannerInputField::finishCurrentText()
{
    if (_isCollectingAscii) {
        // The next scan has begun: this burst is over before its quiet period is.
        _scanTimer.stop();
        _processCompleteAsciiScan();
    }
    _textClosed = true;
}

void ScannerInputField::completeLabel(const QString &text)
{
    debugLine(QStringLiteral("Normaler Scan mit Semikolons erkannt"));
    _scanTimer.stop();
    _labelTimer.stop();
    _incompleteTimer.stop();
    setCollectingAscii(false);
    _textClosed = true;
    emit scanComplete(text);
}

void ScannerInputField::completeShortScan(const QString &text)
{
    debugLine(QStringLiteral("Scan mit zu wenigen Feldern beendet"));
    _labelTimer.stop();
    _incompleteTimer.stop();
    _textClosed = true;
    emit scanComplete(text);
}

void ScannerInputField::_completeScannerLabel()
{
    if (_textClosed || !_controller)
        return;
    const QString text = _controller->text();
    if (!endsAtQuietPeriod(text))
        return;
    if (looksLikeCompleteLabel(text))
        completeLabel(text);
    else if (!trimText(text).isEmpty())
        completeShortScan(text);
}

void ScannerInputField::_handleTextChange(const QString &text, Arrival arrival)
{
    debugLine(QStringLiteral("Text geändert: Länge ") + QString::number(text.size()));

    if (text.isEmpty()) {
        _scanTimer.stop();
        _labelTimer.stop();
        _incompleteTimer.stop();
        _asciiBuffer.clear();
        setCollectingAscii(false);
        return;
    }

    // Only the prefix is removed now; the rest is looked at with the next change.
    if (const std::optional<QString> unprefixed = WedgeDecoding::withoutTypedScannerPrefix(text)) {
        debugLine(QStringLiteral("Windows-Scanner Präfix erkannt, entferne..."));
        if (_controller)
            _controller->setText(*unprefixed);
        return;
    }

    if (WedgeDecoding::looksLikeAsciiCodes(text)) {
        debugLine(QStringLiteral("Sieht aus wie ASCII-Codes, sammle weiter..."));
        _asciiBuffer = text;
        setCollectingAscii(true);
        _labelTimer.stop();
        // The quiet period counts from the last change that still looks like a burst; a
        // scanner known to send a suffix ends its burst there instead.
        if (typedByScanner())
            awaitEnd(_scanTimer);
        else
            _scanTimer.start();
        return;
    }

    if (looksLikeCompleteLabel(text)) {
        _scanTimer.stop();
        setCollectingAscii(false);
        // A label is processed once, when it is complete: at the scanner's or the
        // operator's Enter or Tab, when it was pasted whole, or when a scanner without
        // a suffix has stopped typing. A label typed by hand waits for Enter or Process.
        if (arrival != Arrival::Typed) {
            if (arrival == Arrival::TypedSuffix)
                learnSuffix(text);
            completeLabel(text);
        } else if (typedByScanner()) {
            awaitEnd(_labelTimer);
        }
        return;
    }

    if (_isCollectingAscii) {
        // The scanner's suffix ends its burst: decoded at once, since nothing more belongs
        // to it. Typed by hand, the digits wait for their quiet period as they always did.
        if (arrival == Arrival::TypedSuffix && typedByScanner()) {
            learnSuffix(text);
            _textClosed = true;
            _scanTimer.stop();
            _incompleteTimer.stop();
            _processCompleteAsciiScan();
        }
        return;
    }
    if (arrival == Arrival::TypedSuffix && (typedByScanner() || typedAtOnce()) && !trimText(text).isEmpty()) {
        // A scanner's suffix ends its scan, however short: it gets a verdict, and the
        // next label never merges into it.
        learnSuffix(text);
        completeShortScan(text);
        return;
    }
    if (arrival == Arrival::Typed && typedByFastScanner())
        awaitEnd(_labelTimer);
}

void ScannerInputField::_refuseIncompleteScan()
{
    if (_textClosed || !_controller)
        return;
    // What came of a burst is its decoded text: that is what the operator scanned.
    QString text = _isCollectingAscii ? WedgeDecoding::decodeAsciiBurst(_asciiBuffer) : _controller->text();
    if (_isCollectingAscii)
        _controller->setText(text);
    _asciiBuffer.clear();
    setCollectingAscii(false);
    _scanTimer.stop();
    _labelTimer.stop();
    _settleTimer.stop();
    _textClosed = true;
    debugLine(QStringLiteral("Scan ohne Suffix abgebrochen: unvollständig"));
    emit scanIncomplete(text);
}

void ScannerInputField::_processCompleteAsciiScan()
{
    if (!_isCollectingAscii || _asciiBuffer.isEmpty())
        return;

    debugLine(QStringLiteral("Verarbeite kompletten ASCII-Scan: ") + QString::number(_asciiBuffer.size()) +
              QStringLiteral(" Zeichen"));

    const QString text = WedgeDecoding::decodeAsciiBurst(_asciiBuffer);

    // A program write: it does not come back through the text-change handling.
    if (_controller)
        _controller->setText(text);
    _asciiBuffer.clear();
    setCollectingAscii(false);
    _textClosed = true;
    _settleTimer.stop();

    if (looksLikeCompleteLabel(text)) {
        emit scanComplete(text);
        _refocusGeneration = _textGeneration;
        _refocusTimer.start();
    } else if (typedByScanner() && !trimText(text).isEmpty()) {
        // A scanner's burst that ends short (cut by a pause, or a short read) is a scan
        // too: it gets its red verdict instead of waiting in the field.
        completeShortScan(text);
    }
}
