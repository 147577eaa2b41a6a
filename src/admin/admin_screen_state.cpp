#include "admin/admin_screen_state.h"

#include "admin/admin_logging.h"
#include "admin/pin_attempts.h"
#include "core/app_error.h"
#include "core/assign_changed.h"
#include "core/detach.h"
#include "gate/fail_latch.h"
#include "operators/operator_session.h"
#include "scan/wedge_decoding.h"
#include "settings/admin_pin.h"
#include "settings/settings_store.h"
#include "shift/shift_counts.h"
#include "signal/signal_outputs.h"
#include "sound/audio_output_watch.h"
#include "sound/sound_cues.h"

#include <QCoroFuture>
#include <QDir>
#include <QPointer>
#include <QtConcurrent>

#include <utility>

namespace {


QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The lines that hold a reason, without the spaces around them: what the latch offers.
QStringList reasonLines(const QString &text)
{
    // " Jam \n\nDoor" gives "Jam" and "Door"; text with nothing but blanks gives an empty list,
    // which _save() refuses.
    QStringList reasons;
    for (const QString &line : text.split(u'\n'))
        if (!line.trimmed().isEmpty())
            reasons.append(line.trimmed());
    return reasons;
}

} // namespace

AdminScreenState::AdminScreenState(SettingsStore &store, const Parts &parts, QObject *parent)
    : LocalizedScreenState(parent)
    , _store(store)
    , _parts(parts)
    , _scanLog(store)
{
    _scannerSection.setSetup(_parts.scanner);
    _serialScannerSection.setLink(_parts.serialScanner);
    _serialScannerSection.setTexts(&texts());
    connect(this, &LocalizedScreenState::l10nChanged, this, [this] { _serialScannerSection.setTexts(&texts()); });
    _operatorsSection.setSession(_parts.operators);
    _operatorsSection.setTexts(&texts());
    connect(this, &LocalizedScreenState::l10nChanged, this, [this] { _operatorsSection.setTexts(&texts()); });
    if (_parts.audio)
        connect(_parts.audio, &AudioOutputWatch::availableChanged, this, &AdminScreenState::soundDeviceChanged);
    if (!_parts.attempts) {
        _ownAttempts = std::make_unique<PinAttempts>();
        _parts.attempts = _ownAttempts.get();
    }
    connect(_parts.attempts, &PinAttempts::lockedOutChanged, this, [this] {
        if (lockedOut())
            showLockout();
        else
            setPinMessage(QString());
    });
    connect(this, &LocalizedScreenState::l10nChanged, this, &AdminScreenState::storedValueProblemsChanged);
    if (lockedOut())
        showLockout();
    // Not awaited: the page shows the PIN prompt while the store answers.
    detach(_readPinState(), lcAdmin);
}

// Defined here because destroying the unique_ptr needs the full PinAttempts type, which the header
// only declares.
AdminScreenState::~AdminScreenState() = default;

bool AdminScreenState::lockedOut() const
{
    return _parts.attempts->lockedOut();
}

QString AdminScreenState::howToSetPin() const
{
    return texts().adminPinHowToSet(QDir::toNativeSeparators(_store.filePath()));
}

QCoro::Task<> AdminScreenState::_readPinState()
{
    QPointer<AdminScreenState> self(this);
    std::optional<QString> stored;
    QString failure;
    try {
        stored = co_await _store.value(AdminPin::hashKey);
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!self)
        co_return;
    if (!failure.isEmpty())
        setPinMessage(texts().errorPrefix(failure));
    else
        showStoredPin(stored);
    // A lockout of an earlier run shows as the page opens.
    const QPointer<PinAttempts> attempts = _parts.attempts;
    co_await attempts->load();
    if (self && attempts && lockedOut())
        showLockout();
}

void AdminScreenState::showStoredPin(const std::optional<QString> &stored)
{
    // Blank text counts as no PIN; other text is Set only if it can be read as a hash.
    if (!stored || stored->trimmed().isEmpty())
        setPinState(PinState::Missing);
    else
        setPinState(AdminPin::isReadable(*stored) ? PinState::Set : PinState::Unreadable);
}

