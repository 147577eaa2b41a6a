#pragma once

#include <QObject>
#include <QString>

// A part of the application built as a module of its own and loaded when it is first needed,
// not at the start: a module's libraries (Qt Multimedia with the sound server's, ZXing) are
// mapped when it loads, so the executable, which does not link them, reaches its first frame
// without them. Modules lie beside the executable; tests add their folder with
// QCoreApplication::addLibraryPath.
namespace LateModule {

// The module's plugin object, loaded once and kept for the rest of the run; null, with a
// warning on the console, when the module is not there or cannot be loaded.
QObject *load(const QString &name);

// The module's interface (declared with Q_DECLARE_INTERFACE), or null as load().
template <typename Interface> Interface *load(const QString &name)
{
    return qobject_cast<Interface *>(load(name));
}

} // namespace LateModule
