#pragma once

#include <QLoggingCategory>

// The quality gate: the hold after a failure, where it is stored, and its acknowledgements.
Q_DECLARE_LOGGING_CATEGORY(lcGate)
