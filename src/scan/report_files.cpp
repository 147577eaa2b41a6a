#include "scan/report_files.h"

#include "core/logging.h"
#include "core/app_error.h"
#include "scan/label_match.h"
#include "scan/text_trim.h"
#include "core/utf8_check.h"
#include "platform/file_system_path.h"


#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStringDecoder>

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

AppError readFailed(const QString &cause)
{
    return serviceException(QStringLiteral("Error reading file: ") + cause);
}

void openForReading(QFile &file)
{
    if (!file.open(QIODevice::ReadOnly))
        throw readFailed(QStringLiteral("Cannot open file, path = '%1' (%2)").arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
}

[[noreturn]] void throwReadError(const QFile &file)
{
    throw readFailed(QStringLiteral("Cannot read file, path = '%1' (%2)").arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
}

[[noreturn]] void throwInvalidUtf8(const QFile &file)
{
    // Strict: a report in another encoding must not be shown or validated half-garbled.
    throw readFailed(QStringLiteral("Invalid UTF-8 data, path = '%1'").arg(QDir::toNativeSeparators(file.fileName())));
}

QStringDecoder strictUtf8()
{
    return QStringDecoder(QStringConverter::Utf8,
                          QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
}

constexpr qsizetype kFoundTextLimit = 100;
constexpr qint64 kPieceSize = 1 << 20;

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

QString readText(const QString &filePath)
{
    QFile file(filePath);
    openForReading(file);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throwReadError(file);
    QStringDecoder decoder = strictUtf8();
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throwInvalidUtf8(file);
    return text;
}

bool linesNameTheUnit(QStringView content, const QString &serialNumber, const QString &orderNumber)
{
    // A final "\n" leaves an empty last line, which counts.
    QStringView lines[4];
    int count = 0;
    for (QStringView line : content.tokenize(u'\n')) {
        lines[count++] = line;
        if (count == 4)
            break;
    }
    if (count < 4)
        return false;

    const QString line3 = trimText(lines[2]);
    if (!line3.contains(serialNumber)) {
        qCDebug(lcScan).noquote() << QStringLiteral("Seriennummer ") + serialNumber +
                                  QStringLiteral(" nicht in Zeile 3 gefunden: ") + line3;
        return false;
    }
    const QString line4 = trimText(lines[3]);
    if (!line4.contains(orderNumber)) {
        qCDebug(lcScan).noquote() << QStringLiteral("Auftragsnummer ") + orderNumber +
                                  QStringLiteral(" nicht in Zeile 4 gefunden: ") + line4;
        return false;
    }
    return true;
}

ReportCheck check(const QString &filePath, const QString &serialNumber, const QString &orderNumber,
                  const QString &text, qsizetype shownLimit)
{
    QFile file(filePath);
    openForReading(file);

    // Valid UTF-8 is self-synchronising: the label's bytes occur in the file's bytes
    // exactly where the label occurs in its text. A label with a lone surrogate has no
    // UTF-8 form and occurs nowhere.
    const QByteArray needle = text.toUtf8();
    const bool validLabel = text.isValidUtf16();
    bool found = validLabel && needle.isEmpty();

    // The buffer holds what the search still needs of the previous piece (an occurrence
    // that spans two, or whose next character is not read yet, with the character
    // before it) and a sequence cut in two, then the next piece; it is allocated once.
    QByteArray buffer;
    buffer.reserve(needle.size() + 2 * LabelMatch::kContext + kPieceSize);
    qsizetype checkedUpTo = 0; // bytes before this are known to be valid UTF-8
    qsizetype searchFrom = 0; // occurrences before this are judged
    bool bufferStartsFile = true;

    // The beginning of the text: what is shown, and at least the first four lines.
    QString head;
    qsizetype lineBreaks = 0;
    qsizetype decodedLength = 0;

    for (;;) {
        const bool searching = validLabel && !found;
        const qsizetype keepFrom =
            searching ? std::max<qsizetype>(0, searchFrom - LabelMatch::kContext) : buffer.size();
        const qsizetype drop = std::min(keepFrom, checkedUpTo);
        buffer.remove(0, drop);
        checkedUpTo -= drop;
        searchFrom -= drop;
        bufferStartsFile = bufferStartsFile && drop == 0;
        const qsizetype kept = buffer.size();
        buffer.resize(kept + kPieceSize);
        const qint64 read = file.read(buffer.data() + kept, kPieceSize);
        if (read < 0)
            throwReadError(file);
        buffer.resize(kept + read);
        const bool atEnd = read == 0;

        const qsizetype valid =
            Utf8Check::validPrefix(buffer.constData() + checkedUpTo, buffer.size() - checkedUpTo, atEnd);
        if (valid < 0)
            throwInvalidUtf8(file);
        if (head.size() <= shownLimit || lineBreaks < 4) {
            QStringDecoder decoder = strictUtf8();
            const QString decoded = decoder.decode(QByteArrayView(buffer).sliced(checkedUpTo, valid));
            head += decoded;
            lineBreaks += decoded.count(QLatin1Char('\n'));
            decodedLength += decoded.size();
        } else {
            decodedLength += valid; // only compared with what is shown, which is shorter
        }
        checkedUpTo += valid;

        // At the end of the file the end is a boundary, which settles what waited for more.
        if (searching) {
            const LabelMatch::Search search =
                LabelMatch::findWhole(buffer, needle, searchFrom, bufferStartsFile, atEnd);
            found = search.found;
            searchFrom = search.resumeAt;
        }
        if (atEnd)
            break;
    }

    ReportCheck result;
    qsizetype shown = std::min(shownLimit, head.size());
    // Never half a surrogate pair.
    if (shown > 0 && shown < head.size() && head.at(shown - 1).isHighSurrogate())
        --shown;
    result.shownContent = head.left(shown);
    result.contentCut = decodedLength > shown;
    result.linesNameTheUnit = linesNameTheUnit(head, serialNumber, orderNumber);
    result.containsText = found;
    result.foundText = decodedLength <= kFoundTextLimit ? head : head.left(kFoundTextLimit) + QStringLiteral("...");
    return result;
}

} // namespace ReportFiles
