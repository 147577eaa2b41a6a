/*
 * Defines the category that logging rules address as ostrevan.record.plant.
 */
#include "record/plant_logging.h"

Q_LOGGING_CATEGORY(lcPlantStore, "ostrevan.record.plant")
