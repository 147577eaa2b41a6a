#pragma once

#include "core/detach.h"
#include "l10n/localized_screen_state.h"
#include "platform/dialog_channel.h"
#include "scan/csv_service.h"
#include "scan/operator_gate.h"
#include "scan/record_status.h"
#include "scan/scan_gate.h"
#include "scan/scan_logging.h"
#include "scan/scan_outcome.h"
#include "scan/scanner_input_field.h"
#include "scan/shift_tally.h"
#include "scan/text_controller.h"

#include <QColor>
#include <QCoroTask>
#include <QDir>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class KeyboardLayout;
class ScanFeed;
class ScanGate;
class ScanOutcomes;
class ScannerSetup;
class SettingsStore;

// The home screen's state: the report folder, the input text, and the outcome of
// the latest processing run. ScannerScreen.qml draws it.
class ScannerScreenState : public LocalizedScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the Station for its page")
    Q_PROPERTY(TextController *controller READ controller CONSTANT)
    Q_PROPERTY(ScannerInputField *inputField READ inputField CONSTANT)
    Q_PROPERTY(DialogChannel *folderDialog READ folderDialog CONSTANT)
    Q_PROPERTY(DialogChannel *qrScreen READ qrScreen CONSTANT)
    Q_PROPERTY(QString selectedDirectory READ selectedDirectory NOTIFY selectedDirectoryChanged)
    // The folder as the operator knows it: in the platform's form (backslashes on Windows).
    Q_PROPERTY(QString shownDirectory READ shownDirectory NOTIFY selectedDirectoryChanged)
    // Why the saved folder could not be read (the store failed), in place of "no folder".
    Q_PROPERTY(QString folderProblem READ folderProblem NOTIFY selectedDirectoryChanged)
    // The folder last chosen that could not be saved (folderProblem says why): the one before
    // stays in use. Empty once a choice is saved.
    Q_PROPERTY(QString unkeptDirectory READ unkeptDirectory NOTIFY selectedDirectoryChanged)
    Q_PROPERTY(bool isProcessing READ isProcessing NOTIFY isProcessingChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusChanged)
    // The label the status speaks of (the one being checked while processing) and the time
    // of its verdict; both stay after the input is cleared.
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY statusChanged)
    Q_PROPERTY(QString statusTime READ statusTime NOTIFY statusChanged)
    // Set when the label already passed before: when it first did.
    Q_PROPERTY(QString repeatNotice READ repeatNotice NOTIFY statusChanged)
    Q_PROPERTY(Verdict verdict READ verdict NOTIFY statusChanged)
    Q_PROPERTY(Phase phase READ phase NOTIFY statusChanged)
    // The verdict on screen belongs to a scan made before the operator left the screen.
    Q_PROPERTY(bool verdictIsEarlier READ verdictIsEarlier NOTIFY statusChanged)
    // The verdict's log entry is on its way to the disk: until it is there, the card says so.
    Q_PROPERTY(bool savingEntry READ savingEntry NOTIFY statusChanged)
    // The gate a scan passes before its check (the plant's fail latch); none in tests that do
    // not use one.
    Q_PROPERTY(ScanGate *latch READ latch NOTIFY latchChanged)
    // Who answers for the scans; none in tests that do not use one.
    Q_PROPERTY(OperatorGate *operators READ operators NOTIFY latchChanged)
    // Scans kept because nobody is signed in while the plant needs someone.
    Q_PROPERTY(int awaitingOperatorCount READ awaitingOperatorCount NOTIFY gateChanged)
    // A word from the gate for a moment: the acknowledgement code with nothing held, a text
    // during a hold that is no label, a second read too soon. Empty when there is none.
    Q_PROPERTY(QString gateNotice READ gateNotice NOTIFY gateChanged)
    // While an acknowledgement is confirmed on the card (before the next unit is checked):
    // "Acknowledged: relabelled — 2 scans waiting". Empty otherwise.
    Q_PROPERTY(QString acknowledgedMessage READ acknowledgedMessage NOTIFY gateChanged)
    // The shift's counts for the strip; none in tests that do not show them.
    Q_PROPERTY(ShiftTally *shiftCounts READ shiftCounts CONSTANT)
    // Whether the station can sound (an AudioOutputWatch); none in tests that do not show it.
    Q_PROPERTY(QObject *soundOutput READ soundOutput CONSTANT)
    // The station's traceability record: what is not yet sent, what failed.
    Q_PROPERTY(RecordStatus *record READ record CONSTANT)
    Q_PROPERTY(QString fileContent READ fileContent NOTIFY fileContentChanged)
    Q_PROPERTY(bool fileContentCut READ fileContentCut NOTIFY fileContentChanged)

