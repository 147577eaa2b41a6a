#include "scan/scan_outcome.h"

#include "l10n/app_localizations.h"

#include <QDir>

ScanOutcome ScanOutcome::decide(const QString &label, const ReportLookup &lookup, const AppLocalizations &texts,
                                const LocalTimestamp &time)
{
    ScanOutcome outcome;
    outcome.label = label;
    outcome.time = time;
    if (lookup.report) {
        // The folder may be stored with backslashes (a hand edit on Windows) and the name is
        // joined with '/': the record and its exports hold one form, the platform's, as the
        // operator sees paths.
        outcome.reportPath = QDir::toNativeSeparators(lookup.reportPath);
        outcome.reportSize = lookup.report->size;
        outcome.reportModifiedUtc = lookup.report->modifiedUtc;
        outcome.reportSha256 = lookup.report->sha256;
        outcome.shownReport = lookup.report->shownContent;
        outcome.shownReportCut = lookup.report->contentCut;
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
