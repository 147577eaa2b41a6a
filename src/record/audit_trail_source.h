#pragma once

#include "record/settings_audit_row.h"

#include <QCoroTask>
#include <QList>

// Where the history screen reads the audit trail of the plant's settings: the station's own
// record. Tests hand it fakes.
class AuditTrailSource
{
public:
    virtual ~AuditTrailSource() = default;
    // The newest rows first, at most `limit`; a failure throws an AppError.
    virtual QCoro::Task<QList<SettingsAuditRow>> auditTrail(int limit) = 0;
};

// Any record with an audit trail of that shape (LocalRecord) as a source; the record must
// outlive it.
template <typename Record> class AuditTrailOf final : public AuditTrailSource
{
public:
    explicit AuditTrailOf(Record &record) : _record(record) {}
    QCoro::Task<QList<SettingsAuditRow>> auditTrail(int limit) override { return _record.auditTrail(limit); }

private:
    Record &_record;
};
