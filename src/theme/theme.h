#pragma once

#include "theme/color_table.h"
#include "theme/theme_provider.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The colours every view draws with: the Material 3 roles of the light or the dark
// theme, the app's own surfaces, and the colours that carry a meaning (success, error,
// warning). It follows the theme mode of the ThemeProvider it is given; every property
// notifies when the window switches between light and dark.
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY changed)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY changed)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY changed)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant NOTIFY changed)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerLow READ surfaceContainerLow NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainer READ surfaceContainer NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerHigh READ surfaceContainerHigh NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerHighest READ surfaceContainerHighest NOTIFY changed)
    Q_PROPERTY(QColor outline READ outline NOTIFY changed)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant NOTIFY changed)
    // The app's own surfaces.
    Q_PROPERTY(QColor card READ card NOTIFY changed)
    Q_PROPERTY(QColor inputFill READ inputFill NOTIFY changed)
    Q_PROPERTY(QColor inputBorder READ inputBorder NOTIFY changed)
    Q_PROPERTY(QColor inputBorderFocused READ inputBorderFocused NOTIFY changed)
    Q_PROPERTY(QColor buttonFill READ buttonFill NOTIFY changed)
    Q_PROPERTY(QColor buttonBorder READ buttonBorder NOTIFY changed)
    // Colours that carry a meaning: a passed and a failed check (as a filled area, with
    // onVerdict on it, and as text or icon on a surface), a scanner at work, a value not
    // set yet.
    Q_PROPERTY(QColor success READ success NOTIFY changed)
    Q_PROPERTY(QColor error READ error NOTIFY changed)
    Q_PROPERTY(QColor onVerdict READ onVerdict NOTIFY changed)
    Q_PROPERTY(QColor successText READ successText NOTIFY changed)
    Q_PROPERTY(QColor errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QColor warning READ warning NOTIFY changed)
    // The band of a repeated pass: amber, with onVerdict on it, in both themes.
    Q_PROPERTY(QColor repeatBand READ repeatBand NOTIFY changed)
    Q_PROPERTY(QColor placeholder READ placeholder NOTIFY changed)

public:
    // Whether the system itself shows a dark window.
    static bool systemIsDark();
    // Whether the window is dark in a theme mode.
    static bool isDark(ThemeProvider::ThemeMode mode);

    // Not default-constructible, so that QML makes its instance with create().
    explicit Theme(ThemeProvider *provider, QObject *parent = nullptr);
    // The engine's instance follows the engine's ThemeProvider.
    static Theme *create(QQmlEngine *engine, QJSEngine *);

    bool dark() const { return _dark; }
    QColor primary() const { return role(&ColorRoles::primary); }
    QColor onPrimary() const { return role(&ColorRoles::onPrimary); }
    QColor primaryContainer() const { return role(&ColorRoles::primaryContainer); }
    QColor onPrimaryContainer() const { return role(&ColorRoles::onPrimaryContainer); }
    QColor secondary() const { return role(&ColorRoles::secondary); }
    QColor onSecondary() const { return role(&ColorRoles::onSecondary); }
    QColor secondaryContainer() const { return role(&ColorRoles::secondaryContainer); }
    QColor onSecondaryContainer() const { return role(&ColorRoles::onSecondaryContainer); }
    QColor surface() const { return role(&ColorRoles::surface); }
    QColor onSurface() const { return role(&ColorRoles::onSurface); }
    QColor surfaceVariant() const { return role(&ColorRoles::surfaceVariant); }
    QColor onSurfaceVariant() const { return role(&ColorRoles::onSurfaceVariant); }
    QColor surfaceContainerLow() const { return role(&ColorRoles::surfaceContainerLow); }
    QColor surfaceContainer() const { return role(&ColorRoles::surfaceContainer); }
    QColor surfaceContainerHigh() const { return role(&ColorRoles::surfaceContainerHigh); }
    QColor surfaceContainerHighest() const { return role(&ColorRoles::surfaceContainerHighest); }
    QColor outline() const { return role(&ColorRoles::outline); }
    QColor outlineVariant() const { return role(&ColorRoles::outlineVariant); }
    QColor card() const;
    QColor inputFill() const;
    QColor inputBorder() const;
    QColor inputBorderFocused() const;
    QColor buttonFill() const;
    QColor buttonBorder() const;
    QColor success() const;
    QColor error() const;
    QColor onVerdict() const;
    QColor successText() const;
    QColor errorText() const;
    QColor warning() const;
    QColor repeatBand() const { return QColor(0xFFFFC107); } // black on it: 12.6:1
    QColor placeholder() const;

signals:
    void changed();

private:
    void follow();
    bool modeIsDark() const;
    const ColorRoles &roles() const { return _dark ? darkColorRoles : lightColorRoles; }
    QColor role(QRgb ColorRoles::*member) const { return QColor::fromRgba(roles().*member); }

    QPointer<ThemeProvider> _provider;
    bool _dark = false;
};
