#include "scan/scan_outcome.h"

#include "l10n/app_localizations.h"

ScanOutcome ScanOutcome::decide(const QString &label, const ReportLookup &lookup, const AppLocalizations &texts,
                                const LocalTimestamp &time)
{
    ScanOutcome outcome{.label = label, .time = time};
    if (lookup.report) {
        outcome.reportPath = lookup.reportPath;
        outcome.reportSize = lookup.report->size;
        outcome.reportModifiedUtc = lookup.report->modifiedUtc;
        outcome.reportSha256 = lookup.report->sha256;
        outcome.reportSha256Pending = lookup.report->sha256Pending;
    }
    if (!lookup.refusal.isEmpty()) {
        outcome.statusText = lookup.refusal;
    } else if (!lookup.failure.isEmpty() || !lookup.fields) {
        outcome.statusText = texts.errorPrefix(lookup.failure);
    } else if (!lookup.report) {
        outcome.statusText = texts.noFileFound(lookup.fields->serialNumber(), lookup.fields->orderNumber());
    } else if (!lookup.report->linesNameTheUnit) {
        outcome.statusText = texts.csvValidationFailed();
        outcome.foundText = texts.invalidCsvStructure();
    } else if (lookup.report->containsText) {
        outcome.passed = true;
        outcome.statusText = texts.validationSuccessful();
        outcome.foundText = label;
    } else {
        outcome.statusText = texts.textNotFound();
        outcome.foundText = lookup.report->foundText;
    }
    return outcome;
}
