#include "scanlog/text_file.h"

#include "core/app_error.h"
#include "core/verified_file.h"

#include <QCoroFuture>
#include <QFile>
#include <QtConcurrent>

namespace TextFile {

void write(const QString &filePath, const QString &text)
{
    // A file that is there stays whole until the new one is: a full disk never costs the old export.
    VerifiedFile::replace(filePath, text.toUtf8());
}

QCoro::Task<> writeAsync(QString filePath, QString text)
{
    QFuture<void> writing = QtConcurrent::run([filePath, text] { write(filePath, text); });
    co_await writing;
}

} // namespace TextFile
