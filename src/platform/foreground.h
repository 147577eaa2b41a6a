#pragma once

#include <QtGlobal>

// Windows gives the foreground only to the process the user last worked in. A second start is
// that process, so before it asks the running application to come to the front it passes its
// right on; without that, Windows only flashes the running window's taskbar button. The pid of
// the running application, or 0 when it is not known (then any process may take it).
// Nothing to do on other systems.
void allowForegroundFor(qint64 pid);
