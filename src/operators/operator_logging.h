#pragma once

#include <QLoggingCategory>

// Operators: signing in and out, their PINs, and the settings that govern them.
Q_DECLARE_LOGGING_CATEGORY(lcOperators)
