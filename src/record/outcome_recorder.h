#pragma once

#include "scan/outcome_record.h"
#include "operators/operator_session.h"
#include "scan/scan_gate.h"
#include "record/recorded_outcome.h"

#include <QObject>
#include <QString>

class LocalRecord;

// Puts the station's outcomes and acknowledgements into its record as rows: an outcome with
// the id its scan log entry determines, an acknowledgement with a new one; the station's name and the application's version, its time in UTC with the offset of
// the moment, the label's serial and order number, and the facts of the report it was checked
// against.
class OutcomeRecorder : public QObject, public OutcomeRecord
{
    Q_OBJECT

public:
    OutcomeRecorder(LocalRecord &record, QString appVersion, QObject *parent = nullptr);

    void setStationName(const QString &name) { _station = name; }
    // The gate whose holds the rows mark; none unless set.
    void setGate(const ScanGate *gate) { _gate = gate; }
    const QString &stationName() const { return _station; }
    const QString &appVersion() const { return _appVersion; }

    QCoro::Task<> keep(ScanOutcome outcome) override;
    // Adds the log's entries that the record does not have, marked as added late; yields how
    // many it added. Rows from the log alone carry what the log keeps: no status text, no report.
    QCoro::Task<qint64> keepMissing(QList<LogEntry> entries);
    // Kept in the background: the hold has ended whatever the record says; a failure goes to
    // the console and to recordFailed.
    void keepAcknowledgement(const GateAcknowledgement &acknowledgement);
    // A sign-in or sign-out, kept in the background as an acknowledgement is.
    void keepSignIn(const OperatorEvent &event);

    RecordedOutcome rowFor(const ScanOutcome &outcome) const;
    RecordedOutcome rowFor(const LogEntry &entry) const;
    // The id of the outcome a log entry records: the same entry (its time to the microsecond,
    // verdict and text) always gives the same id, so that an outcome is never recorded twice,
    // here nor in the plant's store.
    static QUuid idOf(const LogEntry &entry);
    RecordedAcknowledgement rowFor(const GateAcknowledgement &acknowledgement) const;
    RecordedSignIn rowFor(const OperatorEvent &event) const;

signals:
    void recordFailed(const QString &error);

private:
    LocalRecord &_record;
    QString _appVersion;
    QString _station;
    const ScanGate *_gate = nullptr;
};
