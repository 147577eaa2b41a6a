#include "ui/icon_font.h"

#include "ui/ui_logging.h"

#include <QFontDatabase>

namespace IconFont {

bool load()
{
    // A system that has the font already (Debian's fonts-material-design-icons-iconfont) is
    // given its own copy by the font matching whatever the application adds; adding ours too
    // would only cost the start a parse of 350 KB.
    if (QFontDatabase::hasFamily(QStringLiteral("Material Icons")))
        return true;
    if (QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf")) >= 0)
        return true;
    qCWarning(lcUi) << "Symbolschrift nicht geladen";
    return false;
}

} // namespace IconFont
