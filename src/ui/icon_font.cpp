#include "ui/icon_font.h"

#include "ui/ui_logging.h"

#include <QFontDatabase>
#include <QResource>

namespace IconFont {

bool load()
{
    // Stored uncompressed in the executable and handed over in place: neither read into
    // memory nor unpacked, and FreeType touches only the pages it draws from.
    const QResource resource(QStringLiteral(":/fonts/OstrevanIcons-Regular.ttf"));
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression
        && QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
               reinterpret_cast<const char *>(resource.data()), static_cast<qsizetype>(resource.size())))
               >= 0)
        return true;
    if (QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/OstrevanIcons-Regular.ttf")) >= 0)
        return true;
    qCWarning(lcUi) << "Symbolschrift nicht geladen";
    return false;
}

} // namespace IconFont
