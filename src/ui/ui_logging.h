#pragma once

#include <QLoggingCategory>

// The shared look: the icon font and the theme.
Q_DECLARE_LOGGING_CATEGORY(lcUi)
