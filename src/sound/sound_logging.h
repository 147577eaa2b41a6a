#pragma once

#include <QLoggingCategory>

// The sound cues: their settings and their playing.
Q_DECLARE_LOGGING_CATEGORY(lcSound)
