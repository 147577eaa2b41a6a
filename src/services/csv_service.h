#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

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

    // Whether line 3 holds the serial number and line 4 the order number (both trimmed).
    bool validateCsvContent(const QString &content, const QString &serialNumber, const QString &orderNumber) const;
    bool containsText(const QString &content, const QString &text) const;
};
