/*
 * Carries one outcome, held by value, through the awaited log write, report hash and record row. A
 * failure in any of these is caught on the spot and kept as text in the outcome or written to the
 * log category, so the next step still gets its turn. This object may be destroyed while a
 * coroutine is suspended, so members and signals are used after an await only once `self` is seen
 * to be set.
 */
#include "scan/scan_outcomes.h"

#include "core/app_error.h"
#include "scan/scan_logging.h"
#include "scan/outcome_record.h"
#include "scanlog/log_service.h"

#include <QCoroFuture>
#include <QPointer>

ScanOutcomes::ScanOutcomes(LogService &log, QObject *parent) : QObject(parent), _log(log) {}

QCoro::Task<std::optional<LocalTimestamp>> ScanOutcomes::earlierPassOf(QString label)
{
    try {
        co_return co_await _log.firstSuccessOf(label);
    } catch (...) {
        // The log's own fault shows when the outcome is stored; a repeat is only a notice.
        qCWarning(lcScan).noquote() << QStringLiteral("Fehler beim Lesen des Logs: ") +
                                           errorText(std::current_exception());
        co_return std::nullopt;
    }
}

QCoro::Task<ScanOutcome> ScanOutcomes::add(ScanOutcome outcome)
{
    QPointer<ScanOutcomes> self(this);
    emit scanDecided(outcome);
    // C++ allows no co_await inside a catch handler; the flag carries the failure out to where the
    // second write can be awaited.
    bool stored = false;
    try {
        co_await _log.addLog(outcome.logEntry());
        stored = true;
    } catch (...) {
        outcome.storeError = errorText(std::current_exception());
    }
    if (!stored) {
        // What the log can still hold of this scan: that it failed.
        const bool withdrawn = outcome.passed;
        outcome.passed = false;
        // logEntry() reads `passed` and `foundText`, so both change before the second addLog.
        outcome.foundText.clear();
        if (self && withdrawn)
            emit passWithdrawn(outcome);
        if (!self)
            co_return outcome;
        try {
            co_await _log.addLog(outcome.logEntry());
        } catch (...) {
            qCWarning(lcScan).noquote() << QStringLiteral("Fehler beim Schreiben des Logs: ") +
                                               errorText(std::current_exception());
        }
    }
    if (self && _record) {
        try {
            // The record row always has the hash of the report the verdict was reached on.
            if (outcome.reportSha256.isEmpty() && outcome.reportSha256Pending.isValid()) {
                QFuture<QByteArray> hashing = outcome.reportSha256Pending;
                // If this await throws, keep() is skipped and the catch below fills recordError.
                outcome.reportSha256 = co_await hashing;
            }
            if (self)
                co_await _record->keep(outcome);
        } catch (...) {
            outcome.recordError = errorText(std::current_exception());
            qCWarning(lcScan).noquote() << QStringLiteral("Ergebnis nicht im Verlauf gespeichert: ") +
                                               outcome.recordError;
        }
    }
    if (self)
        emit scanProcessed(outcome);
    co_return outcome;
}
