#include "record/outcome_recorder.h"

#include "core/app_error.h"
#include "core/logging.h"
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

RecordedOutcome OutcomeRecorder::rowFor(const ScanOutcome &outcome) const
{
    RecordedOutcome row;
    row.id = QUuid::createUuid();
    row.station = _station;
    row.appVersion = _appVersion;
    row.label = outcome.label;
    // A label without its fields is recorded all the same, with them empty.
    try {
        const ScanResult fields = ScanResult::fromText(outcome.label);
        row.serialNumber = fields.serialNumber();
        row.orderNumber = fields.orderNumber();
    } catch (...) {
    }
    row.passed = outcome.passed;
    row.statusText = outcome.statusText;
    row.foundText = outcome.foundText;
    const UtcMoment moment = utcMoment(outcome.time);
    row.timeUtc = moment.utc;
    row.utcOffsetSeconds = moment.offsetSeconds;
    row.reportPath = outcome.reportPath;
    row.reportSize = outcome.reportSize;
    row.reportModifiedUtc = outcome.reportModifiedUtc;
    row.reportSha256 = outcome.reportSha256;
    if (outcome.scannedAt)
        row.scannedAtUtc = utcMoment(*outcome.scannedAt).utc;
    if (outcome.earlierPass)
        row.earlierPassUtc = utcMoment(*outcome.earlierPass).utc;
    row.heldAsDuplicate = outcome.heldAsDuplicate;
    return row;
}

RecordedAcknowledgement OutcomeRecorder::rowFor(const GateAcknowledgement &acknowledgement) const
{
    RecordedAcknowledgement row;
    row.id = QUuid::createUuid();
    row.station = _station;
    row.appVersion = _appVersion;
    const UtcMoment moment = utcMoment(acknowledgement.time);
    row.timeUtc = moment.utc;
    row.utcOffsetSeconds = moment.offsetSeconds;
    row.failedLabel = acknowledgement.failedLabel;
    row.failedAtUtc = utcMoment(acknowledgement.failedAt).utc;
    row.reason = acknowledgement.reason;
    row.by = acknowledgement.by;
    row.waitingScans = acknowledgement.waitingScans;
    return row;
}

QCoro::Task<> OutcomeRecorder::keep(ScanOutcome outcome)
{
    co_await _record.append(rowFor(outcome));
}

void OutcomeRecorder::keepAcknowledgement(const GateAcknowledgement &acknowledgement)
{
    [](QPointer<OutcomeRecorder> self, LocalRecord &record, RecordedAcknowledgement row) -> QCoro::Task<> {
        try {
            co_await record.append(std::move(row));
        } catch (...) {
            const QString error = errorText(std::current_exception());
            qCWarning(lcScan).noquote() << QStringLiteral("Quittierung nicht im Verlauf gespeichert: ") + error;
            if (self)
                emit self->recordFailed(error);
        }
    }(this, _record, rowFor(acknowledgement));
}
