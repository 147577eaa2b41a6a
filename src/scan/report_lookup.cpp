#include "scan/report_lookup.h"

#include "core/app_error.h"
#include "platform/file_system_path.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <string>
#include <string_view>

#include <filesystem>

#ifdef Q_OS_WIN
#include <QFileInfo>
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace {

// Names are tested in the file system's own encoding (UTF-8 bytes on POSIX, UTF-16 on
// Windows): decoding every name of a large folder would cost more than listing it.
template <typename Char> class NameFilter
{
public:
    using String = std::basic_string<Char>;
    using View = std::basic_string_view<Char>;

    NameFilter(String serialNumber, String orderNumber, String pass)
        : _serialNumber(std::move(serialNumber))
        , _orderNumber(std::move(orderNumber))
        , _pass(std::move(pass))
    {}

    bool matches(View name) const
    {
        return hasCsvExtension(name) && name.find(_serialNumber) != View::npos &&
               name.find(_orderNumber) != View::npos && name.find(_pass) != View::npos;
    }

private:
    static bool hasCsvExtension(View name)
    {
        // The extension starts at the last dot; a dot that starts the name marks a hidden
        // file, not an extension, so a file named ".csv" is no report.
        const auto dot = name.rfind(Char('.'));
        if (dot == View::npos || dot == 0 || name.size() - dot != 4)
            return false;
        const auto lower = [](Char c) { return c >= Char('A') && c <= Char('Z') ? Char(c + ('a' - 'A')) : c; };
        return lower(name[dot + 1]) == Char('c') && lower(name[dot + 2]) == Char('s') &&
               lower(name[dot + 3]) == Char('v');
    }

    String _serialNumber;
    String _orderNumber;
    String _pass;
};

AppError missingDirectory(const QString &directory)
{
    return serviceException(QStringLiteral("Directory does not exist: ") + QDir::toNativeSeparators(directory));
}

AppError listingFailed(const QString &directory, const QString &cause)
{
    return serviceException(QStringLiteral("Cannot list directory, path = '%1' (%2)").arg(QDir::toNativeSeparators(directory), cause));
}

// Qt's own form, '/', whatever the folder's text uses; what the operator sees is shown in
// the platform's form.
QString joinPath(const QString &directory, const QString &name)
{
    const bool endsWithSeparator = directory.endsWith(u'/') || directory.endsWith(QDir::separator());
    return endsWithSeparator ? directory + name : directory + u'/' + name;
}

using PathChar = std::filesystem::path::value_type;

// The lookup through std::filesystem, built everywhere: the tests hold the platform's own
// lookup against it.
QStringList listMatchingPortable(const QString &directory, const NameFilter<PathChar> &filter)
{
    namespace fs = std::filesystem;
    const fs::path folder = fileSystemPath(directory);
    std::error_code error;
    if (directory.isEmpty() || !fs::is_directory(folder, error))
        throw missingDirectory(directory);

    QStringList result;
    fs::directory_iterator entry(folder, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const auto name = entry->path().filename().native();
        if (!filter.matches(name))
            continue;
        // Follows links: a broken link is neither file nor folder.
        std::error_code typeError;
        if (entry->is_regular_file(typeError))
            result.append(joinPath(directory, QString::fromStdU16String(entry->path().filename().u16string())));
    }
    if (error)
        throw listingFailed(directory, QString::fromStdString(error.message()));
    return result;
}

NameFilter<PathChar> portableNameFilter(const QString &serialNumber, const QString &orderNumber)
{
    const auto native = [](const QString &text) { return std::filesystem::path(text.toStdU16String()).native(); };
    return {native(serialNumber), native(orderNumber), native(QStringLiteral("PASS"))};
}

#ifdef Q_OS_WIN

// Windows lists through Win32 itself: MinGW's std::filesystem iterates with a MAX_PATH buffer
// and misses a folder deeper than 260 characters even in the "\\?\" form.
QStringList listMatching(const QString &directory, const NameFilter<wchar_t> &filter)
{
    const std::wstring folder = fileSystemPath(directory).native();
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (directory.isEmpty() || attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw missingDirectory(directory);

    const std::wstring pattern = folder + (folder.ends_with(L'\\') ? L"*" : L"\\*");
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND)
            return {};
        throw listingFailed(directory, qt_error_string(int(GetLastError())));
    }
    const auto closeSearch = qScopeGuard([search] { FindClose(search); });

    QStringList result;
    do {
        const std::wstring_view name(entry.cFileName);
        if (!filter.matches(name) || (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        const QString path = joinPath(directory, QString::fromWCharArray(entry.cFileName));
        // Follows links: a broken link is neither file nor folder.
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || QFileInfo(path).isFile())
            result.append(path);
    } while (FindNextFileW(search, &entry));
    if (GetLastError() != ERROR_NO_MORE_FILES)
        throw listingFailed(directory, qt_error_string(int(GetLastError())));
    return result;
}

#endif

#ifndef Q_OS_WIN

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool isRegularFile(DIR *folder, const dirent &entry)
{
    if (entry.d_type == DT_REG)
        return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    // Follows links: a broken link is neither file nor folder.
    struct stat status;
    return fstatat(dirfd(folder), entry.d_name, &status, 0) == 0 && S_ISREG(status.st_mode);
}

QStringList listMatching(const QString &directory, const NameFilter<char> &filter)
{
    const QByteArray path = QFile::encodeName(directory);
    struct stat status;
    if (path.isEmpty() || stat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        throw missingDirectory(directory);

    DIR *folder = opendir(path.constData());
    if (!folder)
        throw listingFailed(directory, systemError(errno));
    const auto closeFolder = qScopeGuard([folder] { closedir(folder); });

    QStringList result;
    for (;;) {
        errno = 0;
        const dirent *entry = readdir(folder);
        if (!entry) {
            if (errno != 0)
                throw listingFailed(directory, systemError(errno));
            break;
        }
        if (filter.matches(entry->d_name) && isRegularFile(folder, *entry))
            result.append(joinPath(directory, QFile::decodeName(entry->d_name)));
    }
    return result;
}

NameFilter<char> nameFilter(const QString &serialNumber, const QString &orderNumber)
{
    return {QFile::encodeName(serialNumber).toStdString(), QFile::encodeName(orderNumber).toStdString(), "PASS"};
}

#endif

} // namespace

namespace ReportFiles {

QStringList findMatching(const QString &directory, const QString &serialNumber, const QString &orderNumber)
{
#ifdef Q_OS_WIN
    return listMatching(directory, portableNameFilter(serialNumber, orderNumber));
#else
    return listMatching(directory, nameFilter(serialNumber, orderNumber));
#endif
}

QStringList findMatchingPortable(const QString &directory, const QString &serialNumber, const QString &orderNumber)
{
    return listMatchingPortable(directory, portableNameFilter(serialNumber, orderNumber));
}

} // namespace ReportFiles
