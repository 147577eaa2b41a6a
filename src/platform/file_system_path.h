#pragma once

#include <QString>

#include <filesystem>

// A path of Qt's for std::filesystem. On Windows an absolute path gets the "\\?\" form, so
// that folders deeper than MAX_PATH (260 characters) are still listed: the plain Win32 calls
// behind std::filesystem stop there unless the system enables long paths. Qt's own file
// classes add that form themselves.
std::filesystem::path fileSystemPath(const QString &path);

// One spelling for every spelling of the same absolute path: cleaned, and on Windows with
// backslashes and in lower case, since its file names ignore case ("C:/Users/Ana" and
// "c:\users\ana" are one folder). Keys by path, never for opening a file.
QString pathKey(const QString &absolutePath);
