#pragma once

#include <QLoggingCategory>

// Diagnostics of the plant store and its sender, in German like the rest of the console.
Q_DECLARE_LOGGING_CATEGORY(lcPlantStore)