QCoro::Task<> AdminScreenState::_enterPin(QString pin)
{
    QPointer<AdminScreenState> self(this);
    if (_busy || _unlocked)
        co_return;
    if (lockedOut()) {
        showLockout();
        co_return;
    }
    setBusy(true);
    // The attempts of earlier runs count: a restart buys no new tries.
    const QPointer<PinAttempts> attempts = _parts.attempts;
    co_await attempts->load();
    if (!self || !attempts)
        co_return;
    if (lockedOut()) {
        setBusy(false);
        showLockout();
        co_return;
    }
    // Read at every try: a PIN set in the file meanwhile counts at once.
    std::optional<QString> stored;
    QString failure;
    try {
        stored = co_await _store.value(AdminPin::hashKey);
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!self)
        co_return;
    showStoredPin(stored);
    if (!failure.isEmpty() || _pinState != PinState::Set) {
        // Nothing a PIN could open: no try is counted.
        setBusy(false);
        setPinMessage(failure.isEmpty() ? QString() : texts().errorPrefix(failure));
        co_return;
    }
    // Half a second by intent: off the user-interface thread. A named future: GCC 12 destroys a
    // capturing lambda written inside a co_await expression twice.
    QFuture<bool> checking = QtConcurrent::run([pin, hash = *stored] { return AdminPin::matches(pin, hash); });
    const bool matches = co_await checking;
    if (!self)
        co_return;
    if (!matches) {
        // Kept before the answer is shown: a guesser who ends the application at once loses
        // nothing to the record.
        co_await attempts->failed();
        if (!self)
            co_return;
        setBusy(false);
        if (lockedOut())
            showLockout();
        else
            setPinMessage(texts().wrongPin());
        co_return;
    }
    co_await attempts->succeeded();
    if (!self)
        co_return;
    setBusy(false);
    setPinMessage(QString());
    showRunningSettings();
    _unlocked = true;
    emit pinStateChanged();
    co_await _scannerSection.readRecentPasses(_scanLog);
    if (!self)
        co_return;
    co_await readStoredValueProblems();
}

QStringList AdminScreenState::storedValueProblems() const
{
    QStringList lines;
    for (const StoredValueProblems::Problem &problem : _storedValueProblems)
        lines.append(StoredValueProblems::text(texts(), problem));
    return lines;
}

QCoro::Task<> AdminScreenState::readStoredValueProblems()
{
    QPointer<AdminScreenState> self(this);
    QFuture<QHash<QString, QString>> reading = _store.run([](SettingsAccess &access) {
        QHash<QString, QString> stored;
        for (const QString &key : StoredValueProblems::checkedKeys())
            if (const std::optional<QString> value = access.read(key))
                stored.insert(key, *value);
        return stored;
    });
    QList<StoredValueProblems::Problem> problems;
    try {
        problems = StoredValueProblems::find(co_await reading);
    } catch (...) {
        // A store that cannot be read says so on the save; the list keeps what it showed.
        co_return;
    }
    if (!self || problems == self->_storedValueProblems)
        co_return;
    self->_storedValueProblems = problems;
    emit self->storedValueProblemsChanged();
}

void AdminScreenState::showLockout()
{
    setPinMessage(texts().pinLockedOut(_parts.attempts->secondsLeft()));
    // Counts down, a second at a time, until the lockout ends (which clears the message).
    if (_countingDown || !lockedOut())
        return;
    _countingDown = true;
    StationClock::singleShot(_parts.attempts->clock(), _parts.attempts->msToNextSecond(), this, [this] {
        _countingDown = false;
        if (lockedOut())
            showLockout();
    });
}

