#pragma once

#include <QLoggingCategory>

// Diagnostics for the debug console, in German whatever the user-interface language;
// one category per feature so that a station's console can be narrowed to one.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcScan)
Q_DECLARE_LOGGING_CATEGORY(lcScanLog)
