#include "theme/theme.h"

#include "core/assign_changed.h"

#include <QGuiApplication>
#include <QPalette>
#include <QQmlEngine>

bool Theme::systemIsDark()
{
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

bool Theme::isDark(ThemeProvider::ThemeMode mode)
{
    switch (mode) {
    case ThemeProvider::ThemeMode::Light:
        return false;
    case ThemeProvider::ThemeMode::Dark:
        return true;
    case ThemeProvider::ThemeMode::System:
        break;
    }
    return systemIsDark();
}

Theme::Theme(ThemeProvider *provider, QObject *parent) : QObject(parent), _provider(provider)
{
    if (_provider)
        connect(_provider, &ThemeProvider::themeModeChanged, this, &Theme::follow);
    _dark = modeIsDark();
}

Theme *Theme::create(QQmlEngine *engine, QJSEngine *)
{
    const int providerType = qmlTypeId("Ostrevan", 1, 0, "ThemeProvider");
    return new Theme(engine->singletonInstance<ThemeProvider *>(providerType));
}

bool Theme::modeIsDark() const
{
    return isDark(_provider ? _provider->themeMode() : ThemeProvider::ThemeMode::System);
}

void Theme::follow()
{
    const bool dark = modeIsDark();
    if (assignChanged(_dark, dark))
        emit changed();
}

QColor Theme::card() const
{
    return _dark ? QColor(0xFF1A1A1A) : surfaceContainerLow();
}

QColor Theme::inputFill() const
{
    return _dark ? QColor(0xFF1A1A1A) : QColor(Qt::transparent);
}

QColor Theme::inputBorder() const
{
    // Bright enough in the dark to show where the field is (3:1 against the page).
    return outline();
}

QColor Theme::inputBorderFocused() const
{
    return primary();
}

QColor Theme::buttonFill() const
{
    return _dark ? QColor(0xFF2A2D32) : surfaceContainerLow();
}

QColor Theme::buttonBorder() const
{
    // Light buttons stand out by their shadow, dark ones by this edge.
    return _dark ? outline() : QColor(Qt::transparent);
}

QColor Theme::success() const
{
    return QColor(0xFF4CAF50);
}

QColor Theme::error() const
{
    return QColor(0xFFF44336);
}

QColor Theme::onVerdict() const
{
    // Black reads on both the green (7.6:1) and the red (5.7:1); white would not.
    return QColor(0xFF000000);
}

QColor Theme::successText() const
{
    return _dark ? success() : QColor(0xFF1B5E20);
}

QColor Theme::errorText() const
{
    return _dark ? error() : QColor(0xFFC62828);
}

QColor Theme::warning() const
{
    // Orange, darkened in the light theme to be read at helper-text size.
    return _dark ? QColor(0xFFFF9800) : QColor(0xFFA15200);
}

QColor Theme::placeholder() const
{
    return _dark ? QColor(0xFF9E9E9E) : QColor(0xFF616161);
}
