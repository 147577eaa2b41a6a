#pragma once

#include <QVariantMap>

// The application's colour roles by name (as QColor), generated from the seed
// 0xFF2196F3; the dark theme carries the station's high-contrast overrides.
QVariantMap themeColors(bool dark);
