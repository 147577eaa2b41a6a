/*
 * Defines lcAdmin once, so that files including the header share one category.
 */
#include "admin/admin_logging.h"

Q_LOGGING_CATEGORY(lcAdmin, "ostrevan.admin")
