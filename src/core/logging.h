#pragma once

#include <QLoggingCategory>

// Diagnostics for the debug console, in German whatever the user-interface language. Each
// feature declares its own category in its folder (scan/scan_logging.h, record/record_database.h,
// signal/signal_logging.h…), named ostrevan.<feature>, so that a station's console can be
// narrowed to one. This one serves the ground floor and the application's start: "ostrevan.app"
// (the files' retries, the single instance).
Q_DECLARE_LOGGING_CATEGORY(lcApp)
