#pragma once

#include <QLoggingCategory>

// The station's record: its file, what goes into it, its retention and its outbox.
Q_DECLARE_LOGGING_CATEGORY(lcRecord)
