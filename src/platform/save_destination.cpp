/*
 * Settles where an export is saved and then writes it. ask() runs the save dialog, turns its
 * answer into an absolute path with chosenPath(), and puts the replace question only if a file is
 * already there. It writes nothing itself: the caller passes the resulting path to write(), which
 * does the work on a pool thread.
 */
#include "platform/save_destination.h"

#include "core/verified_file.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QVariantMap>
#include <QtConcurrent>

namespace SaveDestination {

QString startFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

QString chosenPath(const QVariant &chosen, const QString &startFolder)
{
    const QUrl url = chosen.toUrl();
    const QString path = url.isLocalFile() ? url.toLocalFile() : chosen.toString();
    // absoluteFilePath() leaves an absolute path as it is, so the start folder matters only for a
    // relative answer such as "log.csv".
    return QDir::toNativeSeparators(QDir(startFolder).absoluteFilePath(path));
}

QCoro::Task<std::optional<QString>> ask(DialogChannel &saveDialog, DialogChannel &replaceDialog, Request request)
{
    const QString folder = startFolder();
    const QVariantMap dialogRequest{
        {QStringLiteral("title"), request.title},
        {QStringLiteral("fileName"), request.fileName},
        {QStringLiteral("folder"), QUrl::fromLocalFile(folder)},
        {QStringLiteral("extension"), request.extension},
        {QStringLiteral("nameFilter"), QStringLiteral("%1 (*.%2)").arg(request.extension.toUpper(), request.extension)},
    };
    // Named steps: g++ 12 mishandles temporaries inside a co_await expression.
    QCoro::Task<std::optional<QVariant>> choosing = saveDialog.open(dialogRequest);
    const std::optional<QVariant> chosen = co_await std::move(choosing);
    if (!chosen)
        co_return std::nullopt;
    // A name typed without an extension is saved without one.
    const QString path = chosenPath(*chosen, folder);
    // A missing path or a folder does not count as a file, so the replace question is skipped and
    // the path returned.
    if (QFileInfo(path).isFile()) {
        QCoro::Task<std::optional<QVariant>> asking = replaceDialog.open(path);
        const std::optional<QVariant> replace = co_await std::move(asking);
        if (!replace)
            co_return std::nullopt;
    }
    co_return path;
}

QCoro::Task<> write(QString path, QByteArray bytes)
{
    // The future is named, since g++ 12 corrupts the heap when a coroutine awaits it as a temporary.
    QFuture<void> writing = QtConcurrent::run([path, bytes] { VerifiedFile::replace(path, bytes); });
    co_await writing;
}

} // namespace SaveDestination
