#pragma once

#include "admin/admin_logging.h"
#include "admin/settings_audit_trail.h"
#include "admin/stored_value_problems.h"
#include "admin/operators_section.h"
#include "admin/scanner_section.h"
#include "admin/serial_scanner_section.h"
#include "core/detach.h"
#include "scanlog/log_service.h"
#include "l10n/localized_screen_state.h"
#include "platform/dialog_channel.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class AudioOutputWatch;
class FailLatch;
class PinAttempts;
class SettingsStore;
class ShiftCounts;
class SignalOutputs;
class SoundCues;

// The plant administrator's page: closed until the administrator's PIN is entered, then the
// settings of the fail latch, the sounds and the shifts, and the PIN itself. Saving stores
// every setting and the running parts take them at once. AdminScreen.qml draws it.
class AdminScreenState : public LocalizedScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the Station for its page")
    Q_PROPERTY(PinState pinState READ pinState NOTIFY pinStateChanged)
    Q_PROPERTY(bool unlocked READ unlocked NOTIFY pinStateChanged)
    // A PIN is being checked or something is being stored: the view takes no new request.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // How the scanner ends a scan, and the plant's labels.
    Q_PROPERTY(ScannerSection *scanner READ scanner CONSTANT)
    Q_PROPERTY(SerialScannerSection *serialScanner READ serialScanner CONSTANT)
    // How operators sign in.
    Q_PROPERTY(OperatorsSection *operators READ operators CONSTANT)
    Q_PROPERTY(bool lockedOut READ lockedOut NOTIFY pinMessageChanged)
    // Why the page is still closed (a wrong PIN, the lockout); empty when nothing is to say.
    Q_PROPERTY(QString pinMessage READ pinMessage NOTIFY pinMessageChanged)
    // Without a readable PIN: how the administrator sets one.
    Q_PROPERTY(QString howToSetPin READ howToSetPin NOTIFY l10nChanged)

    // The settings as the page shows and edits them; stored only by save().
    Q_PROPERTY(bool latchEnabled READ latchEnabled WRITE setLatchEnabled NOTIFY settingsChanged)
    Q_PROPERTY(bool repeatIsFailure READ repeatIsFailure WRITE setRepeatIsFailure NOTIFY settingsChanged)
    Q_PROPERTY(QString acknowledgementCode READ acknowledgementCode WRITE setAcknowledgementCode NOTIFY settingsChanged)
    // The code the running latch has: what was stored, after decoding.
    Q_PROPERTY(QString storedAcknowledgementCode READ storedAcknowledgementCode NOTIFY settingsChanged)
    // One reason a line.
    Q_PROPERTY(QString reasons READ reasons WRITE setReasons NOTIFY settingsChanged)
    Q_PROPERTY(bool soundEnabled READ soundEnabled WRITE setSoundEnabled NOTIFY settingsChanged)
    Q_PROPERTY(int soundVolume READ soundVolume WRITE setSoundVolume NOTIFY settingsChanged)
    // The station has no audio output: whatever the settings say, nothing is heard.
    Q_PROPERTY(bool soundDeviceMissing READ soundDeviceMissing NOTIFY soundDeviceChanged)
    Q_PROPERTY(QString shiftStarts READ shiftStarts WRITE setShiftStarts NOTIFY settingsChanged)
    // Why a value cannot be saved as it is; empty when it can.
    Q_PROPERTY(QString reasonsProblem READ reasonsProblem NOTIFY problemsChanged)
    Q_PROPERTY(QString shiftStartsProblem READ shiftStartsProblem NOTIFY problemsChanged)
    Q_PROPERTY(QString newPinProblem READ newPinProblem NOTIFY problemsChanged)
    // Each stored value the station does not use as it stands, one line each, in the current
    // language: read when the page opens and after every save.
    Q_PROPERTY(QStringList storedValueProblems READ storedValueProblems NOTIFY storedValueProblemsChanged)
    // Answered with true to reset the shift's counts.
    Q_PROPERTY(DialogChannel *resetDialog READ resetDialog CONSTANT)
    // Opened with the held label when the latch is switched off during a hold: answered with
    // true to release the line, recorded as the administrator's acknowledgement.
    Q_PROPERTY(DialogChannel *releaseDialog READ releaseDialog CONSTANT)

    // -- Outputs section: the stack light and line stop --
    // The station's outputs; none in tests that do not use them.
    Q_MOC_INCLUDE("signal/signal_outputs.h")
    Q_PROPERTY(SignalOutputs *outputs READ outputs CONSTANT)
    // The device, "host:port/unit"; empty for none.
    Q_PROPERTY(QString signalOutput READ signalOutput WRITE setSignalOutput NOTIFY settingsChanged)
    Q_PROPERTY(QString signalOutputProblem READ signalOutputProblem NOTIFY problemsChanged)
    // -- end of the outputs section --

