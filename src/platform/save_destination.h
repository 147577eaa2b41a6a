#pragma once

#include "platform/dialog_channel.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

// Where an export goes: the platform's save dialog, then, for a file that is there already,
// the screen's own question whether to replace it (not every platform's dialog asks). The
// screens' exports share it, so that each asks the same way.
namespace SaveDestination {

struct Request
{
    QString title;
    // The suggested name, in the start folder.
    QString fileName;
    // Without the dot: "csv".
    QString extension;
};

// The folder the dialog starts in: the user's documents, else the home folder.
QString startFolder();

// The dialog's answer as a whole path in the platform's form (backslashes on Windows). A file
// URL or a plain path; a relative one (a dialog may hand back the bare name it was given)
// lies in the start folder.
QString chosenPath(const QVariant &chosen, const QString &startFolder);

// Opens `saveDialog` with {title, fileName, folder, extension, nameFilter} and, when the
// chosen file exists, `replaceDialog` with its path. Nothing when either is dismissed. The
// channels belong to the caller's screen: if the screen goes meanwhile, this never resumes.
QCoro::Task<std::optional<QString>> ask(DialogChannel &saveDialog, DialogChannel &replaceDialog, Request request);

// Replaces the file with the bytes through VerifiedFile, off the UI thread: syncing to the
// disk can take a while. Throws what VerifiedFile::replace throws.
QCoro::Task<> write(QString path, QByteArray bytes);

} // namespace SaveDestination
