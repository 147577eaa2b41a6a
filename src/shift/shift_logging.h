#pragma once

#include <QLoggingCategory>

// The shift counts: their settings and their count from the record.
Q_DECLARE_LOGGING_CATEGORY(lcShift)
