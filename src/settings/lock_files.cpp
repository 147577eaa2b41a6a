#include "settings/lock_files.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>

namespace {

// Creating a lock file and writing the holder's name into it follow each other at once.
constexpr qint64 unnamedLockAgeMs = 500;
constexpr int retryMs = 20;

} // namespace

namespace LockFiles {

bool removeIfNamingNobody(QLockFile &lock)
{
    qint64 pid = 0;
    QString hostName;
    QString appName;
    if (lock.getLockInfo(&pid, &hostName, &appName))
        return false;
    const QFileInfo file(lock.fileName());
    if (!file.exists() || file.lastModified().msecsTo(QDateTime::currentDateTime()) < unnamedLockAgeMs)
        return false;
    return lock.removeStaleLockFile();
}

bool lock(QLockFile &lock, int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    while (!lock.tryLock(retryMs)) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        removeIfNamingNobody(lock);
    }
    return true;
}

} // namespace LockFiles
