#include "scan/scanner_screen_state.h"

#include "core/app_error.h"
#include "core/assign_changed.h"
#include "core/detach.h"
#include "platform/keyboard_layout.h"
#include "scan/layout_check.h"
#include "scan/scan_feed.h"
#include "scan/scan_gate.h"
#include "scan/scan_logging.h"
#include "scan/scan_outcomes.h"
#include "scan/scan_result.h"
#include "scan/scanner_setup.h"
#include "scan/text_trim.h"
#include "scanlog/local_timestamp.h"
#include "settings/settings_store.h"

#include <QStandardPaths>
#include <QUrl>

namespace {


QString localPath(const QVariant &folder)
{
    const QUrl url = folder.toUrl();
    return url.isLocalFile() ? url.toLocalFile() : folder.toString();
}

} // namespace

void ScannerScreenState::listenTo(ScanFeed *feed)
{
    if (!feed)
        return;
    connect(feed, &ScanFeed::scanArrived, this, [this](const QString &text, ScanOrigin origin, ScanFlaw flaw) {
        emit feedScanArrived();
        submitScan(text, origin, flaw);
    });
}

void ScannerScreenState::showStationParts(ShiftTally *shiftCounts, RecordStatus *record, QObject *soundOutput)
{
    _shiftCounts = shiftCounts;
    _record = record;
    _soundOutput = soundOutput;
}

void ScannerScreenState::setOperatorGate(OperatorGate *operators)
{
    if (_operators)
        disconnect(_operators, nullptr, this, nullptr);
    _operators = operators;
    if (_operators)
        connect(_operators, &OperatorGate::operatorChanged, this, &ScannerScreenState::followOperator);
    emit latchChanged();
}

void ScannerScreenState::setFailLatch(ScanGate *latch)
{
    if (_latch)
        disconnect(_latch, nullptr, this, nullptr);
    _latch = latch;
    if (_latch) {
        connect(_latch, &ScanGate::holdChanged, this, &ScannerScreenState::followHold);
        connect(_latch, &ScanGate::acknowledged, this, &ScannerScreenState::afterAcknowledgement);
        connect(_latch, &ScanGate::decided, this, &ScannerScreenState::afterDecision);
    }
    followHold();
    emit latchChanged();
}

void ScannerScreenState::setScannerSetup(ScannerSetup *setup)
{
    _setup = setup;
    _inputField.setSetup(setup);
}

ScannerScreenState::ScannerScreenState(SettingsStore &store, ScanOutcomes &outcomes, QObject *parent)
    : LocalizedScreenState(parent)
    , _store(store)
    , _clock(&StationClock::standard())
    , _outcomes(outcomes)
    , _layout(&KeyboardLayout::system())
{
    _inputField.setController(&_controller);
    connect(&_inputField, &ScannerInputField::scanComplete, this, [this] { detach(_processInput(), lcScan); });
    connect(&_inputField, &ScannerInputField::scanIncomplete, this,
            [this](const QString &text) { detach(processIncompleteScan(text), lcScan); });
    connect(&_inputField, &ScannerInputField::textStarted, this, &ScannerScreenState::showScanning);
    connect(&_inputField, &ScannerInputField::textStarted, &_outcomes, &ScanOutcomes::scanStarted);
    connect(&_inputField, &ScannerInputField::textSettled, this, &ScannerScreenState::showBeforeScanning);
    // Not awaited: until the store answers, no folder is chosen.
    detach(_loadSavedDirectory(), lcScan);
}

QCoro::Task<> ScannerScreenState::_scanQrCode()
{
    QPointer<ScannerScreenState> self(this);
    const std::optional<QVariant> code = co_await _qrScreen.open();
    if (!self || !code)
        co_return;
    // A program write: a code of digits is taken as it is, never decoded as a key burst.
    _inputField.replaceText(code->toString());
    co_await _submitScan(code->toString(), ScanOrigin::Camera, ScanFlaw::None);
}

void ScannerScreenState::submitScan(const QString &text, ScanOrigin origin, ScanFlaw flaw)
{
    detach(_submitScan(text, origin, flaw), lcScan);
}

void ScannerScreenState::setClock(StationClock &clock)
{
    _clock = &clock;
    _inputField.setClock(clock);
}

