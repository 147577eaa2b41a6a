#include "scan/scan_outcomes.h"

#include "core/app_error.h"
#include "core/logging.h"
#include "scanlog/log_service.h"

#include <QPointer>

ScanOutcomes::ScanOutcomes(LogService &log, QObject *parent) : QObject(parent), _log(log) {}

ScanOutcomes &ScanOutcomes::instance()
{
    static ScanOutcomes outcomes(LogService::instance());
    return outcomes;
}

QCoro::Task<ScanOutcome> ScanOutcomes::add(ScanOutcome outcome)
{
    QPointer<ScanOutcomes> self(this);
    bool stored = false;
    try {
        // Found in the list the entry is added to, so that a first scan never finds itself.
        outcome.earlierPass = co_await _log.addLogFindingFirstSuccess(outcome.logEntry());
        stored = true;
    } catch (...) {
        outcome.storeError = errorText(std::current_exception());
    }
    if (!stored) {
        // What the log can still hold of this scan: that it failed.
        outcome.passed = false;
        outcome.foundText.clear();
        if (!self)
            co_return outcome;
        try {
            co_await _log.addLog(outcome.logEntry());
        } catch (...) {
            qCWarning(lcScan).noquote() << QStringLiteral("Fehler beim Schreiben des Logs: ") +
                                               errorText(std::current_exception());
        }
    }
    if (self)
        emit scanProcessed(outcome);
    co_return outcome;
}
