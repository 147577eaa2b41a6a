#pragma once

// The system's own codes for the faults the tests make, as the file layer reports them:
// errno's on POSIX, GetLastError's on Windows.

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
constexpr int diskFullError = ERROR_DISK_FULL;
constexpr int pathNotFoundError = ERROR_PATH_NOT_FOUND;
#else
#include <cerrno>
constexpr int diskFullError = ENOSPC;
constexpr int pathNotFoundError = ENOENT;
#endif
