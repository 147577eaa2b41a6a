#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// The one way the application replaces a file it keeps (the settings, an export, the copy of
// an unreadable log). Qt's own saves were measured to report success after a write that a
// full disk cut short; here nothing is trusted: every write's count is checked, the file is
// flushed and synced to the disk, its size is checked, and only then is it renamed over the
// old file, which until that moment stays as it was.
namespace VerifiedFile {

// Replaces the file at `path` with `bytes`. Throws an "Exception" AppError that names the path
// and the cause ("No space left on device") and leaves the old file untouched.
void replace(const QString &path, QByteArrayView bytes);

// The steps of a write, for tests that make one of them fail as a full disk would.
enum class Step { Create, Write, Sync, Rename };
struct Fault
{
    Step step = Step::Write;
    // The system error the step fails with.
    int error = 0;
    // For Write: how much is really written before the fault.
    qint64 writtenBytes = 0;
    // For Write: the fault is silent, the write reports the whole count (the disk lies).
    bool silent = false;
};
// The fault the next replace() meets, once; nothing to clear it.
void injectFault(std::optional<Fault> fault);

} // namespace VerifiedFile
