#pragma once

#include <cstdint>

// Material 3 colour roles derived from one seed colour ("tonal spot" scheme,
// standard contrast). Plain C++ so it can be used before any Qt type exists.
struct ColorScheme
{
    std::uint32_t primary, onPrimary, primaryContainer, onPrimaryContainer, inversePrimary, secondary, onSecondary,
        secondaryContainer, onSecondaryContainer, tertiary, onTertiary, tertiaryContainer, onTertiaryContainer, error,
        onError, errorContainer, onErrorContainer, background, onBackground, surface, onSurface, surfaceVariant,
        onSurfaceVariant, surfaceDim, surfaceBright, surfaceContainerLowest, surfaceContainerLow, surfaceContainer,
        surfaceContainerHigh, surfaceContainerHighest, inverseSurface, inverseOnSurface, outline, outlineVariant,
        shadow, scrim, surfaceTint; // ARGB 0xAARRGGBB

    // Every role is opaque; the seed's alpha channel is ignored.
    static ColorScheme fromSeed(std::uint32_t seedArgb, bool dark);
};
