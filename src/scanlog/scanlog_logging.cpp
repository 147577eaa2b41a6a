/*
 * Defines the logging category in one translation unit; filter rules match its string name.
 */
#include "scanlog/scanlog_logging.h"

Q_LOGGING_CATEGORY(lcScanLog, "ostrevan.scanlog")
