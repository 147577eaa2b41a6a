#include "scan/scan_origin.h"

QString scanOriginName(ScanOrigin origin)
{
    switch (origin) {
    case ScanOrigin::Paste:
        return QStringLiteral("paste");
    case ScanOrigin::Camera:
        return QStringLiteral("camera");
    case ScanOrigin::Serial:
        return QStringLiteral("serial");
    case ScanOrigin::Wedge:
        break;
    }
    return QStringLiteral("wedge");
}