public:
    // What the status line says of the latest run; the view gives it its colour.
    enum class Verdict { None, Success, Error };
    Q_ENUM(Verdict)
    // Where the latest scan is: nothing yet, its keys arriving, its report being checked,
    // or its verdict (or an early stop's message) shown. Only the latest scan is shown.
    enum class Phase { Idle, Scanning, Checking, Done };
    Q_ENUM(Phase)

    static constexpr int clearDelayMs = 500;
    // A held failure is on the card this long before an acknowledgement counts for it: a code
    // read twice never releases a failure nobody saw.
    static constexpr int minimumHoldShownMs = 1000;
    // How long an acknowledgement is confirmed on the card before the kept scans are checked.
    static constexpr int acknowledgedShownMs = 1500;
    // How long a gate notice stays.
    static constexpr int gateNoticeMs = 2500;

    // The station's store, and its outcomes (and with them its scan log).
    ScannerScreenState(SettingsStore &store, ScanOutcomes &outcomes, QObject *parent = nullptr);

    TextController *controller() { return &_controller; }
    ScannerInputField *inputField() { return &_inputField; }
    DialogChannel *folderDialog() { return &_folderDialog; }
    DialogChannel *qrScreen() { return &_qrScreen; }
    const QString &selectedDirectory() const { return _selectedDirectory; }
    QString shownDirectory() const { return QDir::toNativeSeparators(_selectedDirectory); }
    const QString &folderProblem() const { return _folderProblem; }
    QString unkeptDirectory() const { return QDir::toNativeSeparators(_unkeptDirectory); }
    bool isProcessing() const { return _isProcessing; }
    const QString &statusMessage() const { return _statusMessage; }
    const QString &statusLabel() const { return _statusLabel; }
    const QString &statusTime() const { return _statusTime; }
    const QString &repeatNotice() const { return _repeatNotice; }
    Verdict verdict() const { return _verdict; }
    Phase phase() const { return _phase; }
    bool verdictIsEarlier() const { return _verdictIsEarlier; }
    bool savingEntry() const { return _savingEntry; }
    ScanGate *latch() const { return _latch; }
    OperatorGate *operators() const { return _operators; }
    int awaitingOperatorCount() const { return int(_awaitingOperator.size()); }
    const QString &gateNotice() const { return _gateNotice; }
    const QString &acknowledgedMessage() const { return _acknowledgedMessage; }
    ShiftTally *shiftCounts() const { return _shiftCounts; }
    RecordStatus *record() const { return _record; }
    QObject *soundOutput() const { return _soundOutput; }
    // Scans then go through the gate: held while a failure waits for its acknowledgement.
    void setFailLatch(ScanGate *latch);
    // Badges then sign operators in and out, and scans wait while the plant needs someone
    // signed in and nobody is.
    void setOperatorGate(OperatorGate *operators);
    // How the station's scanner ends a scan and how many fields its labels have; without one,
    // no suffix is known and a label has at least five fields.
    void setScannerSetup(ScannerSetup *setup);
    // What the screen shows of the running station beside its verdicts: the shift's counts,
    // the record's state and whether it can sound (an AudioOutputWatch). Set once, before
    // the view reads them; none of them in tests that do not show them.
    void showStationParts(ShiftTally *shiftCounts, RecordStatus *record, QObject *soundOutput);
    const QString &fileContent() const { return _fileContent; }
    // The report goes on beyond what fileContent shows.
    bool fileContentCut() const { return _fileContentCut; }

    // The one way in for every scan: the field's (typed or pasted), the camera's, a serial
    // scanner's line. A flawed scan gets its red verdict with the reason. Not awaited: the
    // verdict comes to the card and to ScanOutcomes. Only the field's scans touch its text.
    void submitScan(const QString &text, ScanOrigin origin, ScanFlaw flaw = ScanFlaw::None);
    // The PC's keyboard layout, which a wedge scanner's keys are read through; the system's
    // unless a test sets one.
    void setKeyboardLayout(const KeyboardLayout &layout) { _layout = &layout; }
    // Takes the scans a source outside the field announces (a serial scanner).
    void listenTo(ScanFeed *feed);

    // What the view's buttons call; none of them is awaited by the view.
    Q_INVOKABLE void selectDirectory();
    Q_INVOKABLE void processInput() { detach(_processInput(), lcScan); }
    Q_INVOKABLE void scanQrCode() { detach(_scanQrCode(), lcScan); }
    // The screen is left (another screen, a dialog): the verdict shown is an earlier one
    // when the operator looks again.
    Q_INVOKABLE void markVerdictEarlier();
    // Ends the latch's hold with the reason the operator picked; the kept scans are checked next.
    Q_INVOKABLE void acknowledge(const QString &reason);

    // The clock of the input field and of the clear after a run; tests drive it by hand.
    void setClock(StationClock &clock);