void AdminScreenState::showRunningSettings()
{
    if (_parts.latch) {
        _latchEnabled = _parts.latch->enabled();
        _repeatIsFailure = _parts.latch->repeatIsFailure();
        _acknowledgementCode = _parts.latch->acknowledgementCode();
        _reasons = _parts.latch->reasons().join(u'\n');
    }
    if (_parts.sound) {
        _soundEnabled = _parts.sound->enabled();
        _soundVolume = _parts.sound->volumePercent();
    }
    if (_parts.counts)
        _shiftStarts = ShiftCounts::shiftStartsText(_parts.counts->shiftStarts());
    _scannerSection.showRunning();
    _serialScannerSection.showRunning();
    _operatorsSection.showRunning();
    if (_parts.outputs)
        _signalOutput = _parts.outputs->settings().deviceText();
    emit settingsChanged();
}

QCoro::Task<> AdminScreenState::_save()
{
    QPointer<AdminScreenState> self(this);
    if (!_unlocked || _busy)
        co_return;
    const QStringList reasons = reasonLines(_reasons);
    const QList<QTime> starts = ShiftCounts::parseShiftStarts(_shiftStarts);
    setProblems(reasons.isEmpty() ? texts().noReasons() : QString(),
                starts.isEmpty() ? texts().invalidShiftStarts() : QString(), _newPinProblem);
    if (!checkSignalOutput())
        co_return;
    // The sections say what is wrong with them at once.
    const bool serialScannerUsable = _serialScannerSection.check(texts());
    const bool operatorsUsable = _operatorsSection.check(texts());
    const bool scannerUsable = _scannerSection.check(texts()) && serialScannerUsable;
    if (reasons.isEmpty() || starts.isEmpty() || !scannerUsable || !operatorsUsable)
        co_return;
    // Switching the latch off does not by itself release the line: the administrator says
    // whether the failure held now is released, and that is recorded as an acknowledgement.
    bool release = false;
    if (_parts.latch && _parts.latch->holding() && !_latchEnabled) {
        const std::optional<QVariant> answer = co_await _releaseDialog.open(_parts.latch->heldLabel());
        if (!self)
            co_return;
        release = answer.has_value();
    }

    QList<std::pair<QString, QString>> values{
        {FailLatch::enabledKey, boolText(_latchEnabled)},
        {FailLatch::repeatIsFailureKey, boolText(_repeatIsFailure)},
        // As a scan of it is read: a scanner that types codes stores the code's text.
        {FailLatch::acknowledgementCodeKey, WedgeDecoding::decodeWholeText(_acknowledgementCode.trimmed()).trimmed()},
        {FailLatch::reasonsKey, reasons.join(u'\n')},
        {SoundCues::enabledKey, boolText(_soundEnabled)},
        {SoundCues::volumeKey, QString::number(_soundVolume)},
        {ShiftCounts::shiftStartsKey, ShiftCounts::shiftStartsText(starts)},
    };
    values.append(_scannerSection.values());
    values.append(_serialScannerSection.values());
    values.append(_operatorsSection.values());
    const QStringList removed =
        _scannerSection.removedKeys() + _serialScannerSection.removedKeys() + _operatorsSection.removedKeys();
    // Outputs section.
    if (_parts.outputs)
        values.append({SignalSettings::outputKey, _signalOutput.trimmed()});
    setBusy(true);
    // Named, not a temporary of the awaited call: GCC 12 destroys such a temporary too early.
    std::function<void(SettingsAccess &)> write = [values, removed](SettingsAccess &access) {
        for (const auto &[key, value] : values)
            access.write(key, value);
        for (const QString &key : removed)
            access.remove(key);
    };
    QString failure = co_await writeAudited(std::move(write));
    if (!self)
        co_return;
    // Also after a failure: the running parts then use what did reach the file.
    co_await reloadParts();
    if (!self)
        co_return;
    bool released = false;
    const QPointer<FailLatch> latch = _parts.latch;
    if (release && failure.isEmpty() && latch) {
        try {
            co_await latch->acknowledge(ScanGate::latchOffReason, ScanGate::byAdministrator);
            released = true;
        } catch (...) {
            failure = errorText(std::current_exception());
        }
        if (!self)
            co_return;
    }
    setBusy(false);
    showRunningSettings();
    emit snackRequested(!failure.isEmpty() ? texts().errorSaving(failure)
                        : released         ? texts().holdReleased()
                                           : texts().settingsSaved());
    co_await readStoredValueProblems();
}

