#include "core/verified_file.h"

#include "core/app_error.h"
#include "core/logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QThread>

#include <cerrno>
#include <iterator>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

QMutex faultMutex;
std::optional<VerifiedFile::Fault> pendingFault;

std::optional<VerifiedFile::Fault> takeFault()
{
    const QMutexLocker locker(&faultMutex);
    return std::exchange(pendingFault, std::nullopt);
}

QString systemError(int error)
{
    // The system's own words: errno's on POSIX, GetLastError's on Windows.
    return qt_error_string(error);
}

[[noreturn]] void fail(const QString &path, const QString &cause)
{
    throw serviceException(QStringLiteral("Cannot write file, path = '%1' (%2)").arg(QDir::toNativeSeparators(path), cause));
}

// Beside the target, so that the rename never crosses a file system; the name is the target's,
// a dot and six letters, as the leftovers of a killed writer are recognised by.
QString temporaryPathFor(const QString &path)
{
    QString letters;
    for (int i = 0; i < 6; ++i)
        letters.append(QChar(u'a' + QRandomGenerator::global()->bounded(26)));
    return path + QLatin1Char('.') + letters;
}

bool syncToDisk(QFile &file)
{
#ifdef Q_OS_WIN
    return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle())));
#else
    return ::fsync(file.handle()) == 0;
#endif
}

int lastSystemError()
{
#ifdef Q_OS_WIN
    return int(GetLastError());
#else
    return errno;
#endif
}

// On Windows an antivirus scanner, a backup tool or the indexer often holds a file open for
// a moment, and replacing it fails meanwhile. Such failures are tried again after growing
// pauses, about 2 s in all, before the write is reported as failed.
bool isPassingHold(int error)
{
#ifdef Q_OS_WIN
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
#else
    Q_UNUSED(error);
    return false;
#endif
}
constexpr int holdPausesMs[] = {10, 20, 40, 80, 160, 250, 250, 250, 250, 250, 250, 250};

bool renameOver(const QString &from, const QString &to)
{
#ifdef Q_OS_WIN
    return MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                       reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
#else
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    // The rename itself is on the disk once the folder is.
    const int folder = ::open(QFile::encodeName(QFileInfo(to).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
#endif
}

} // namespace

namespace VerifiedFile {

void injectFault(std::optional<Fault> fault)
{
    const QMutexLocker locker(&faultMutex);
    pendingFault = fault;
}

void replace(const QString &path, QByteArrayView bytes)
{
    const std::optional<Fault> fault = takeFault();
    const auto faultAt = [&fault](Step step) { return fault && fault->step == step; };

    QFile file;
    QString temporary;
    for (int attempt = 0;; ++attempt) {
        temporary = temporaryPathFor(path);
        file.setFileName(temporary);
        if (faultAt(Step::Create))
            fail(path, systemError(fault->error));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            break;
        if (attempt < 100 && QFileInfo::exists(temporary))
            continue; // that name is taken: another
        fail(path, file.errorString());
    }
    const auto failAndClean = [&](const QString &cause) {
        file.close();
        QFile::remove(temporary);
        fail(path, cause);
    };

    qint64 written = 0;
    while (written < bytes.size()) {
        qint64 count = 0;
        if (faultAt(Step::Write) && fault->writtenBytes < bytes.size()) {
            const qint64 part = std::max<qint64>(0, fault->writtenBytes - written);
            if (part > 0 && file.write(bytes.data() + written, part) != part)
                failAndClean(file.errorString());
            if (!fault->silent)
                failAndClean(systemError(fault->error));
            // The disk said all of it went; the size check below finds out.
            count = bytes.size() - written;
        } else {
            count = file.write(bytes.data() + written, bytes.size() - written);
        }
        if (count <= 0)
            failAndClean(file.errorString());
        written += count;
    }
    if (!file.flush())
        failAndClean(file.errorString());
    if (faultAt(Step::Sync))
        failAndClean(systemError(fault->error));
    if (!syncToDisk(file))
        failAndClean(systemError(lastSystemError()));
    file.close();
    if (const qint64 size = QFileInfo(temporary).size(); size != bytes.size()) {
        QFile::remove(temporary);
        fail(path, QStringLiteral("%1 of %2 bytes on the disk").arg(size).arg(bytes.size()));
    }
    if (faultAt(Step::Rename)) {
        QFile::remove(temporary);
        fail(path, systemError(fault->error));
    }
    for (std::size_t attempt = 0; !renameOver(temporary, path); ++attempt) {
        const int error = lastSystemError();
        if (attempt == std::size(holdPausesMs) || !isPassingHold(error)) {
            QFile::remove(temporary);
            fail(path, systemError(error));
        }
        qCDebug(lcApp).noquote() << QStringLiteral("Datei belegt, neuer Versuch: ") + QDir::toNativeSeparators(path);
        QThread::msleep(holdPausesMs[attempt]);
    }
}

} // namespace VerifiedFile
