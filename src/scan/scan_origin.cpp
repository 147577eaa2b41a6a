/*
 * Turns scan origins into stored names and back; the reverse lookup compares against the forward
 * one, so each spelling lives in one place.
 */
#include "scan/scan_origin.h"

QString scanOriginName(ScanOrigin origin)
{
    switch (origin) {
    case ScanOrigin::Typed:
        return QStringLiteral("typed");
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

std::optional<ScanOrigin> scanOriginNamed(const QString &name)
{
    // An origin left out of this list could be stored but not read back; "unknown" matches none
    // and gives nullopt.
    for (const ScanOrigin origin :
         {ScanOrigin::Wedge, ScanOrigin::Typed, ScanOrigin::Paste, ScanOrigin::Camera, ScanOrigin::Serial}) {
        if (scanOriginName(origin) == name)
            return origin;
    }
    return std::nullopt;
}

QString unknownScanOriginName()
{
    return QStringLiteral("unknown");
}
