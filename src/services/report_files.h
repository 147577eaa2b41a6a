#pragma once

#include <QString>
#include <QStringList>

// The blocking disk work behind CsvService. Both functions throw an "Exception" AppError
// and are meant to run on a worker thread.
namespace ReportFiles {

// Full paths of the files directly in the folder whose name has the extension ".csv" (any
// case) and contains the serial number, the order number and "PASS" (case-sensitive), in
// the order the file system lists them. Symbolic links count as what they point to.
QStringList findMatching(const QString &directory, const QString &serialNumber, const QString &orderNumber);

// The whole file decoded as strict UTF-8 (a byte order mark is kept as U+FEFF).
QString readText(const QString &filePath);

} // namespace ReportFiles