QCoro::Task<QString> AdminScreenState::writeAudited(std::function<void(SettingsAccess &)> write)
{
    QPointer<AdminScreenState> self(this);
    // One job: no other write of the station comes between the keys, nor between them and the
    // readings before and after, from which the audit trail takes what changed.
    using Values = SettingsAuditTrail::Values;
    QFuture<std::pair<Values, Values>> writing = _store.run([write = std::move(write)](SettingsAccess &access) {
        Values before = SettingsAuditTrail::read(access);
        write(access);
        return std::pair(std::move(before), SettingsAuditTrail::read(access));
    });
    QList<SettingChange> changes;
    try {
        const auto [before, after] = co_await writing;
        changes = SettingsAuditTrail::changes(before, after);
    } catch (...) {
        // A write cut short: the next start finds what did reach the file, as changed outside.
        co_return errorText(std::current_exception());
    }
    if (!self || !_parts.audit || changes.isEmpty())
        co_return QString();
    const QString by = _parts.changedBy ? _parts.changedBy() : SettingsAuditTrail::byAdministrator;
    try {
        co_await _parts.audit->recordChanges(changes, by.isEmpty() ? SettingsAuditTrail::byAdministrator : by);
    } catch (...) {
        // The settings are stored; the next start records them as changed outside the application.
        co_return errorText(std::current_exception());
    }
    co_return QString();
}

QCoro::Task<> AdminScreenState::reloadParts()
{
    // Held apart from the page: the page may be gone by the time a part has read its settings.
    const QPointer<FailLatch> latch = _parts.latch;
    const QPointer<SoundCues> sound = _parts.sound;
    const QPointer<ShiftCounts> counts = _parts.counts;
    const QPointer<ScannerSetup> scanner = _parts.scanner;
    const QPointer<SerialScannerLink> serialScanner = _parts.serialScanner;
    SettingsStore &store = _store;
    const QPointer<OperatorSession> operators = _parts.operators;
    if (scanner)
        co_await scanner->load();
    const QPointer<SignalOutputs> outputs = _parts.outputs;
    if (latch) {
        try {
            co_await latch->load();
        } catch (...) {
            // The latch keeps what it had; the store's trouble was shown with the save.
        }
    }
    if (sound)
        co_await sound->loadSettings(_store);
    if (counts)
        co_await counts->load();
    if (outputs)
        co_await outputs->load(_store);
    // Started again only when its settings changed: a save of the other sections leaves the
    // scanner's port open.
    if (serialScanner) {
        const SerialScannerSettings stored = co_await SerialScannerSettings::load(store);
        if (serialScanner && !(stored == serialScanner->settings()))
            serialScanner->start(stored);
    }
    if (operators) {
        try {
            co_await operators->load();
        } catch (...) {
            // The session keeps what it had; the store's trouble was shown with the save.
        }
    }
}

// -- Outputs section --

void AdminScreenState::setSignalOutput(const QString &device)
{
    if (assignChanged(_signalOutput, device))
        emit settingsChanged();
}

bool AdminScreenState::checkSignalOutput()
{
    const QString device = _signalOutput.trimmed();
    const bool usable = SignalSettings::fromValues([&device](const QString &key) {
                            return key == SignalSettings::outputKey ? device : QString();
                        }).problems.isEmpty();
    const QString problem = usable ? QString() : texts().outputsDeviceInvalid();
    if (problem != _signalOutputProblem) {
        _signalOutputProblem = problem;
        emit problemsChanged();
    }
    return usable;
}

void AdminScreenState::testOutputs()
{
    if (_unlocked && _parts.outputs)
        _parts.outputs->testOutputs();
}

// -- end of the outputs section --

