/*
 * Turns scan outcomes, log entries, gate acknowledgements and operator events into rows and
 * appends them to the local record. The rowFor overloads build the rows and stamp them with the
 * station and version. keep() and keepMissing() hand their task to the caller, who sees a failure,
 * while keepAcknowledgement() and keepSignIn() run detached and report through recordFailed. Live
 * outcomes and entries read back from the log take their id from idOf(), so the same scan has one
 * id on either path.
 */
#include "record/outcome_recorder.h"

#include "core/app_error.h"
#include "core/detach.h"
#include "record/record_database.h"
#include "record/local_record.h"
#include "record/record_settings.h"
#include "scan/scan_result.h"

#include <QPointer>

namespace {

struct UtcMoment
{
    QDateTime utc;
    int offsetSeconds = 0;
};

// The offset is the one in force at that moment, not today's. For example, 14:30 at two hours
// ahead of UTC becomes 12:30 with 7200 seconds, and adding the two gives the local time back.
UtcMoment utcMoment(const LocalTimestamp &time)
{
    const QDateTime local = time.toDateTime();
    return {local.toUTC(), local.offsetFromUtc()};
}

} // namespace

OutcomeRecorder::OutcomeRecorder(LocalRecord &record, QString appVersion, QObject *parent)
    : QObject(parent), _record(record), _appVersion(std::move(appVersion)),
      _station(RecordSettings::defaultStationName())
{}

QUuid OutcomeRecorder::idOf(const LogEntry &entry)
{
    // A name space of the station's record's own, so that no other name-based id meets these.
    static const QUuid space(QStringLiteral("{0c6f3c8e-5d1b-4e0a-9a57-2f4b7e1d9c31}"));
    // The id is a hash of this exact text: time, line feed, 1 or 0, line feed, label. Changing the
    // name space, the order or the time's format gives old entries new ids, and they would no
    // longer match their rows. The scanned text stands last, so a line break in it cannot be
    // mistaken for a separator.
    return QUuid::createUuidV5(space, entry.timestamp().toString() + QLatin1Char('\n') +
                                          (entry.success() ? QLatin1Char('1') : QLatin1Char('0')) +
                                          QLatin1Char('\n') + entry.scannedText());
}

RecordedOutcome OutcomeRecorder::rowFor(const LogEntry &entry) const
{
    RecordedOutcome row;
    row.id = idOf(entry);
    row.station = _station;
    row.appVersion = _appVersion;
    row.label = entry.scannedText();
    // A label without its fields is recorded all the same, with them empty.
    try {
        const ScanResult fields = ScanResult::fromText(entry.scannedText());
        row.serialNumber = fields.serialNumber();
        row.orderNumber = fields.orderNumber();
    } catch (...) {
    }
    row.passed = entry.success();
    row.foundText = entry.foundText();
    const UtcMoment moment = utcMoment(entry.timestamp());
    row.timeUtc = moment.utc;
    row.utcOffsetSeconds = moment.offsetSeconds;
    return row;
}

// Starts from the log entry's row, so the id, time and label fields equal those keepMissing()
// would build, then adds what only the live outcome knows.
RecordedOutcome OutcomeRecorder::rowFor(const ScanOutcome &outcome) const
{
    RecordedOutcome row = rowFor(outcome.logEntry());
    row.statusText = outcome.statusText;
    row.reportPath = outcome.reportPath;
    row.reportSize = outcome.reportSize;
    row.reportModifiedUtc = outcome.reportModifiedUtc;
    row.reportSha256 = outcome.reportSha256;
    // A time the outcome lacks is left unset in the row.
    if (outcome.scannedAt)
        row.scannedAtUtc = utcMoment(*outcome.scannedAt).utc;
    if (outcome.earlierPass)
        row.earlierPassUtc = utcMoment(*outcome.earlierPass).utc;
    row.heldAsDuplicate = outcome.heldAsDuplicate;
    row.origin = scanOriginName(outcome.origin);
    // Asked before the outcome is announced: the gate has not taken it yet.
    row.heldStation = _gate && _gate->holdsOn(outcome);
    row.operatorId = outcome.operatorId;
    return row;
}