void ScannerScreenState::markVerdictEarlier()
{
    if (_phase != Phase::Done || _verdictIsEarlier)
        return;
    _verdictIsEarlier = true;
    emit statusChanged();
}

void ScannerScreenState::showScanning()
{
    ++_latestScan;
    // A held failure stays on the card, and so does an acknowledgement's confirmation: the
    // scan that begins is kept, not checked.
    if (_latch && (_latch->holding() || !_acknowledgedMessage.isEmpty()))
        return;
    if (_phase == Phase::Done || _phase == Phase::Idle)
        _beforeScanning = ShownStatus{_statusMessage, _statusLabel,  _statusTime, _repeatNotice,
                                      _fileContent,   _fileContentCut, _verdict,  _phase};
    else if (_phase != Phase::Scanning)
        _beforeScanning.reset();
    setPhase(Phase::Scanning, QString());
    // The previous unit's report is no more this unit's than its verdict.
    setFileContent(QString(), false);
}

void ScannerScreenState::showBeforeScanning()
{
    if (_phase != Phase::Scanning || !_beforeScanning)
        return;
    const ShownStatus shown = *std::exchange(_beforeScanning, std::nullopt);
    ++_latestScan;
    _statusMessage = shown.message;
    _statusLabel = shown.label;
    _statusTime = shown.time;
    _repeatNotice = shown.repeatNotice;
    _verdict = shown.verdict;
    _phase = shown.phase;
    _savingEntry = false;
    // Whatever it says is older than the text now in the field.
    _verdictIsEarlier = shown.phase == Phase::Done;
    emit statusChanged();
    setFileContent(shown.fileContent, shown.fileContentCut);
}

void ScannerScreenState::selectDirectory()
{
    detach(_selectDirectory(), lcScan);
}

QCoro::Task<> ScannerScreenState::_loadSavedDirectory()
{
    QPointer<ScannerScreenState> self(this);
    std::optional<QString> saved;
    try {
        saved = co_await _store.value(SettingsStore::csvDirectoryKey);
    } catch (...) {
        if (self) {
            // "No folder selected" would send the operator looking in the wrong place.
            _folderProblem = errorText(std::current_exception());
            emit selectedDirectoryChanged();
        }
        throw;
    }
    if (!self)
        co_return;
    _selectedDirectory = saved.value_or(QString());
    emit selectedDirectoryChanged();
}

QCoro::Task<> ScannerScreenState::_selectDirectory()
{
    QPointer<ScannerScreenState> self(this);
    // The dialog takes the keys: a scan made meanwhile is not checked.
    markVerdictEarlier();
    // The chosen folder, or the operator's documents: never the program's working folder.
    const QString startFolder = _selectedDirectory.isEmpty()
                                    ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                    : _selectedDirectory;
    const QVariant initialFolder = startFolder.isEmpty() ? QVariant() : QVariant(QUrl::fromLocalFile(startFolder));
    const std::optional<QVariant> chosen = co_await _folderDialog.open(initialFolder);
    if (!self || !chosen)
        co_return;
    const QString path = localPath(*chosen);
    // Stored before it is shown: a folder on screen is one the next start finds again.
    try {
        co_await _store.setValue(SettingsStore::csvDirectoryKey, path);
    } catch (...) {
        if (self) {
            _unkeptDirectory = path;
            _folderProblem = errorText(std::current_exception());
            emit selectedDirectoryChanged();
        }
        throw;
    }
    if (!self)
        co_return;
    _selectedDirectory = path;
    _unkeptDirectory.clear();
    _folderProblem.clear();
    emit selectedDirectoryChanged();
}

QCoro::Task<> ScannerScreenState::_processInput()
{
    const ScanOrigin origin = _inputField.pastedInto()           ? ScanOrigin::Paste
                              : _inputField.typedAtScannerPace() ? ScanOrigin::Wedge
                                                                 : ScanOrigin::Typed;
    co_await _submitScan(_controller.text(), origin, ScanFlaw::None);
}

QCoro::Task<> ScannerScreenState::processIncompleteScan(QString text)
{
    co_await _submitScan(std::move(text), ScanOrigin::Wedge, ScanFlaw::Incomplete);
}

