#pragma once

#include "scan/report_check.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QThreadPool>

// Finds, reads and checks the test report of a scanned unit. It keeps nothing between
// calls, so one instance serves every scan and overlapping calls do not disturb each other.
// Errors are AppErrors of kind "Exception".
class CsvService
{
public:
    // The matching reports directly in the folder, in listing order. Listing runs on a worker thread.
    QCoro::Task<QStringList> findMatchingCsvFiles(QString directory, QString serialNumber, QString orderNumber) const;
    // The report's whole content as strict UTF-8. Reading runs on a worker thread.
    QCoro::Task<QString> readCsvContent(QString filePath) const;
    // Reads, validates and searches the report in one pass on a worker thread, and
    // hands back only the beginning of its content: a report of any size leaves the
    // screen responsive.
    QCoro::Task<ReportFiles::ReportCheck> checkReport(QString filePath, QString serialNumber, QString orderNumber,
                                         QString text) const;
    // The same, back once the bytes are checked: the report's SHA-256 is left in
    // `sha256Pending`, still being worked out beside the check. A scan's verdict takes this.
    QCoro::Task<ReportFiles::ReportCheck> checkReportBesideHash(QString filePath, QString serialNumber,
                                                                QString orderNumber, QString text) const;
    // How much of a report the screen shows.
    static constexpr qsizetype shownContentLimit = 64 * 1024;

    // Whether line 3 holds the serial number and line 4 the order number (both trimmed).
    bool validateCsvContent(const QString &content, const QString &serialNumber, const QString &orderNumber) const;
    bool containsText(const QString &content, const QString &text) const;

    // Where the disk work runs: the application's pool, or one a test holds.
    void setThreadPool(QThreadPool *pool) { _pool = pool; }

private:
    QThreadPool *_pool = QThreadPool::globalInstance();
};
