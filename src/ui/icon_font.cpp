/*
 * Registers the bundled icon font with Qt and logs a warning when that fails.
 */
#include "ui/icon_font.h"

#include "core/logging.h"

#include <QFontDatabase>

namespace IconFont {

bool load()
{
    // Font ids start at 0; -1 means failure.
    if (QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf")) >= 0)
        return true;
    qCWarning(lcApp) << "Symbolschrift nicht geladen";
    return false;
}

} // namespace IconFont