QCoro::Task<> ScannerScreenState::_submitScan(QString text, ScanOrigin origin, ScanFlaw flaw)
{
    // A run may outlive its screen: every step after a wait checks that it is still there.
    QPointer<ScannerScreenState> self(this);
    // A newer scan may begin while this one waits: from then on this run only logs.
    const quint64 scan = ++_latestScan;
    // A serial scanner's line never was in the field: the operator's text there stays.
    const bool fromField = origin != ScanOrigin::Serial;
    // Escaped bytes are shown as they came, their white space too.
    const QString label = flaw == ScanFlaw::NotText ? text : trimText(text);
    if (flaw != ScanFlaw::None) {
        if (fromField)
            _inputField.closeText();
        const quint64 textGeneration = _inputField.textGeneration();
        // Neither checked nor kept: no unit stands behind a text cut off before its end. Nor is
        // a badge cut off a person: "OP:47" of "OP:4711" would sign in someone else.
        if (label.isEmpty() || (_latch && (_latch->holding() || _releasing || _latch->deciding())) ||
            (_operators && _operators->isBadge(label))) {
            if (fromField)
                clearAfterRun(textGeneration);
            co_return;
        }
        if (_selectedDirectory.isEmpty()) {
            _showError(texts().pleaseSelectFolder());
            co_return;
        }
        co_await check(label, scan, refusalOf(flaw), origin);
        if (self && fromField)
            clearAfterRun(textGeneration);
        co_return;
    }
    if (label.isEmpty()) {
        _showError(texts().pleaseEnterText());
        co_return;
    }
    if (_operators && _operators->isBadge(label)) {
        // A person, not a unit: neither checked, logged, counted nor recorded as an outcome.
        if (fromField)
            _inputField.closeText();
        const quint64 textGeneration = _inputField.textGeneration();
        _operators->takeBadge(label);
        // Its keys began a scan on the card: the card shows again what it showed before.
        showBeforeScanning();
        if (fromField)
            clearAfterRun(textGeneration);
        co_return;
    }
    if (_operators)
        _operators->noteActivity();
    // Only keys are read through the PC's layout.
    const bool typed = origin == ScanOrigin::Wedge || origin == ScanOrigin::Typed || origin == ScanOrigin::Paste;
    if (const auto diagnosis = typed ? LayoutCheck::diagnose(label, *_layout) : std::nullopt) {
        // A check of the station, not a unit: shown, never logged nor kept by a hold.
        _inputField.closeText();
        const quint64 textGeneration = _inputField.textGeneration();
        const QString suffix = _setup && _setup->suffixKnown() ? ScannerSetup::textOf(_setup->suffix()) : QString();
        setStatus(LayoutCheck::describe(*diagnosis, *_layout, suffix, texts()), Verdict::None, QString());
        clearAfterRun(textGeneration);
        co_return;
    }
    QString refusal;
    if (const auto meant = typed ? LayoutCheck::misreadLabel(label, *_layout) : std::nullopt)
        refusal = texts().layoutMismatch(_layout->name()) + QLatin1Char('\n') + texts().layoutWouldHaveRead(*meant);
    if (forTheGate(label)) {
        co_await passToLatch(label, fromField);
        co_return;
    }
    if (_operators && (!_operators->admitsScans() || !_awaitingOperator.isEmpty())) {
        keepForOperator(label, fromField);
        co_return;
    }
    if (_selectedDirectory.isEmpty()) {
        _showError(texts().pleaseSelectFolder());
        co_return;
    }
    // Keys typed from now on begin the next scan.
    if (fromField)
        _inputField.closeText();
    const quint64 textGeneration = _inputField.textGeneration();
    co_await check(label, scan, refusal, origin);
    if (self && fromField)
        clearAfterRun(textGeneration);
}

QString ScannerScreenState::refusalOf(ScanFlaw flaw) const
{
    switch (flaw) {
    case ScanFlaw::Incomplete:
        return texts().incompleteScan();
    case ScanFlaw::NotText:
        return texts().scanNotText();
    case ScanFlaw::TooLong:
        return texts().scanTooLong(ScannerInputField::maximumTextLength);
    case ScanFlaw::None:
        break;
    }
    return QString();
}

QString ScannerScreenState::labelRefusal(const QString &label) const
{
    const int expected = _setup ? _setup->labelFieldCount() : 0;
    if (expected <= 0)
        return QString();
    const int fields = int(label.count(QLatin1Char(';'))) + 1;
    return fields == expected ? QString() : texts().labelFieldCountMismatch(fields, expected);
}

