/*
 * Defines the category that the operator code logs under.
 */
#include "operators/operator_logging.h"

Q_LOGGING_CATEGORY(lcOperators, "ostrevan.operators")
