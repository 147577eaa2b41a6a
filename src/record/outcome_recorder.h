#pragma once

#include "scan/outcome_record.h"
#include "scan/scan_gate.h"
#include "record/recorded_outcome.h"

#include <QObject>
#include <QString>

class LocalRecord;

// Puts the station's outcomes and acknowledgements into its record as rows: each with a new
// id, the station's name and the application's version, its time in UTC with the offset of
// the moment, the label's serial and order number, and the facts of the report it was checked
// against.
class OutcomeRecorder : public QObject, public OutcomeRecord
{
    Q_OBJECT

public:
    OutcomeRecorder(LocalRecord &record, QString appVersion, QObject *parent = nullptr);

    void setStationName(const QString &name) { _station = name; }
    const QString &stationName() const { return _station; }

    QCoro::Task<> keep(ScanOutcome outcome) override;
    // Kept in the background: the hold has ended whatever the record says; a failure goes to
    // the console and to recordFailed.
    void keepAcknowledgement(const GateAcknowledgement &acknowledgement);

    RecordedOutcome rowFor(const ScanOutcome &outcome) const;
    RecordedAcknowledgement rowFor(const GateAcknowledgement &acknowledgement) const;

signals:
    void recordFailed(const QString &error);

private:
    LocalRecord &_record;
    QString _appVersion;
    QString _station;
};