QCoro::Task<> ScannerScreenState::check(QString label, quint64 scan, QString refusal, ScanOrigin origin,
                                         std::optional<LocalTimestamp> scannedAt)
{
    QPointer<ScannerScreenState> self(this);
    ++_runsUnderWay;
    setProcessing(true);
    setPhase(Phase::Checking, label);
    setFileContent(QString(), false);

    // Looked up beside the report (tasks start at once), so that the verdict is whole when it
    // is shown and heard.
    QCoro::Task<std::optional<LocalTimestamp>> earlierPass = _outcomes.earlierPassOf(label);
    // Kept out of the awaited expression: GCC 12 mishandles a temporary of a conditional there.
    if (refusal.isEmpty())
        refusal = labelRefusal(label);
    ReportLookup lookup;
    if (refusal.isEmpty())
        lookup = co_await lookUp(label, scan);
    else
        lookup.refusal = refusal;
    std::optional<LocalTimestamp> firstPass = co_await std::move(earlierPass);
    if (!self)
        co_return;
    ScanOutcome outcome = ScanOutcome::decide(label, lookup, texts(), _clock->wallTime());
    outcome.scannedAt = std::move(scannedAt);
    outcome.earlierPass = std::move(firstPass);
    outcome.origin = origin;
    if (_operators)
        outcome.operatorId = _operators->currentOperator();
    if (outcome.passed && outcome.earlierPass && _latch && _latch->repeatIsFailure()) {
        // The log's entry stays a success; the card, the cue, the latch and the record say why not.
        outcome.heldAsDuplicate = true;
        outcome.statusText = texts().duplicateLabel(
            outcome.earlierPass->toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    if (isLatest(scan))
        showOutcome(outcome);
    outcome = co_await _outcomes.add(std::move(outcome));
    if (!self)
        co_return;
    if (isLatest(scan))
        showStored(outcome);
    if (--_runsUnderWay == 0)
        setProcessing(false);
}

bool ScannerScreenState::forTheGate(const QString &label) const
{
    return _latch && (_latch->holding() || _releasing || _latch->deciding() || _latch->isAcknowledgementCode(label));
}

void ScannerScreenState::afterDecision()
{
    // The scans kept while the record was asked: held on, or checked in the order they came.
    if (_released.isEmpty() || _releasing)
        return;
    _releasing = true;
    detach(checkReleased(), lcScan);
}

QCoro::Task<> ScannerScreenState::passToLatch(QString label, bool fromField)
{
    QPointer<ScannerScreenState> self(this);
    if (fromField)
        _inputField.closeText();
    const quint64 textGeneration = _inputField.textGeneration();
    const KeptScan scan{label, _clock->wallTime()};
    bool isLabel = true;
    try {
        ScanResult::fromText(label);
    } catch (...) {
        isLabel = false;
    }
    if (_latch->isAcknowledgementCode(label)) {
        // Never a unit: with nothing held it is neither checked, logged, counted nor recorded.
        if (_latch->holding())
            co_await acknowledgeHold(ScanGate::codeReason, QStringLiteral("code"));
        else
            showGateNotice(texts().nothingToAcknowledge());
    } else if (!isLabel) {
        // A near miss of the code (Caps Lock, another line's code) or a short read: kept, it
        // would fail after the acknowledgement and hold the station again.
        showGateNotice(texts().notTheAcknowledgementCode());
    } else if (_latch->holding()) {
        _latch->keep(scan);
    } else {
        // After an acknowledgement, behind the scans it released.
        _released.append(scan);
        if (!_acknowledgedMessage.isEmpty()) {
            _acknowledgedMessage = acknowledgedText();
            emit gateChanged();
        }
    }
    if (self && fromField)
        clearAfterRun(textGeneration);
}

void ScannerScreenState::acknowledge(const QString &reason)
{
    detach(acknowledgeHold(reason, QStringLiteral("button")), lcScan);
}

QCoro::Task<> ScannerScreenState::acknowledgeHold(QString reason, QString how)
{
    QPointer<ScannerScreenState> self(this);
    if (!_latch || !_latch->holding())
        co_return;
    if (_holdShownAt >= 0 && _clock->now() - _holdShownAt < minimumHoldShownMs) {
        // The same code read twice, or a failure that took over a moment ago: nobody has looked yet.
        showGateNotice(texts().acknowledgementTooSoon());
        co_return;
    }
    try {
        // The end of the hold comes back through the gate's acknowledged signal.
        co_await _latch->acknowledge(reason, how);
    } catch (...) {
        // The hold stays; the card says why it could not end.
        if (self)
            _showError(texts().errorPrefix(errorText(std::current_exception())));
    }
}

void ScannerScreenState::followHold()
{
    if (!_latch || !_latch->holding()) {
        _holdShownAt = -1;
        return;
    }
    if (_holdShownAt < 0)
        _holdShownAt = _clock->now();
    // A hold read at start (or after the card showed something else): the failure as it was shown.
    if (_phase != Phase::Done || _statusLabel != _latch->heldLabel())
        showHeldFailure();
}

void ScannerScreenState::showHeldFailure()
{
    const std::optional<HeldFailure> held = _latch->heldFailure();
    if (!held)
        return;
    setStatus(held->foundInRecord ? texts().heldFailureFoundInRecord() : held->message, Verdict::Error, held->label,
              held->time.time());
    // Its entry was stored before the hold was.
    setSavingEntry(false);
    setFileContent(held->report, held->reportCut);
}

void ScannerScreenState::afterAcknowledgement(const GateAcknowledgement &acknowledgement)
{
    _released.append(acknowledgement.keptScans);
    _acknowledgedReason = acknowledgement.reason;
    _acknowledgedMessage = acknowledgedText();
    setPhase(Phase::Idle, QString());
    setFileContent(QString(), false);
    emit gateChanged();
    if (_releasing)
        return;
    _releasing = true;
    // The confirmation stands on its own first: the next failure, if any, takes over after it.
    StationClock::singleShot(*_clock, acknowledgedShownMs, this, [this] {
        _acknowledgedMessage.clear();
        emit gateChanged();
        detach(checkReleased(), lcScan);
    });
}

QCoro::Task<> ScannerScreenState::checkReleased()
{
    QPointer<ScannerScreenState> self(this);
    // Checked in the order they came: each unit gets its verdict. Should one of them fail, the
    // rest wait again for the next acknowledgement.
    while (!_released.isEmpty()) {
        const KeptScan next = _released.takeFirst();
        if (_latch && _latch->holding()) {
            _latch->keep(next);
            continue;
        }
        if (_operators && !_operators->admitsScans()) {
            _awaitingOperator.append(next);
            emit gateChanged();
            continue;
        }
        if (_selectedDirectory.isEmpty()) {
            _showError(texts().pleaseSelectFolder());
            continue;
        }
        co_await check(next.label, ++_latestScan, QString(), ScanOrigin::Wedge, next.scannedAt);
        if (!self)
            co_return;
    }
    _releasing = false;
    emit focusRequested();
}

void ScannerScreenState::keepForOperator(const QString &label, bool fromField)
{
    if (fromField)
        _inputField.closeText();
    const quint64 textGeneration = _inputField.textGeneration();
    bool isLabel = true;
    try {
        ScanResult::fromText(label);
    } catch (...) {
        isLabel = false;
    }
    // As during a hold: a text that is no label would only fail later, with nobody to see it.
    if (isLabel) {
        _awaitingOperator.append(KeptScan{label, _clock->wallTime()});
        emit gateChanged();
    }
    setStatus(texts().signInByBadge(), Verdict::None, QString());
    if (fromField)
        clearAfterRun(textGeneration);
}

void ScannerScreenState::followOperator()
{
    if (!_operators || !_operators->admitsScans() || _awaitingOperator.isEmpty())
        return;
    // Checked as the scans an acknowledgement released are: in order, each with when it was scanned.
    _released.append(std::exchange(_awaitingOperator, {}));
    emit gateChanged();
    if (_releasing)
        return;
    _releasing = true;
    detach(checkReleased(), lcScan);
}

QString ScannerScreenState::acknowledgedText() const
{
    return texts().acknowledgedConfirmation(_acknowledgedReason,
                                            _released.isEmpty() ? QString() : texts().scansWaiting(int(_released.size())));
}

void ScannerScreenState::showGateNotice(const QString &notice)
{
    _gateNotice = notice;
    const quint64 count = ++_gateNoticeCount;
    emit gateChanged();
    StationClock::singleShot(*_clock, gateNoticeMs, this, [this, count] {
        if (count != _gateNoticeCount)
            return;
        _gateNotice.clear();
        emit gateChanged();
    });
}

QCoro::Task<ReportLookup> ScannerScreenState::lookUp(QString label, quint64 scan)
{
    QPointer<ScannerScreenState> self(this);
    CsvService &csv = _csvService;
    const QString folder = _selectedDirectory;
    ReportLookup lookup;
    try {
        lookup.fields = ScanResult::fromText(label);
        const QStringList reports =
            co_await csv.findMatchingCsvFiles(folder, lookup.fields->serialNumber(), lookup.fields->orderNumber());
        if (!self || reports.isEmpty())
            co_return lookup;
        // Read, validated and searched off this thread; only its beginning is shown.
        lookup.reportPath = reports.first();
        // The verdict does not wait for the report's hash; the record row does (ScanOutcomes::add).
        lookup.report = co_await csv.checkReportBesideHash(lookup.reportPath, lookup.fields->serialNumber(),
                                                           lookup.fields->orderNumber(), label);
        if (self && isLatest(scan))
            setFileContent(lookup.report->shownContent, lookup.report->contentCut);
    } catch (...) {
        lookup.failure = errorText(std::current_exception());
    }
    co_return lookup;
}

void ScannerScreenState::showOutcome(const ScanOutcome &outcome)
{
    setStatus(outcome.statusText, outcome.passed && !outcome.heldAsDuplicate ? Verdict::Success : Verdict::Error,
              outcome.label, outcome.time.time());
    if (outcome.earlierPass) {
        _repeatNotice =
            texts().alreadyCheckedAt(outcome.earlierPass->toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        emit statusChanged();
    }
}

void ScannerScreenState::showStored(const ScanOutcome &outcome)
{
    if (!outcome.storeError.isEmpty()) {
        // Shown as it stands: a verdict the log does not hold is no pass.
        _showError(texts().errorPrefix(outcome.storeError), outcome.label);
        setSavingEntry(false);
        return;
    }
    setSavingEntry(false);
}

void ScannerScreenState::clearAfterRun(quint64 textGeneration)
{
    StationClock::singleShot(*_clock, clearDelayMs, this, [this, textGeneration] {
        // Only the text this run processed: a scan begun since, even an identical one, stays.
        if (_inputField.textGeneration() == textGeneration)
            _controller.clear();
        emit focusRequested();
    });
}

void ScannerScreenState::_showSuccess(const QString &message, const QString &label)
{
    setStatus(message, Verdict::Success, label);
}

void ScannerScreenState::_showError(const QString &message, const QString &label)
{
    setStatus(message, Verdict::Error, label);
}

void ScannerScreenState::setProcessing(bool processing)
{
    if (_isProcessing == processing)
        return;
    _isProcessing = processing;
    _inputField.setEnabled(!processing);
    emit isProcessingChanged();
}

void ScannerScreenState::setFileContent(const QString &content, bool cut)
{
    if (_fileContent == content && _fileContentCut == cut)
        return;
    _fileContent = content;
    _fileContentCut = cut;
    emit fileContentChanged();
}

void ScannerScreenState::setStatus(const QString &message, Verdict verdict, const QString &label, const QTime &time)
{
    _statusMessage = message;
    _verdict = verdict;
    _phase = Phase::Done;
    _verdictIsEarlier = false;
    // A verdict on a label is a run's, and its entry is stored next: marked from its first frame.
    _savingEntry = !label.isEmpty();
    _statusLabel = label;
    _statusTime = time.toString(QStringLiteral("HH:mm:ss"));
    _repeatNotice.clear();
    emit statusChanged();
}

void ScannerScreenState::setSavingEntry(bool saving)
{
    if (assignChanged(_savingEntry, saving))
        emit statusChanged();
}

void ScannerScreenState::setPhase(Phase phase, const QString &label)
{
    _savingEntry = false;
    _statusMessage.clear();
    _verdict = Verdict::None;
    _phase = phase;
    _verdictIsEarlier = false;
    _statusLabel = label;
    _statusTime.clear();
    _repeatNotice.clear();
    emit statusChanged();
}
