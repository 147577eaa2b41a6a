#include "theme/theme.h"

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
    _dark = isDark(_provider ? _provider->themeMode() : ThemeProvider::ThemeMode::System);
}

Theme *Theme::create(QQmlEngine *engine, QJSEngine *)
{
    const int providerType = qmlTypeId("Ostrevan", 1, 0, "ThemeProvider");
    return new Theme(engine->singletonInstance<ThemeProvider *>(providerType));
}

void Theme::follow()
{
    const bool dark = isDark(_provider ? _provider->themeMode() : ThemeProvider::ThemeMode::System);
    if (dark == _dark)
        return;
    _dark = dark;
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
    return _dark ? QColor(0xFF404040) : outline();
}

QColor Theme::inputBorderFocused() const
{
    return primary();
}

QColor Theme::success() const
{
    return QColor(0xFF4CAF50);
}

QColor Theme::error() const
{
    return QColor(0xFFF44336);
}

QColor Theme::warning() const
{
    return QColor(0xFFFF9800);
}

QColor Theme::placeholder() const
{
    return QColor(0xFF9E9E9E);
}
