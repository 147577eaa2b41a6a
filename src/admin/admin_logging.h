#pragma once

#include <QLoggingCategory>

// The administrator's page: its settings, the PIN and the counts it resets.
Q_DECLARE_LOGGING_CATEGORY(lcAdmin)