public:
    // Whether a PIN is stored: until one is, the page cannot be opened.
    enum class PinState { Reading, Missing, Unreadable, Set };
    Q_ENUM(PinState)

    // The parts of the running station the page sets; those left out the page does without.
    struct Parts
    {
        FailLatch *latch = nullptr;
        SoundCues *sound = nullptr;
        ShiftCounts *counts = nullptr;
        PinAttempts *attempts = nullptr;
        AudioOutputWatch *audio = nullptr;
        ScannerSetup *scanner = nullptr;
        SignalOutputs *outputs = nullptr;
        // None where the station reaches no serial ports.
        SerialScannerLink *serialScanner = nullptr;
        // Where every save's changes are kept; none: they are not.
        SettingsAuditLog *audit = nullptr;
        // Who saves; "administrator" unless set.
        SettingsAuditTrail::ChangedBy changedBy = {};
        OperatorSession *operators = nullptr;
    };
    AdminScreenState(SettingsStore &store, const Parts &parts, QObject *parent = nullptr);
    ~AdminScreenState() override;

    PinState pinState() const { return _pinState; }
    bool unlocked() const { return _unlocked; }
    bool busy() const { return _busy; }
    ScannerSection *scanner() { return &_scannerSection; }
    SerialScannerSection *serialScanner() { return &_serialScannerSection; }
    OperatorsSection *operators() { return &_operatorsSection; }
    bool lockedOut() const;
    const QString &pinMessage() const { return _pinMessage; }
    QString howToSetPin() const;

    bool latchEnabled() const { return _latchEnabled; }
    bool repeatIsFailure() const { return _repeatIsFailure; }
    void setRepeatIsFailure(bool failure);
    void setLatchEnabled(bool enabled);
    const QString &acknowledgementCode() const { return _acknowledgementCode; }
    void setAcknowledgementCode(const QString &code);
    QString storedAcknowledgementCode() const;
    const QString &reasons() const { return _reasons; }
    void setReasons(const QString &reasons);
    bool soundEnabled() const { return _soundEnabled; }
    void setSoundEnabled(bool enabled);
    int soundVolume() const { return _soundVolume; }
    void setSoundVolume(int percent);
    bool soundDeviceMissing() const;
    const QString &shiftStarts() const { return _shiftStarts; }
    void setShiftStarts(const QString &starts);
    const QString &reasonsProblem() const { return _reasonsProblem; }
    const QString &shiftStartsProblem() const { return _shiftStartsProblem; }
    const QString &newPinProblem() const { return _newPinProblem; }
    DialogChannel *resetDialog() { return &_resetDialog; }
    QStringList storedValueProblems() const;
    DialogChannel *releaseDialog() { return &_releaseDialog; }

    // What the view's buttons call; none of them is awaited by the view.
    Q_INVOKABLE void enterPin(const QString &pin) { detach(_enterPin(pin), lcAdmin); }
    Q_INVOKABLE void save() { detach(_save(), lcAdmin); }
    Q_INVOKABLE void resetShiftCounts() { detach(_resetShiftCounts(), lcAdmin); }
    Q_INVOKABLE void changePin(const QString &pin, const QString &repeated) { detach(_changePin(pin, repeated), lcAdmin); }

    // -- Outputs section --
    SignalOutputs *outputs() const { return _parts.outputs; }
    const QString &signalOutput() const { return _signalOutput; }
    void setSignalOutput(const QString &device);
    const QString &signalOutputProblem() const { return _signalOutputProblem; }
    // Lights the lamps one by one, while the page is open.
    Q_INVOKABLE void testOutputs();
    // -- end of the outputs section --

signals:
    void pinStateChanged();
    void busyChanged();
    void pinMessageChanged();
    void settingsChanged();
    void problemsChanged();
    void storedValueProblemsChanged();
    void soundDeviceChanged();
    // The new PIN is stored: the view empties its two fields.
    void newPinStored();
    // A transient notice for the administrator, already in the current language.
    void snackRequested(const QString &text);

private:
    QCoro::Task<> _readPinState();
    QCoro::Task<> _enterPin(QString pin);
    QCoro::Task<> _save();
    QCoro::Task<> _resetShiftCounts();
    QCoro::Task<> _changePin(QString pin, QString repeated);
    // Whether the stored text is a PIN the page can be opened with.
    void showStoredPin(const std::optional<QString> &stored);
    // Judges the stored values the running parts read.
    QCoro::Task<> readStoredValueProblems();
    // The running parts take what the store now holds.
    QCoro::Task<> reloadParts();
    // The fields show what the running parts use.
    void showRunningSettings();
    void setPinState(PinState state);
    void setBusy(bool busy);
    void setPinMessage(const QString &message);
    void showLockout();
    void setProblems(const QString &reasons, const QString &shiftStarts, const QString &newPin);
    // Keeps the changes between the two readings in the audit trail; yields why it could not.
    // Writes through `write` in one job of the store and records in the audit trail what that
    // changed; yields why either failed, or nothing.
    QCoro::Task<QString> writeAudited(std::function<void(SettingsAccess &)> write);
    // Outputs section: whether the device can be saved as it is; says why not.
    bool checkSignalOutput();

    SettingsStore &_store;
    Parts _parts;
    ScannerSection _scannerSection;
    SerialScannerSection _serialScannerSection;
    OperatorsSection _operatorsSection;
    // The scan log, for the fields of the latest passes.
    LogService _scanLog;
    // Only when the application gave none: then the count lives as long as the page.
    std::unique_ptr<PinAttempts> _ownAttempts;
    PinState _pinState = PinState::Reading;
    bool _unlocked = false;
    bool _busy = false;
    QString _pinMessage;
    bool _latchEnabled = false;
    bool _repeatIsFailure = false;
    QString _acknowledgementCode;
    QString _reasons;
    bool _soundEnabled = true;
    int _soundVolume = 0;
    QString _shiftStarts;
    QString _reasonsProblem;
    QString _shiftStartsProblem;
    QString _newPinProblem;
    DialogChannel _resetDialog;
    QList<StoredValueProblems::Problem> _storedValueProblems;
    DialogChannel _releaseDialog;
    // The lockout's message is counting down.
    bool _countingDown = false;
    // Outputs section.
    QString _signalOutput;
    QString _signalOutputProblem;
};
