#pragma once

#include <QLoggingCategory>

// The scan log: its stored entries, the log viewer and its exports.
Q_DECLARE_LOGGING_CATEGORY(lcScanLog)
