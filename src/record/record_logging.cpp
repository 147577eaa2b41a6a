/*
 * Defines the logging category that the record's warnings are written to.
 */
#include "record/record_logging.h"

Q_LOGGING_CATEGORY(lcRecord, "ostrevan.record")
