/*
 * Finds a module by name along Qt's library paths, loads it as a plugin and remembers the outcome
 * for each name, so that later calls answer from the table without touching the disk.
 */
#include "platform/late_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPluginLoader>

namespace LateModule {

QObject *load(const QString &name)
{
    // Loaded once: a plugin's instance lives until the application ends.
    static QHash<QString, QObject *> loaded;
    if (const auto found = loaded.constFind(name); found != loaded.constEnd())
        return *found;
#ifdef Q_OS_WIN
    const QString fileName = name + QStringLiteral(".dll");
#else
    const QString fileName = name + QStringLiteral(".so");
#endif
    // The executable's folder comes first in the library paths.
    QString problem = QStringLiteral("not found beside the application");
    QObject *instance = nullptr;
    for (const QString &folder : QCoreApplication::libraryPaths()) {
        const QString path = QDir(folder).filePath(fileName);
        if (!QFileInfo::exists(path))
            continue;
        // The loader may go out of scope: its destructor does not unload the library, so the
        // instance stays valid.
        QPluginLoader loader(path);
        instance = loader.instance();
        if (instance)
            break;
        problem = loader.errorString();
    }
    if (!instance)
        qWarning("The module %s cannot be loaded: %s", qPrintable(fileName), qPrintable(problem));
    // A failure is stored too, as null: a library path added afterwards no longer helps that name.
    loaded.insert(name, instance);
    return instance;
}

} // namespace LateModule
