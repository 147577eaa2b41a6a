/*
 * Feeds outcomes, acknowledgements and sign-ins to the local record and runs its upkeep. start()
 * answers the gate, reads the station's name, sets up sending to a plant store if one is named,
 * opens the file, then catches up from the log and applies retention; a daily timer repeats the
 * file check and retention. The coroutines may outlive this object, so each holds a QPointer to it
 * and tests that after a wait before touching a member. _logAhead remembers that the log may hold
 * outcomes the record lacks.
 */
#include "record/station_record.h"

#include "core/app_error.h"
#include "core/detach.h"
#include "record/record_database.h"
#include "record/record_settings.h"
#include "scan/scan_gate.h"
#include "scan/scan_outcomes.h"
#include "scan/station_clock.h"
#include "scanlog/log_service.h"
#include "settings/settings_store.h"

#include <QPointer>

// Members are built in declaration order, so _record exists before _recorder and _settingsAudit
// are given it.
StationRecord::StationRecord(SettingsStore &store, ScanOutcomes &outcomes, ScanGate *gate, QString filePath,
                             QString appVersion, QObject *parent)
    : RecordStatus(parent), _store(store), _outcomes(outcomes), _gate(gate), _record(std::move(filePath)),
      _recorder(_record, std::move(appVersion)), _settingsAudit(_record, _recorder, StationClock::standard())
{
    _outcomes.setRecord(&_recorder);
    connect(&_outcomes, &ScanOutcomes::scanProcessed, this, [this](const ScanOutcome &outcome) {
        // The newest outcome tells whether the record works.
        setProblem(outcome.recordError);
        // With two outcomes not kept and a third kept, the first two leave the flag set and the
        // third starts one catch-up, up to its own time. Clearing the flag first keeps the next
        // good outcome from starting another.
        if (!outcome.recordError.isEmpty()) {
            _logAhead = true;
        } else if (_logAhead) {
            // The disk has room again (or the file is back): what only the log has goes in now.
            _logAhead = false;
            detach(addMissingFromLog(outcome.time.toDateTime()), lcRecord);
        }
    });
    connect(&_record, &LocalRecord::setAside, this, &StationRecord::wasSetAside);
    connect(&_recorder, &OutcomeRecorder::recordFailed, this, &StationRecord::setProblem);
    _recorder.setGate(gate);
    if (gate)
        connect(gate, &ScanGate::acknowledged, &_recorder, &OutcomeRecorder::keepAcknowledgement);
    // The timer is set up here but started by start() once the file is open.
    _daily.setInterval(std::chrono::hours(24));
    connect(&_daily, &QTimer::timeout, this, [this] { detach(daily(), lcRecord); });
}

void StationRecord::recordSignIns(OperatorSession &operators)
{
    connect(&operators, &OperatorSession::eventRecorded, &_recorder, &OutcomeRecorder::keepSignIn);
}

StationRecord::~StationRecord()
{
    // _outcomes holds a pointer to _recorder, which is about to be destroyed; a later scan must
    // not reach it.
    _outcomes.setRecord(nullptr);
    // The sender goes before the store it sends to.
    _sender.reset();
}

QCoro::Task<> StationRecord::start(std::function<QCoro::Task<>()> opened)
{
    QPointer<StationRecord> self(this);
    // Outcomes of scans made while the record starts are on their way to it.
    const QDateTime startedAt = QDateTime::currentDateTime();
    // First of all: scans wait for this answer.
    co_await answerGate();
    if (!self)
        co_return;
    try {
        const QString station = co_await RecordSettings::stationName(_store);
        if (!self)
            co_return;
        _recorder.setStationName(station);
        std::unique_ptr<PlantStore> plant = co_await PlantStore::fromSettings(_store);
        if (!self)
            co_return;
        _record.setQueuesForPlant(plant != nullptr);
        if (plant)
            startSending(std::move(plant));
        co_await _record.open();
    } catch (...) {
        if (self) {
            setProblem(errorText(std::current_exception()));
            // Whatever the log takes meanwhile goes in once the record keeps an outcome.
            _logAhead = true;
        }
        co_return;
    }
    if (!self)
        co_return;
    // A failure above returns before this point, so neither the timer nor the catch-up starts
    // here; the flag leaves the catch-up to the next outcome kept.
    _daily.start();
    if (opened) {
        co_await opened();
        if (!self)
            co_return;
    }
    co_await addMissingFromLog(startedAt);
    if (self)
        co_await applyRetention();
}

