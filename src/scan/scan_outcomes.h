#pragma once

#include "scan/scan_outcome.h"

#include <QCoroTask>
#include <QObject>

#include <optional>

class LogService;
class OutcomeRecord;

// Where every processed scan ends. Its verdict is announced the moment it is reached, so that
// what is heard comes with what is seen; then its entry goes into the scan log, and then the
// outcome is announced as stored, once. Whatever follows a verdict (the card's last word,
// sounds, counts, records) listens here and needs nothing of the screen. What counts
// outcomes listens to the stored announcement, so that it counts exactly what the log holds.
class ScanOutcomes : public QObject
{
    Q_OBJECT

public:
    explicit ScanOutcomes(LogService &log, QObject *parent = nullptr);

    LogService &log() const { return _log; }
    // Where each outcome is kept once the log has it; none unless set.
    void setRecord(OutcomeRecord *record) { _record = record; }

    // When `label` first passed, in the log with every outcome added before this call; nothing
    // if it never did or the log cannot be read. Asked while the label's report is looked up,
    // so that the outcome is whole when its verdict is shown.
    QCoro::Task<std::optional<LocalTimestamp>> earlierPassOf(QString label);

    // Announces the verdict, stores the outcome's entry, keeps the outcome in the record, then
    // announces the outcome as stored and returns it. Never throws: when the entry cannot be
    // stored, the outcome says why (storeError), stands as failed, and a failed entry for the
    // label is stored in its place if the disk takes it; the record keeps what the log keeps.
    // When the record cannot keep it, the outcome says why (recordError) and stands.
    QCoro::Task<ScanOutcome> add(ScanOutcome outcome);

signals:
    // The first key of a new scan came: whatever showed the last verdict stops showing it.
    void scanStarted();
    // Exactly once for every scan that reached a verdict, before its entry is stored.
    void scanDecided(const ScanOutcome &outcome);
    // After scanDecided announced a pass that the log could not keep: it stands as failed.
    void passWithdrawn(const ScanOutcome &outcome);
    // Exactly once for every scan that reached a verdict, once its entry is stored (or could
    // not be); never for anything else.
    void scanProcessed(const ScanOutcome &outcome);

private:
    LogService &_log;
    OutcomeRecord *_record = nullptr;
};
