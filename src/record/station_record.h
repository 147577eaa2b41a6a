#pragma once

#include "record/local_record.h"
#include "record/outcome_recorder.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>

class ScanGate;
class ScanOutcomes;
class SettingsStore;

// The station's traceability record as the application runs it: the local file, every
// outcome and acknowledgement put into it, and old rows removed by the plant's retention,
// once at start and then daily, on the record's own thread.
class StationRecord : public QObject
{
    Q_OBJECT

public:
    StationRecord(SettingsStore &store, ScanOutcomes &outcomes, ScanGate *gate, QString filePath,
                  QString appVersion, QObject *parent = nullptr);
    ~StationRecord() override;

    LocalRecord &record() { return _record; }
    OutcomeRecorder &recorder() { return _recorder; }

    // Reads the station's name and the retention, opens the file and removes what is due.
    // Failures go to the console and to problemChanged: the station scans on without them.
    QCoro::Task<> start();
    QCoro::Task<> applyRetention();

    // The last thing the record could not do; empty while all is well.
    const QString &problem() const { return _problem; }

signals:
    void problemChanged();

private:
    void setProblem(const QString &problem);

    SettingsStore &_store;
    ScanOutcomes &_outcomes;
    LocalRecord _record;
    OutcomeRecorder _recorder;
    QTimer _daily;
    QString _problem;
};