QCoro::Task<> StationRecord::answerGate()
{
    QPointer<StationRecord> self(this);
    std::optional<HeldFailure> held;
    QString problem;
    try {
        if (const std::optional<RecordedOutcome> failure = co_await _record.unacknowledgedHold()) {
            HeldFailure found;
            found.label = failure->label;
            // Rows hold UTC, the gate takes local time: at UTC+2, 12:00 in the row becomes 14:00.
            found.time = LocalTimestamp::fromDateTime(failure->timeUtc.toLocalTime());
            found.message = failure->statusText;
            found.foundInRecord = true;
            held = found;
        }
    } catch (...) {
        problem = errorText(std::current_exception());
    }
    // Answered after the try block, so a failed query still reaches the gate, as a problem text
    // with no held failure.
    if (self && _gate)
        _gate->recordAnswered(held, problem);
}

QCoro::Task<> StationRecord::daily()
{
    QPointer<StationRecord> self(this);
    try {
        co_await _record.check();
    } catch (...) {
        if (self)
            setProblem(errorText(std::current_exception()));
    }
    // Retention runs even when the check failed; that failure has been reported by then.
    if (self)
        co_await applyRetention();
}

QCoro::Task<> StationRecord::addMissingFromLog(QDateTime notAfter)
{
    QPointer<StationRecord> self(this);
    try {
        QList<LogEntry> entries = co_await _outcomes.log().getLogs();
        if (!self)
            co_return;
        // An entry stamped exactly notAfter stays: with a limit of 10:00:00, one of 10:00:01 is
        // dropped.
        entries.removeIf([&](const LogEntry &entry) { return entry.timestamp().toDateTime() > notAfter; });
        co_await _recorder.keepMissing(std::move(entries));
    } catch (...) {
        if (self)
            setProblem(errorText(std::current_exception()));
    }
}

void StationRecord::wasSetAside(const QString &damagedPath)
{
    _setAsidePath = damagedPath;
    emit setAsidePathChanged();
    // The fresh record has nothing yet: the log's entries go in.
    detach(addMissingFromLog(QDateTime::currentDateTime()), lcRecord);
}

QCoro::Task<> StationRecord::applyRetention()
{
    QPointer<StationRecord> self(this);
    try {
        // Asked of the store at each run, so the daily timer picks up a changed retention without
        // a restart.
        const int days = co_await RecordSettings::retentionDays(_store);
        if (!self)
            co_return;
        const qint64 removed =
            co_await _record.removeOlderThan(RecordSettings::retentionCutoff(QDateTime::currentDateTimeUtc(), days));
        if (removed > 0)
            qCInfo(lcRecord).noquote() << QStringLiteral("Verlauf: %1 Zeilen älter als %2 Tage entfernt").arg(removed).arg(days);
    } catch (...) {
        if (self)
            setProblem(errorText(std::current_exception()));
    }
}

void StationRecord::startSending(std::unique_ptr<PlantStore> plant)
{
    // The sender works on a reference to the plant store, so the store is put in its member first.
    // Signals are connected before start(), so that nothing emitted while starting is missed.
    _plant = std::move(plant);
    _sender = std::make_unique<OutboxSender>(_record, *_plant);
    connect(&_record, &LocalRecord::pendingChanged, _sender.get(), &OutboxSender::rowAdded);
    connect(_sender.get(), &OutboxSender::pendingChanged, this, &StationRecord::sendingChanged);
    connect(_sender.get(), &OutboxSender::lastErrorChanged, this, &StationRecord::sendingChanged);
    _sender->start();
    emit sendingChanged();
}

void StationRecord::setProblem(const QString &problem)
{
    // Repeats are swallowed: the same error twice and then an empty text give one warning and two
    // signals.
    if (_problem == problem)
        return;
    _problem = problem;
    if (!problem.isEmpty())
        qCWarning(lcRecord).noquote() << QStringLiteral("Verlauf: ") + problem;
    emit problemChanged();
}
