#include "record/record_location.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString failure(const QString &from, const QString &to, const QString &reason)
{
    return QStringLiteral("The record %1 could not be moved to %2: %3")
        .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to), reason);
}

} // namespace

namespace RecordLocation {

QString defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + u'/' + fileName;
}

QString roamingFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

Found moveFromRoaming(const QString &roamingFolder, const QString &localFolder)
{
    const QString target = QDir(localFolder).filePath(fileName);
    const QString source = QDir(roamingFolder).filePath(fileName);
    if (QDir(roamingFolder).absolutePath() == QDir(localFolder).absolutePath() || QFileInfo::exists(target) ||
        !QFileInfo::exists(source))
        return {target, {}};
    if (!QDir().mkpath(localFolder))
        return {source, failure(source, target, QStringLiteral("the folder cannot be created"))};
    // A log left in the local folder by an interrupted move belongs with the database still to
    // come; one in the roaming folder is newer only if the move never began.
    const QString wal = QStringLiteral("-wal");
    if (QFileInfo::exists(source + wal)) {
        QFile::remove(target + wal);
        QFile log(source + wal);
        if (!log.rename(target + wal))
            return {source, failure(source, target, log.errorString())};
    }
    QFile::remove(source + QStringLiteral("-shm"));
    QFile::remove(target + QStringLiteral("-shm"));
    QFile database(source);
    if (!database.rename(target)) {
        // Put the log back beside its database, so that the roaming record stays whole.
        if (QFileInfo::exists(target + wal) && !QFileInfo::exists(source + wal))
            QFile::rename(target + wal, source + wal);
        return {source, failure(source, target, database.errorString())};
    }
    return {target, {}};
}

} // namespace RecordLocation
