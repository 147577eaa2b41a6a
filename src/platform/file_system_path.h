#pragma once

#include <QString>

#include <filesystem>

// A path of Qt's for std::filesystem. On Windows an absolute path gets the "\\?\" form, so
// that folders deeper than MAX_PATH (260 characters) are still listed: the plain Win32 calls
// behind std::filesystem stop there unless the system enables long paths. Qt's own file
// classes add that form themselves.
std::filesystem::path fileSystemPath(const QString &path);
