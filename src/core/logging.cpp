/*
 * Defines the logging category that console filters address as ostrevan.app.
 */
#include "core/logging.h"

Q_LOGGING_CATEGORY(lcApp, "ostrevan.app")
