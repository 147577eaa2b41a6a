/*
 * Gives lcSound its single definition; logging rules select it by "ostrevan.sound".
 */
#include "sound/sound_logging.h"

Q_LOGGING_CATEGORY(lcSound, "ostrevan.sound")
