#pragma once

#include <QString>

// Where the station's record lives. On Windows the record and its outbox belong to this PC:
// in the local application data (%LOCALAPPDATA%), never the roaming profile (%APPDATA%), which
// would carry them to another PC or overwrite them at logoff. Earlier versions kept them in
// the roaming folder; the first start moves them.
namespace RecordLocation {

inline const QString fileName = QStringLiteral("record.sqlite");

// record.sqlite in QStandardPaths::AppLocalDataLocation.
QString defaultFilePath();
// The folder earlier versions used (QStandardPaths::AppDataLocation).
QString roamingFolder();

struct Found
{
    // The record to use: in `localFolder`, or where it was when it could not be moved.
    QString filePath;
    // Why a record found in the roaming folder could not be moved; empty when all is well.
    QString problem;
};

// Moves record.sqlite and its write-ahead log from `roamingFolder` to `localFolder`, unless
// the local folder has a record already (that one is the station's: the roaming one is left).
// Call it before anything opens the record. The log moves first and the database last, so an
// interrupted move is finished by the next start, and nothing committed is ever separated
// from its file; the shared-memory index is rebuilt by SQLite and is removed, not moved.
Found moveFromRoaming(const QString &roamingFolder, const QString &localFolder);

} // namespace RecordLocation
