#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Holds the window's theme mode for this run. Never stored: every start follows
// the system. The QML engine makes the one instance when it is first read and
// releases it with the application.
class ThemeProvider : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ThemeMode themeMode READ themeMode WRITE setThemeMode NOTIFY themeModeChanged)

public:
    enum class ThemeMode { System, Light, Dark };
    Q_ENUM(ThemeMode)

    explicit ThemeProvider(QObject *parent = nullptr) : QObject(parent) {}

    ThemeMode themeMode() const { return _themeMode; }
    // Notifies on every call, also when the mode does not change.
    Q_INVOKABLE void setThemeMode(ThemeMode mode)
    {
        _themeMode = mode;
        emit themeModeChanged();
    }

signals:
    void themeModeChanged();

private:
    ThemeMode _themeMode = ThemeMode::System;
};
