/*
 * Builds the theme menu's rows afresh on each call from the mode, its icon name and its localized
 * text, keeping no state.
 */
#include "theme/theme_menu.h"

#include "l10n/app_localizations.h"

QString ThemeMenuModel::iconFor(ThemeProvider::ThemeMode mode)
{
    switch (mode) {
    case ThemeProvider::ThemeMode::Light:
        return QStringLiteral("light_mode");
    case ThemeProvider::ThemeMode::Dark:
        return QStringLiteral("dark_mode");
    case ThemeProvider::ThemeMode::System:
        // System, like a value outside the enum, ends at the automatic icon below.
        break;
    }
    return QStringLiteral("brightness_auto");
}

QVariantList ThemeMenuModel::items(AppLocalizations *l10n)
{
    if (!l10n)
        return {};
    const auto row = [](ThemeProvider::ThemeMode mode, const QString &text) {
        // The mode goes to QML as its number: System 0, Light 1, Dark 2.
        return QVariantMap{{QStringLiteral("icon"), iconFor(mode)},
                           {QStringLiteral("text"), text},
                           {QStringLiteral("mode"), static_cast<int>(mode)}};
    };
    return {row(ThemeProvider::ThemeMode::System, l10n->themeSystem()),
            row(ThemeProvider::ThemeMode::Light, l10n->themeLight()),
            row(ThemeProvider::ThemeMode::Dark, l10n->themeDark())};
}
