/*
 * Runs the listing, reading and checking of reports on a thread pool, so the calling thread stays
 * free while a coroutine waits for its future. The lambdas capture paths and texts by value,
 * because the worker runs apart from the caller's variables. validateCsvContent and containsText
 * work on text already in memory and run on the calling thread.
 */
#include "scan/csv_service.h"

#include "scan/scan_logging.h"
#include "core/app_error.h"
#include "scan/label_match.h"
#include "scan/report_check.h"
#include "scan/report_lookup.h"

#include <QCoroFuture>
#include <QtConcurrent>

// The futures are named locals: GCC 12 destroys a capturing lambda written inside a co_await
// expression twice.
QCoro::Task<QStringList> CsvService::findMatchingCsvFiles(QString directory, QString serialNumber,
                                                          QString orderNumber) const
{
    QFuture<QStringList> listing = QtConcurrent::run(_pool, [directory, serialNumber, orderNumber] {
        return ReportFiles::findMatching(directory, serialNumber, orderNumber);
    });
    co_return co_await listing;
}

QCoro::Task<QString> CsvService::readCsvContent(QString filePath) const
{
    QFuture<QString> reading = QtConcurrent::run(_pool, [filePath] { return ReportFiles::readText(filePath); });
    co_return co_await reading;
}

QCoro::Task<ReportFiles::ReportCheck> CsvService::checkReport(QString filePath, QString serialNumber, QString orderNumber,
                                                 QString text) const
{
    QCoro::Task<ReportFiles::ReportCheck> checking = checkReportBesideHash(filePath, serialNumber, orderNumber, text);
    ReportFiles::ReportCheck check = co_await std::move(checking);
    QFuture<QByteArray> hashing = check.sha256Pending;
    // The check comes back with its hash still being computed; this second wait fills sha256, so
    // the caller gets both together.
    check.sha256 = co_await hashing;
    co_return check;
}

QCoro::Task<ReportFiles::ReportCheck> CsvService::checkReportBesideHash(QString filePath, QString serialNumber,
                                                                        QString orderNumber, QString text) const
{
    // Beyond the limit the content is cut for display; the limit is passed in because the worker
    // hands the check back whole.
    QFuture<ReportFiles::ReportCheck> checking = QtConcurrent::run(_pool, [filePath, serialNumber, orderNumber, text] {
        return ReportFiles::checkBesideHash(filePath, serialNumber, orderNumber, text, shownContentLimit);
    });
    co_return co_await checking;
}

bool CsvService::validateCsvContent(const QString &content, const QString &serialNumber,
                                    const QString &orderNumber) const
{
    try {
        // An exception counts as a mismatch: the caller sees false either way, and the reason goes
        // to the debug log.
        return ReportFiles::linesNameTheUnit(content, serialNumber, orderNumber);
    } catch (...) {
        qCDebug(lcScan).noquote() << QStringLiteral("Fehler bei CSV-Validierung: ") + errorText(std::current_exception());
        return false;
    }
}

// The validity test must come first, as toUtf8 would put a substitute in place of a lone surrogate
// and the search would look for a different text.
bool CsvService::containsText(const QString &content, const QString &text) const
{
    // The bytes and the rule of checkReport, so that both always agree; a label with a
    // lone surrogate has no UTF-8 form and occurs nowhere.
    return text.isValidUtf16() && LabelMatch::containsWholeLabel(content.toUtf8(), text.toUtf8());
}
