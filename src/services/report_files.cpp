/*
 * Lists the test reports in a folder that match a scanned unit and reads a report as text,
 * blocking on the disk. Listing is written once for Windows with std::filesystem and once for
 * other systems with POSIX calls; both use the same filter template, instantiated for the
 * platform's own character type. Names are tested before file types, so an entry with the wrong
 * name costs no further query. Failures are thrown as errors that carry the path.
 */
#include "services/report_files.h"

#include "models/app_error.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStringDecoder>

#include <string>
#include <string_view>

#ifdef Q_OS_WIN
#include <filesystem>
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

    // An empty serial or order number does not narrow the result, because find succeeds at once
    // for an empty string.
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
        // The difference counts the dot and what follows: in report.CSV the dot is at 6 and the
        // size is 10, which gives 4. It also ensures that the three indexes below exist.
        if (dot == View::npos || dot == 0 || name.size() - dot != 4)
            return false;
        // Changes only A to Z and does not depend on the locale.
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
    return serviceException(QStringLiteral("Directory does not exist: ") + directory);
}

AppError listingFailed(const QString &directory, const QString &cause)
{
    return serviceException(QStringLiteral("Cannot list directory, path = '%1' (%2)").arg(directory, cause));
}

QString joinPath(const QString &directory, const QString &name)
{
    // On Windows a folder may end in '/' or in a backslash, so both are tested. The root "/" gives
    // "/name" and not "//name".
    const bool endsWithSeparator = directory.endsWith(u'/') || directory.endsWith(QDir::separator());
    return endsWithSeparator ? directory + name : directory + QDir::separator() + name;
}

#ifdef Q_OS_WIN

QStringList listMatching(const QString &directory, const NameFilter<wchar_t> &filter)
{
    namespace fs = std::filesystem;
    const fs::path folder(directory.toStdWString());
    std::error_code error;
    // With an error code passed in, a failed query returns false and does not throw, so it ends
    // here as well.
    if (!fs::is_directory(folder, error))
        throw missingDirectory(directory);

    QStringList result;
    fs::directory_iterator entry(folder, error);
    // A plain ++ would throw a filesystem error of its own. increment stores the failure in error,
    // and the check after the loop tells a broken listing from a finished one.
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const std::wstring name = entry->path().filename().wstring();
        if (!filter.matches(name))
            continue;
        // Follows links: a broken link is neither file nor folder.
        std::error_code typeError;
        // The type query has its own error code: an entry whose type cannot be determined is left
        // out, while the listing goes on.
        if (entry->is_regular_file(typeError))
            result.append(joinPath(directory, QString::fromStdWString(name)));
    }
    if (error)
        throw listingFailed(directory, QString::fromStdString(error.message()));
    return result;
}

NameFilter<wchar_t> nameFilter(const QString &serialNumber, const QString &orderNumber)
{
    return {serialNumber.toStdWString(), orderNumber.toStdWString(), L"PASS"};
}

#else

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The type usually comes with the directory entry and costs nothing. Only a link or an unknown
// type needs fstatat, which resolves the name relative to the open folder.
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
    // Checked ahead of opendir so that a missing folder and one that exists but cannot be opened
    // give different messages.
    if (path.isEmpty() || stat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        throw missingDirectory(directory);

    DIR *folder = opendir(path.constData());
    if (!folder)
        throw listingFailed(directory, systemError(errno));
    // Closes the folder on every way out, including the throw inside the loop.
    const auto closeFolder = qScopeGuard([folder] { closedir(folder); });

    QStringList result;
    for (;;) {
        // readdir returns null both at the end and on failure, and only a failure sets errno. A
        // value left over from an earlier call, such as fstatat, would make a normal end look like
        // an error.
        errno = 0;
        const dirent *entry = readdir(folder);
        if (!entry) {
            if (errno != 0)
                throw listingFailed(directory, systemError(errno));
            break;
        }
        // The entry may be overwritten by the next readdir, so its name is turned into a QString
        // of its own here.
        if (filter.matches(entry->d_name) && isRegularFile(folder, *entry))
            result.append(joinPath(directory, QFile::decodeName(entry->d_name)));
    }
    return result;
}

NameFilter<char> nameFilter(const QString &serialNumber, const QString &orderNumber)
{
    // Encoded the way QFile encodes file names, so that the bytes can be compared with d_name
    // directly.
    return {QFile::encodeName(serialNumber).toStdString(), QFile::encodeName(orderNumber).toStdString(), "PASS"};
}

#endif

AppError readFailed(const QString &cause)
{
    return serviceException(QStringLiteral("Error reading file: ") + cause);
}

} // namespace

namespace ReportFiles {

QStringList findMatching(const QString &directory, const QString &serialNumber, const QString &orderNumber)
{
    return listMatching(directory, nameFilter(serialNumber, orderNumber));
}

QString readText(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw readFailed(QStringLiteral("Cannot open file, path = '%1' (%2)").arg(filePath, file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll alone does not tell a failed read from a complete one, and a shortened report could
    // still be valid UTF-8.
    if (file.error() != QFileDevice::NoError)
        throw readFailed(QStringLiteral("Cannot read file, path = '%1' (%2)").arg(filePath, file.errorString()));

    // Strict: a report in another encoding must not be shown or validated half-garbled.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    // The result must be a QString and not auto: decode returns a lazy object, and the conversion
    // that sets hasError runs only here. Stateless makes a sequence cut off at the end of the file
    // an error too.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw readFailed(QStringLiteral("Invalid UTF-8 data, path = '%1'").arg(filePath));
    return text;
}

} // namespace ReportFiles
