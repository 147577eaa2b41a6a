#pragma once

#include "scan/report_check.h"
#include "scan/scan_origin.h"
#include "scan/scan_result.h"
#include "scanlog/local_timestamp.h"
#include "scanlog/log_entry.h"

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QMetaType>
#include <QString>

#include <optional>

class AppLocalizations;

// What the folder and the report said of one label: the input of a scan's verdict.
struct ReportLookup
{
    // The label's serial and order number; unset when the label could not be read.
    std::optional<ScanResult> fields;
    // The first matching report, checked; unset when the folder holds none.
    std::optional<ReportFiles::ReportCheck> report;
    QString reportPath;
    // Why the label, the folder or the report could not be read; empty when they could.
    QString failure;
    // Why the scan was refused before any report was looked for (it was cut off, or the label
    // has not the plant's number of fields), as the card says it; empty when it was not.
    QString refusal;
};

// One processed scan, as everything that follows a verdict sees it: the card, the scan log,
// and whoever listens to ScanOutcomes.
struct ScanOutcome
{
    // The scanned text, trimmed.
    QString label;
    bool passed = false;
    // What the log keeps as the text found: the label on a pass, the report's beginning when
    // the label is not in it.
    QString foundText;
    // The card's message, in the language of the moment of the scan.
    QString statusText;
    LocalTimestamp time;
    // When the unit was scanned, for a scan kept during a hold and checked after it; unset when
    // it was checked as it came (then `time` is both).
    std::optional<LocalTimestamp> scannedAt;
    // When the same label first passed, found in the log before this scan was added to it;
    // unset when it never did (and always for a first scan).
    std::optional<LocalTimestamp> earlierPass;
    // The plant counts a repeat of an earlier pass as a failure (a duplicate label): the log's
    // entry stays a success, the card and the record say why, and the latch holds.
    bool heldAsDuplicate = false;
    // Why the log could not keep this outcome; empty once it is stored. A verdict that is not
    // stored never stands as a pass: `passed` is then false.
    QString storeError;
    // The report the verdict was reached on, as it was read: empty path when none was.
    QString reportPath;
    qint64 reportSize = -1;
    QDateTime reportModifiedUtc;
    QByteArray reportSha256;
    // The beginning of that report as the card shows it.
    QString shownReport;
    bool shownReportCut = false;
    // The report's SHA-256 while it is still being worked out after the verdict; the outcome
    // is recorded once it is in `reportSha256`.
    QFuture<QByteArray> reportSha256Pending;
    // Why the station's record could not keep this outcome; empty once it is kept. The log
    // has it all the same, so the verdict stands.
    QString recordError;
    // Where the scan came from: a serial scanner hears its verdict back.
    ScanOrigin origin = ScanOrigin::Wedge;
    // The operator signed in when the unit was checked; empty when nobody was.
    QString operatorId;

    bool repeatsEarlierPass() const { return earlierPass.has_value(); }
    LogEntry logEntry() const { return LogEntry(label, foundText, passed, time); }

    // The verdict on `label`, from what its lookup found. Pure: the same input gives the same outcome.
    static ScanOutcome decide(const QString &label, const ReportLookup &lookup, const AppLocalizations &texts,
                              const LocalTimestamp &time);
};

Q_DECLARE_METATYPE(ScanOutcome)
