#pragma once

#include "settings/settings_audit_log.h"

class LocalRecord;
class OutcomeRecorder;
class StationClock;

// The audit trail of the plant's settings in the station's record: each change a row, with
// the station's name and the application's version as its outcomes have them, and the time
// of the station's clock.
class RecordedSettingsAudit : public SettingsAuditLog
{
public:
    RecordedSettingsAudit(LocalRecord &record, const OutcomeRecorder &names, StationClock &clock);

    QCoro::Task<> recordChanges(QList<SettingChange> changes, QString changedBy) override;
    QCoro::Task<QHash<QString, SeenSetting>> lastSeen() override;

private:
    LocalRecord &_record;
    const OutcomeRecorder &_names;
    StationClock &_clock;
};