QCoro::Task<> AdminScreenState::_resetShiftCounts()
{
    QPointer<AdminScreenState> self(this);
    if (!_unlocked || _busy || !_parts.counts)
        co_return;
    const std::optional<QVariant> answer = co_await _resetDialog.open();
    // An empty optional means no answer: the request ends with nothing changed.
    if (!self || !answer)
        co_return;
    setBusy(true);
    QString failure;
    try {
        co_await _parts.counts->reset();
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!self)
        co_return;
    setBusy(false);
    emit snackRequested(failure.isEmpty() ? texts().shiftCountsReset() : texts().errorSaving(failure));
}

QCoro::Task<> AdminScreenState::_changePin(QString pin, QString repeated)
{
    QPointer<AdminScreenState> self(this);
    if (!_unlocked || _busy)
        co_return;
    const QString problem = !AdminPin::isAcceptable(pin) ? texts().pinTooShort(AdminPin::minimumLength)
                            : pin != repeated            ? texts().pinsDiffer()
                                                         : QString();
    setProblems(_reasonsProblem, _shiftStartsProblem, problem);
    if (!problem.isEmpty())
        co_return;
    setBusy(true);
    QFuture<QString> hashing = QtConcurrent::run([pin] { return AdminPin::hash(pin); });
    const QString hash = co_await hashing;
    if (!self)
        co_return;
    std::function<void(SettingsAccess &)> write = [hash](SettingsAccess &access) {
        access.write(AdminPin::hashKey, hash);
    };
    const QString failure = co_await writeAudited(std::move(write));
    if (!self)
        co_return;
    setBusy(false);
    if (failure.isEmpty())
        emit newPinStored();
    emit snackRequested(failure.isEmpty() ? texts().pinChanged() : texts().errorSaving(failure));
}

void AdminScreenState::setPinState(PinState state)
{
    if (assignChanged(_pinState, state))
        emit pinStateChanged();
}

void AdminScreenState::setBusy(bool busy)
{
    if (assignChanged(_busy, busy))
        emit busyChanged();
}

void AdminScreenState::setPinMessage(const QString &message)
{
    if (assignChanged(_pinMessage, message))
        emit pinMessageChanged();
}

// All three problems share one signal. A caller that judges only some passes the current text for
// the rest, or it would erase them.
void AdminScreenState::setProblems(const QString &reasons, const QString &shiftStarts, const QString &newPin)
{
    if (reasons == _reasonsProblem && shiftStarts == _shiftStartsProblem && newPin == _newPinProblem)
        return;
    _reasonsProblem = reasons;
    _shiftStartsProblem = shiftStarts;
    _newPinProblem = newPin;
    emit problemsChanged();
}

QString AdminScreenState::storedAcknowledgementCode() const
{
    return _parts.latch ? _parts.latch->acknowledgementCode() : QString();
}

void AdminScreenState::setRepeatIsFailure(bool failure)
{
    if (assignChanged(_repeatIsFailure, failure))
        emit settingsChanged();
}

bool AdminScreenState::soundDeviceMissing() const
{
    return _parts.audio && !_parts.audio->available();
}

void AdminScreenState::setLatchEnabled(bool enabled)
{
    if (assignChanged(_latchEnabled, enabled))
        emit settingsChanged();
}

void AdminScreenState::setAcknowledgementCode(const QString &code)
{
    if (assignChanged(_acknowledgementCode, code))
        emit settingsChanged();
}

void AdminScreenState::setReasons(const QString &reasons)
{
    if (assignChanged(_reasons, reasons))
        emit settingsChanged();
}

void AdminScreenState::setSoundEnabled(bool enabled)
{
    if (assignChanged(_soundEnabled, enabled))
        emit settingsChanged();
}

void AdminScreenState::setSoundVolume(int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (assignChanged(_soundVolume, percent))
        emit settingsChanged();
}

void AdminScreenState::setShiftStarts(const QString &starts)
{
    if (assignChanged(_shiftStarts, starts))
        emit settingsChanged();
}
