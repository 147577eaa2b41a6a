/*
 * Defines the lcGate logging category, which filter rules address as "ostrevan.gate".
 */
#include "gate/gate_logging.h"

Q_LOGGING_CATEGORY(lcGate, "ostrevan.gate")
