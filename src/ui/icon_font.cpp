#include "ui/icon_font.h"

#include "ui/ui_logging.h"

#include <QFontDatabase>

namespace IconFont {

bool load()
{
    if (QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf")) >= 0)
        return true;
    qCWarning(lcUi) << "Symbolschrift nicht geladen";
    return false;
}

} // namespace IconFont
