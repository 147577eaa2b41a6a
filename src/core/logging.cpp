/*
 * Defines the logging categories whose names filter rules match.
 */
#include "core/logging.h"

Q_LOGGING_CATEGORY(lcApp, "ostrevan.app")
Q_LOGGING_CATEGORY(lcScan, "ostrevan.scan")
Q_LOGGING_CATEGORY(lcScanLog, "ostrevan.scanlog")
