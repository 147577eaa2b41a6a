/*
 * Builds the colour map in two steps: it is first filled from a scheme generated from one seed for
 * the requested brightness, then, for the dark theme, some entries are overwritten with fixed
 * values. The order matters, because the later assignment to a key wins. The map holds finished
 * colours, so no entry follows another one that changes afterwards.
 */
#include "app/theme_colors.h"

#include "app/color_scheme.h"

#include <QColor>

namespace {

constexpr std::uint32_t kSeed = 0xFF2196F3;

// Reads the value as 0xAARRGGBB and keeps its alpha, which QColor's constructor from a QRgb would
// ignore: 0xFF1A1A1A becomes opaque with 26 in each channel.
QColor argb(std::uint32_t value)
{
    return QColor::fromRgba(value);
}

} // namespace

QVariantMap themeColors(bool dark)
{
    const ColorScheme s = ColorScheme::fromSeed(kSeed, dark);
    QVariantMap c{
        {QStringLiteral("primary"), argb(s.primary)},
        {QStringLiteral("onPrimary"), argb(s.onPrimary)},
        {QStringLiteral("primaryContainer"), argb(s.primaryContainer)},
        {QStringLiteral("onPrimaryContainer"), argb(s.onPrimaryContainer)},
        {QStringLiteral("secondary"), argb(s.secondary)},
        {QStringLiteral("onSecondary"), argb(s.onSecondary)},
        {QStringLiteral("secondaryContainer"), argb(s.secondaryContainer)},
        {QStringLiteral("onSecondaryContainer"), argb(s.onSecondaryContainer)},
        {QStringLiteral("error"), argb(s.error)},
        {QStringLiteral("onError"), argb(s.onError)},
        {QStringLiteral("surface"), argb(s.surface)},
        {QStringLiteral("onSurface"), argb(s.onSurface)},
        {QStringLiteral("onSurfaceVariant"), argb(s.onSurfaceVariant)},
        {QStringLiteral("surfaceContainerLow"), argb(s.surfaceContainerLow)},
        {QStringLiteral("surfaceContainer"), argb(s.surfaceContainer)},
        {QStringLiteral("surfaceContainerHigh"), argb(s.surfaceContainerHigh)},
        {QStringLiteral("surfaceContainerHighest"), argb(s.surfaceContainerHighest)},
        {QStringLiteral("outline"), argb(s.outline)},
        {QStringLiteral("outlineVariant"), argb(s.outlineVariant)},
        {QStringLiteral("card"), argb(s.surfaceContainerLow)},
        {QStringLiteral("inputFill"), QColor(Qt::transparent)},
        {QStringLiteral("inputBorder"), argb(s.outline)},
        {QStringLiteral("inputBorderFocused"), argb(s.primary)},
    };
    // Roles not assigned here, such as outline, keep the colour generated for the dark scheme.
    if (dark) {
        c[QStringLiteral("surface")] = argb(0xFF000000);
        c[QStringLiteral("surfaceContainerHighest")] = argb(0xFF1A1A1A);
        c[QStringLiteral("onSurface")] = argb(0xFFFFFFFF);
        c[QStringLiteral("onSurfaceVariant")] = argb(0xFFE0E0E0);
        c[QStringLiteral("primary")] = argb(0xFF4FC3F7);
        c[QStringLiteral("onPrimary")] = argb(0xFF000000);
        c[QStringLiteral("primaryContainer")] = argb(0xFF0288D1);
        c[QStringLiteral("secondary")] = argb(0xFF81C784);
        c[QStringLiteral("onSecondary")] = argb(0xFF000000);
        c[QStringLiteral("error")] = argb(0xFFFF5252);
        c[QStringLiteral("onError")] = argb(0xFF000000);
        c[QStringLiteral("card")] = argb(0xFF1A1A1A);
        c[QStringLiteral("inputFill")] = argb(0xFF1A1A1A);
        c[QStringLiteral("inputBorder")] = argb(0xFF404040);
        // Set separately from primary: this entry was filled from s.primary, so the new primary
        // above does not reach it.
        c[QStringLiteral("inputBorderFocused")] = argb(0xFF4FC3F7);
    }
    return c;
}
