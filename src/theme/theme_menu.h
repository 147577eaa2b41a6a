#pragma once

#include "theme/theme_provider.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AppLocalizations;

// The theme menu's icon per mode and its three rows.
class ThemeMenuModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Material icon name for a theme mode.
    Q_INVOKABLE static QString iconFor(ThemeProvider::ThemeMode mode);
    // The rows {icon, text, mode}: System, Light, Dark; none is marked.
    Q_INVOKABLE static QVariantList items(AppLocalizations *l10n);
};
