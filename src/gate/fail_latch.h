#pragma once

#include "scan/operator_gate.h"
#include "scan/scan_gate.h"
#include "scan/station_clock.h"
#include "scanlog/local_timestamp.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>

class ScanOutcomes;
class SettingsStore;
struct ScanOutcome;

// The station as a quality gate. When the plant switches the latch on, a failed unit holds
// the station until someone acknowledges the failure: scans that arrive meanwhile are not
// checked but kept, in order, and counted; none is lost. The hold is stored, so that a
// restart does not lift it. An acknowledgement (the plant's acknowledgement code scanned, or
// the button with a reason) is written to acknowledgements.jsonl beside the settings, then
// announced (acknowledged), for the station's record.
// Off unless the plant switches it on: then nothing of the ordinary flow changes.
class FailLatch : public ScanGate
{
    Q_OBJECT

public:
    // "true" switches the latch on; anything else, or nothing, leaves it off.
    static inline const QString enabledKey = QStringLiteral("fail_latch_enabled");
    // The text of the plant's acknowledgement barcode; without one only the button acknowledges.
    static inline const QString acknowledgementCodeKey = QStringLiteral("fail_latch_acknowledgement_code");
    // "true": a pass of a label that passed before is a failure (a duplicate label) and holds;
    // off unless set. Its log entry stays a success; the card and the record say why.
    static inline const QString repeatIsFailureKey = QStringLiteral("repeat_is_failure");
    // The reasons offered, one per line.
    static inline const QString reasonsKey = QStringLiteral("fail_latch_reasons");
    // The hold in effect, as JSON: {"label", "time", "waiting": [...]}; absent when none. Beside
    // these it keeps what the card showed ("message", "report", "reportCut") and when each
    // waiting scan was scanned ("waitingScannedAt", in the order of "waiting").
    static inline const QString holdKey = QStringLiteral("fail_latch_hold");
    static inline const QString acknowledgementsFileName = QStringLiteral("acknowledgements.jsonl");

    FailLatch(ScanOutcomes &outcomes, SettingsStore &store, QObject *parent = nullptr);

    // The clock an acknowledgement takes its time from; the standard one unless set (tests).
    void setClock(StationClock &clock) { _clock = &clock; }
    // Who is signed in: an acknowledgement names the operator beside how it was given.
    void setOperators(OperatorGate *operators) { _operators = operators; }

    // Takes the plant's settings and a hold that outlived the last run. Never throws: a store
    // that cannot be read holds the station (a failure to read is never a release), and
    // loadProblem() says why.
    QCoro::Task<> load();
    // Why the stored hold could not be read; empty when it was.
    const QString &loadProblem() const { return _loadProblem; }
    // Why the hold in effect could not be stored, so that a restart would lift it; empty once
    // it is stored (or gone).
    const QString &storeProblem() const { return _storeProblem; }

    bool enabled() const { return _enabled; }
    bool repeatIsFailure() const override { return _repeatIsFailure; }
    bool holding() const override { return _held.has_value(); }
    QString heldLabel() const override { return _held ? _held->label : QString(); }
    std::optional<HeldFailure> heldFailure() const override { return _held; }
    int waitingCount() const override { return int(_waiting.size()); }
    // The labels waiting, in order.
    QStringList waiting() const;
    const QList<KeptScan> &keptScans() const { return _waiting; }
    const QStringList &reasons() const override { return _reasons; }
    const QString &acknowledgementCode() const { return _acknowledgementCode; }

    bool holdsOn(const ScanOutcome &outcome) const override;
    bool deciding() const override { return _deciding; }
    // Until the record answers (recordAnswered), or `limitMs` passes, scans are kept: the
    // record may hold a failure the settings lost. A record that cannot answer leaves the
    // decision to the settings, as before there was a record.
    void awaitRecord(int limitMs = recordAnswerLimitMs);
    void recordAnswered(const std::optional<HeldFailure> &held, const QString &problem) override;
    // Long enough for a slow disk to open a large record, short enough that a dead one does
    // not keep the line waiting.
    static constexpr int recordAnswerLimitMs = 20 * 1000;

    bool isAcknowledgementCode(const QString &label) const override;
    void keep(const KeptScan &scan) override;
    // Logs who acknowledged the hold and why, beside the settings, then ends it. Completes
    // once the acknowledgement is on the disk.
    QCoro::Task<QStringList> acknowledge(QString reason, QString how) override;

signals:
    // loadProblem() or storeProblem() changed.
    void storeProblemChanged();

private:
    void hold(const ScanOutcome &outcome);
    void storeHold();
    void setStoreProblem(const QString &problem);

    SettingsStore &_store;
    bool _enabled = false;
    bool _repeatIsFailure = false;
    QString _acknowledgementCode;
    QStringList _reasons;
    StationClock *_clock;
    QPointer<OperatorGate> _operators;
    std::optional<HeldFailure> _held;
    QList<KeptScan> _waiting;
    // An acknowledgement is being written: the hold it removes must not be stored again.
    bool _acknowledging = false;
    QString _loadProblem;
    QString _storeProblem;
    // Stores of the hold issued and finished: only the newest one's outcome is the hold's.
    quint64 _storesIssued = 0;
    bool _deciding = false;
    ClockTimer _recordLimit;
};
