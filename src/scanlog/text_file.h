#pragma once

#include <QCoroTask>
#include <QString>

// Whole text files written for the operator (exports).
namespace TextFile {

// Creates the file or replaces it with the text as UTF-8, without a byte order mark, at
// exactly the given path, through a verified write: on failure the old file is untouched.
// Blocking; throws an "Exception" AppError that names the cause.
void write(const QString &filePath, const QString &text);

// The same, run on a worker thread and awaited.
QCoro::Task<> writeAsync(QString filePath, QString text);

} // namespace TextFile
