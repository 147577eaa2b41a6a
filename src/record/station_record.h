#pragma once

#include "record/local_record.h"
#include "record/outbox_sender.h"
#include "record/outcome_recorder.h"
#include "record/plant_store.h"
#include "record/recorded_settings_audit.h"
#include "scan/record_status.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class ScanGate;
class ScanOutcomes;
class SettingsStore;

// The station's traceability record as the application runs it: the local file, every
// outcome and acknowledgement put into it, old rows removed by the plant's retention (once
// at start, then daily, on the record's own thread), and, when the plant names a store, every
// row sent there from the outbox in the background. The record is kept whole: its file is
// checked at start and daily (a damaged one is set aside and a fresh one started), and the
// scan log's entries it lacks are added, marked as late, at start, after a set-aside, and once
// it keeps an outcome again after it could not.
class StationRecord : public RecordStatus
{
    Q_OBJECT

public:
    StationRecord(SettingsStore &store, ScanOutcomes &outcomes, ScanGate *gate, QString filePath,
                  QString appVersion, QObject *parent = nullptr);
    ~StationRecord() override;

    LocalRecord &record() { return _record; }
    OutcomeRecorder &recorder() { return _recorder; }
    // The audit trail of the plant's settings, in the record.
    SettingsAuditLog &settingsAudit() { return _settingsAudit; }
    // Every sign-in and sign-out of `operators` goes into the record too.
    void recordSignIns(OperatorSession &operators);
    // The plant's store, once start() found one named in the settings.
    PlantStore *plantStore() const { return _plant.get(); }
    OutboxSender *sender() const { return _sender.get(); }

    qint64 unsent() const override { return _sender ? _sender->pending() : 0; }
    QString sendError() const override { return _sender ? _sender->lastError() : QString(); }

    // Reads the station's name and the retention, opens the file, starts sending to the plant's
    // store when one is named, and removes what is due. Failures go to the console and to
    // problemChanged: the station scans on without them.
    // `opened` runs once the file is open and the station's name known, before retention.
    QCoro::Task<> start(std::function<QCoro::Task<>()> opened = {});
    QCoro::Task<> applyRetention();
    // Adds the log's entries of `notAfter` and before that the record lacks; a later one may
    // still be on its way to the record, and would be taken for missing.
    QCoro::Task<> addMissingFromLog(QDateTime notAfter);

    QString setAsidePath() const override { return _setAsidePath; }

    // The last thing the record could not do; empty while all is well.
    QString problem() const override { return _problem; }

private:
    void startSending(std::unique_ptr<PlantStore> plant);
    void setProblem(const QString &problem);
    void wasSetAside(const QString &damagedPath);
    QCoro::Task<> daily();
    // Tells the gate whether the record holds a failure without its acknowledgement.
    QCoro::Task<> answerGate();

    SettingsStore &_store;
    ScanOutcomes &_outcomes;
    QPointer<ScanGate> _gate;
    LocalRecord _record;
    OutcomeRecorder _recorder;
    RecordedSettingsAudit _settingsAudit;
    std::unique_ptr<PlantStore> _plant;
    std::unique_ptr<OutboxSender> _sender;
    QTimer _daily;
    QString _problem;
    QString _setAsidePath;
    // An outcome the record could not keep is in the log only, until the record keeps one again.
    bool _logAhead = false;
};
