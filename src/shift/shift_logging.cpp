/*
 * Defines the one lcShift category object that the header only declares.
 */
#include "shift/shift_logging.h"

Q_LOGGING_CATEGORY(lcShift, "ostrevan.shift")
