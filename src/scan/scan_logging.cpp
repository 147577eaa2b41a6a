/*
 * Defines the scan logging category once, for all users of its header.
 */
#include "scan/scan_logging.h"

Q_LOGGING_CATEGORY(lcScan, "ostrevan.scan")
