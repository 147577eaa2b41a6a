#include "platform/file_system_path.h"

#include <QDir>

std::filesystem::path fileSystemPath(const QString &path)
{
#ifdef Q_OS_WIN
    // The "\\?\" form is taken as it stands, with no "." or ".." resolved: clean it first.
    QString native = QDir::toNativeSeparators(QDir::cleanPath(path));
    if (native.startsWith(QLatin1String("\\\\?\\")) || QDir::isRelativePath(path))
        return std::filesystem::path(native.toStdU16String());
    if (native.startsWith(QLatin1String("\\\\")))
        native = QLatin1String("\\\\?\\UNC\\") + native.mid(2); // \\server\share\...
    else
        native.prepend(QLatin1String("\\\\?\\"));
    // A drive's root keeps its separator ("C:\"); cleanPath leaves "C:" for "C:/".
    if (native.endsWith(u':'))
        native.append(u'\\');
    return std::filesystem::path(native.toStdU16String());
#else
    return std::filesystem::path(path.toStdU16String());
#endif
}

QString pathKey(const QString &absolutePath)
{
    const QString clean = QDir::cleanPath(absolutePath);
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(clean).toLower();
#else
    return clean;
#endif
}
