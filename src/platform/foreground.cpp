/*
 * Passes on the right to take the foreground; a pid of zero or below admits any process.
 */
#include "platform/foreground.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

void allowForegroundFor(qint64 pid)
{
#ifdef Q_OS_WIN
    AllowSetForegroundWindow(pid > 0 ? DWORD(pid) : ASFW_ANY);
#else
    Q_UNUSED(pid);
#endif
}
