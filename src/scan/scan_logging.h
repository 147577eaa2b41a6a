#pragma once

#include <QLoggingCategory>

// Scanning: the input, the report lookup and check, and each scan's outcome.
Q_DECLARE_LOGGING_CATEGORY(lcScan)