signals:
    void selectedDirectoryChanged();
    void isProcessingChanged();
    void statusChanged();
    void fileContentChanged();
    void latchChanged();
    void gateChanged();
    // The view moves the keyboard focus back into the input.
    void focusRequested();
    // A scan came from outside the field: the window brings the scanner screen back where a
    // wedge scan would (the log viewer, the camera); elsewhere it is checked behind the screen.
    void feedScanArrived();

private:
    // Tests and benchmarks reach the private steps.
    friend struct TestAccess;
    QCoro::Task<> _loadSavedDirectory();
    QCoro::Task<> _selectDirectory();
    QCoro::Task<> _processInput();
    QCoro::Task<> _submitScan(QString text, ScanOrigin origin, ScanFlaw flaw);
    // A scanner's text whose suffix never came: a red verdict, logged like any other.
    QCoro::Task<> processIncompleteScan(QString text);
    // One label from the lookup to its stored outcome. A label refused before any report is
    // looked for carries the reason the card gives; a kept scan brings when it was scanned.
    QCoro::Task<> check(QString label, quint64 scan, QString refusal = QString(),
                        ScanOrigin origin = ScanOrigin::Wedge, std::optional<LocalTimestamp> scannedAt = {});
    // What the card says of a flawed scan.
    QString refusalOf(ScanFlaw flaw) const;
    // Whether a scan goes to the gate rather than to its check: during a hold, while an
    // acknowledgement is confirmed or its kept scans are checked, and for the acknowledgement code.
    bool forTheGate(const QString &label) const;
    // A scan for the gate: the acknowledgement code ends a hold, a text that is no label is
    // turned away, a label is kept.
    QCoro::Task<> passToLatch(QString label, bool fromField);
    QCoro::Task<> acknowledgeHold(QString reason, QString how);
    // A hold began or ended; after a restart the held failure comes back onto the card.
    void followHold();
    void showHeldFailure();
    // The hold has ended (here or on the administrator's page): confirmed on the card, then its
    // kept scans are checked.
    void afterAcknowledgement(const GateAcknowledgement &acknowledgement);
    void afterDecision();
    QCoro::Task<> checkReleased();
    void showGateNotice(const QString &notice);
    // A scan while nobody is signed in and someone must be: kept, and the card asks for a badge.
    void keepForOperator(const QString &label, bool fromField);
    // Someone signed in: the scans kept for an operator are checked, in order.
    void followOperator();
    // "Acknowledged: <reason> — <n> scans waiting".
    QString acknowledgedText() const;
    // Finds and checks the label's report; shows the report while its scan is the latest.
    QCoro::Task<ReportLookup> lookUp(QString label, quint64 scan);
    // Why the label cannot be this station's, before any report is looked for; empty when it can.
    QString labelRefusal(const QString &label) const;
    // The verdict on the card, marked as saving until the log has it.
    void showOutcome(const ScanOutcome &outcome);
    // The log has the outcome, or could not take it.
    void showStored(const ScanOutcome &outcome);
    // Opens the camera screen; a code it returns replaces the input and is processed.
    QCoro::Task<> _scanQrCode();
    void _showSuccess(const QString &message, const QString &label = QString());
    void _showError(const QString &message, const QString &label = QString());
    void setProcessing(bool processing);
    void setFileContent(const QString &content, bool cut);
    void setStatus(const QString &message, Verdict verdict, const QString &label, const QTime &time = QTime::currentTime());
    void setPhase(Phase phase, const QString &label);
    // The first key of a new scan: nothing older may be read as its verdict.
    void showScanning();
    // The text typed by hand rests without being a scan: the card shows again what it showed,
    // as an earlier scan.
    void showBeforeScanning();
    void setSavingEntry(bool saving);
    bool isLatest(quint64 scan) const { return scan == _latestScan; }
    // Clears the processed text after a moment, unless a new scan has begun.
    void clearAfterRun(quint64 textGeneration);

    SettingsStore &_store;
    StationClock *_clock;
    TextController _controller;
    // The input field's state: its complete scans start processing here.
    ScannerInputField _inputField;
    CsvService _csvService;
    ScanOutcomes &_outcomes;
    ScanGate *_latch = nullptr;
    OperatorGate *_operators = nullptr;
    // The scans made while nobody was signed in, in order.
    QList<KeptScan> _awaitingOperator;
    ScannerSetup *_setup = nullptr;
    // When the held failure came onto the card, on the station's clock; -1 while none is held.
    qint64 _holdShownAt = -1;
    QString _gateNotice;
    quint64 _gateNoticeCount = 0;
    QString _acknowledgedMessage;
    QString _acknowledgedReason;
    // From an acknowledgement until its kept scans are checked: the scans still to check, in
    // order; scans made meanwhile join them.
    bool _releasing = false;
    QList<KeptScan> _released;
    const KeyboardLayout *_layout;
    QPointer<ShiftTally> _shiftCounts;
    QPointer<RecordStatus> _record;
    QPointer<QObject> _soundOutput;
    DialogChannel _folderDialog;
    DialogChannel _qrScreen;
    QString _selectedDirectory;
    QString _folderProblem;
    QString _unkeptDirectory;
    bool _isProcessing = false;
    // Runs may overlap; the screen is processing until the last of them has closed.
    int _runsUnderWay = 0;
    QString _statusMessage;
    QString _statusLabel;
    QString _statusTime;
    QString _repeatNotice;
    QString _fileContent;
    bool _fileContentCut = false;
    Verdict _verdict = Verdict::None;
    Phase _phase = Phase::Idle;
    bool _verdictIsEarlier = false;
    bool _savingEntry = false;
    // Counts scans (a new text, a run): a run changes the screen only while its scan is the latest.
    quint64 _latestScan = 0;
    // What the card showed when the first key of the current text came.
    struct ShownStatus
    {
        QString message;
        QString label;
        QString time;
        QString repeatNotice;
        QString fileContent;
        bool fileContentCut = false;
        Verdict verdict = Verdict::None;
        Phase phase = Phase::Idle;
    };
    std::optional<ShownStatus> _beforeScanning;
};
