#pragma once

#include "scan/scan_outcome.h"

#include <QCoroTask>
#include <QObject>

class LogService;

// Where every processed scan ends: its entry goes into the scan log, and then the outcome is
// announced, once. Whatever follows a verdict (the card's last word, sounds, counts, records)
// listens to scanProcessed and needs nothing of the screen. The announcement comes after
// the store, because the repeat of an earlier pass is a fact of the log, and so that whatever
// counts outcomes counts exactly what the log holds.
class ScanOutcomes : public QObject
{
    Q_OBJECT

public:
    explicit ScanOutcomes(LogService &log, QObject *parent = nullptr);

    // The application's, on the application's scan log.
    static ScanOutcomes &instance();

    LogService &log() const { return _log; }

    // Stores the outcome's entry, then announces the outcome as stored and returns it. Never
    // throws: when the entry cannot be stored, the outcome says why (storeError), stands as
    // failed, and a failed entry for the label is stored in its place if the disk takes it.
    QCoro::Task<ScanOutcome> add(ScanOutcome outcome);

signals:
    // Exactly once for every scan that reached a verdict; never for anything else.
    void scanProcessed(const ScanOutcome &outcome);

private:
    LogService &_log;
};
