/*
 * Defines the lcSignal logging category, which filter rules address as ostrevan.signal.
 */
#include "signal/signal_logging.h"

Q_LOGGING_CATEGORY(lcSignal, "ostrevan.signal")
