#include "scanlog/text_file.h"

#include "app/app_error.h"

#include <QCoroFuture>
#include <QFile>
#include <QtConcurrent>

namespace TextFile {

void write(const QString &filePath, const QString &text)
{
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw serviceException(QStringLiteral("Cannot open file, path = '%1' (%2)").arg(filePath, file.errorString()));
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw serviceException(QStringLiteral("Cannot write file, path = '%1' (%2)").arg(filePath, file.errorString()));
}

QCoro::Task<> writeAsync(QString filePath, QString text)
{
    QFuture<void> writing = QtConcurrent::run([filePath, text] { write(filePath, text); });
    co_await writing;
}

} // namespace TextFile