RecordedAcknowledgement OutcomeRecorder::rowFor(const GateAcknowledgement &acknowledgement) const
{
    RecordedAcknowledgement row;
    // Unlike an outcome's, this id is random, so building the row twice for one acknowledgement
    // would give two different records.
    row.id = QUuid::createUuid();
    row.station = _station;
    row.appVersion = _appVersion;
    const UtcMoment moment = utcMoment(acknowledgement.time);
    row.timeUtc = moment.utc;
    row.utcOffsetSeconds = moment.offsetSeconds;
    // The label and the failure time together name the outcome whose hold ended;
    // LocalRecord::unacknowledgedHold() compares both with the outcome's row, so the time must be
    // converted just as the outcome's was.
    row.failedLabel = acknowledgement.failedLabel;
    row.failedAtUtc = utcMoment(acknowledgement.failedAt).utc;
    row.reason = acknowledgement.reason;
    row.by = acknowledgement.by;
    row.waitingScans = acknowledgement.waitingScans;
    row.operatorId = acknowledgement.operatorId;
    return row;
}

RecordedSignIn OutcomeRecorder::rowFor(const OperatorEvent &event) const
{
    RecordedSignIn row;
    row.id = QUuid::createUuid();
    row.station = _station;
    row.appVersion = _appVersion;
    const UtcMoment moment = utcMoment(event.time);
    row.timeUtc = moment.utc;
    row.utcOffsetSeconds = moment.offsetSeconds;
    row.operatorId = event.operatorId;
    // Any kind other than SignIn is written as a sign-out, so a new kind needs its own case here.
    row.event = event.kind == OperatorEvent::Kind::SignIn ? RecordedSignIn::signInEvent : RecordedSignIn::signOutEvent;
    row.how = event.how;
    return row;
}

// QCoro starts a task at once, so the row is built, and the gate asked, during the call itself,
// before the first suspension.
QCoro::Task<> OutcomeRecorder::keep(ScanOutcome outcome)
{
    co_await _record.append(rowFor(outcome));
}

// These rows never consult the gate, so a hold cannot be marked from the log alone. All rows of
// one call share the same time of late adding.
QCoro::Task<qint64> OutcomeRecorder::keepMissing(QList<LogEntry> entries)
{
    QList<RecordedOutcome> rows;
    rows.reserve(entries.size());
    for (const LogEntry &entry : entries)
        rows.append(rowFor(entry));
    co_return co_await _record.addLate(std::move(rows), QDateTime::currentDateTimeUtc());
}

void OutcomeRecorder::keepAcknowledgement(const GateAcknowledgement &acknowledgement)
{
    // The lambda captures nothing and takes all it needs as parameters: those are kept in the
    // coroutine's frame, while captures would vanish with the temporary lambda at the first
    // suspension. The row is complete before the task starts. The record is passed by reference
    // and must outlive the write; the recorder may go earlier, hence the QPointer.
    detach([](QPointer<OutcomeRecorder> self, LocalRecord &record, RecordedAcknowledgement row) -> QCoro::Task<> {
        try {
            co_await record.append(std::move(row));
        } catch (...) {
            const QString error = errorText(std::current_exception());
            qCWarning(lcRecord).noquote() << QStringLiteral("Quittierung nicht im Verlauf gespeichert: ") + error;
            if (self)
                emit self->recordFailed(error);
        }
    }(this, _record, rowFor(acknowledgement)), lcRecord);
}

void OutcomeRecorder::keepSignIn(const OperatorEvent &event)
{
    detach([](QPointer<OutcomeRecorder> self, LocalRecord &record, RecordedSignIn row) -> QCoro::Task<> {
        try {
            co_await record.append(std::move(row));
        } catch (...) {
            // Logged before the recorder is checked, so that a failure reaches the console even
            // when nobody is left to emit the signal.
            const QString error = errorText(std::current_exception());
            qCWarning(lcRecord).noquote() << QStringLiteral("Anmeldung nicht im Verlauf gespeichert: ") + error;
            if (self)
                emit self->recordFailed(error);
        }
    }(this, _record, rowFor(event)), lcRecord);
}
