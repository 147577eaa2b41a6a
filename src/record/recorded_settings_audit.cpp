/*
 * Puts changes of settings into the station's record as audit rows, and reads back what the record
 * last saw of the settings.
 */
#include "record/recorded_settings_audit.h"

#include "record/local_record.h"
#include "record/outcome_recorder.h"
#include "scan/station_clock.h"

RecordedSettingsAudit::RecordedSettingsAudit(LocalRecord &record, const OutcomeRecorder &names, StationClock &clock)
    : _record(record), _names(names), _clock(clock)
{}

QCoro::Task<> RecordedSettingsAudit::recordChanges(QList<SettingChange> changes, QString changedBy)
{
    if (changes.isEmpty())
        co_return;
    // One reading of the clock serves the whole batch: at 14:00 in UTC+2 its rows hold 12:00 UTC
    // and 7200.
    const QDateTime local = _clock.wallTime().toDateTime();
    QList<SettingsAuditRow> rows;
    QList<QByteArray> digests;
    for (const SettingChange &change : changes) {
        rows.append({.station = _names.stationName(),
                     .appVersion = _names.appVersion(),
                     .timeUtc = local.toUTC(),
                     .utcOffsetSeconds = local.offsetFromUtc(),
                     .changedBy = changedBy,
                     .key = change.key,
                     .oldValue = change.oldValue,
                     .newValue = change.newValue});
        // Digests travel beside the rows, matched by position, so both lists must grow together,
        // one entry per change.
        digests.append(change.newDigest);
    }
    co_await _record.appendAudit(std::move(rows), std::move(digests));
}

QCoro::Task<QHash<QString, SeenSetting>> RecordedSettingsAudit::lastSeen()
{
    co_return co_await _record.lastSeenSettings();
}
