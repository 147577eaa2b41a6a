#pragma once

#include <QLockFile>

// QLockFile finds a lock stale by the process it names. A process killed after creating its
// lock file and before writing its name into it leaves a lock that names nobody, which
// QLockFile takes for a live one until its stale time has passed (or for ever, without one).
namespace LockFiles {

// Removes such a lock once it is older than that moment can take. A live holder's lock is
// never removed: its native lock on the file (or its open handle on Windows) refuses that.
bool removeIfNamingNobody(QLockFile &lock);

// Takes the lock, waiting up to waitMs for its holder to let go or to be found gone.
bool lock(QLockFile &lock, int waitMs);

} // namespace LockFiles
