#pragma once

#include <QString>
#include <QStringList>

// Finding a unit's report in the report folder: the blocking disk work behind
// CsvService::findMatchingCsvFiles. Both functions throw an "Exception" AppError and are
// meant to run on a worker thread.
//
// The folder is read through the platform itself (readdir, FindFirstFileExW on Windows)
// and names are tested before any file's type is asked for: a folder of 100,000 files
// costs about one raw directory read, against 2.5 times that through std::filesystem.
namespace ReportFiles {

// Full paths of the files directly in the folder whose name has the extension ".csv" (any
// case) and contains the serial number, the order number and "PASS" (case-sensitive), in
// the order the file system lists them. Symbolic links count as what they point to.
QStringList findMatching(const QString &directory, const QString &serialNumber, const QString &orderNumber);
// The same through std::filesystem alone, built on every platform: the tests hold the
// platform's own lookup against it.
QStringList findMatchingPortable(const QString &directory, const QString &serialNumber, const QString &orderNumber);

} // namespace ReportFiles
