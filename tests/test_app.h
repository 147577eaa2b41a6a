#pragma once

#include "app/my_app.h"
#include "settings/settings_store.h"

#include <QStringList>
#include <QCoreApplication>
#include <QTemporaryDir>

// The root application on a settings file of its own, handed to QML as App, for
// tests that load the real views.
class TestApp
{
public:
    explicit TestApp(const QStringList &systemLanguages = {QStringLiteral("en")})
        : _store(_settingsDir.filePath(QStringLiteral("settings.ini"))), _app(_store, systemLanguages)
    {
        MyApp::setInstance(&_app);
        // The late modules (platform/late_module.h) lie beside the application, one folder up.
        QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    }
    ~TestApp() { _store.waitForIdle(); }

    MyApp &app() { return _app; }
    SettingsStore &store() { return _store; }

private:
    QTemporaryDir _settingsDir;
    SettingsStore _store;
    MyApp _app;
};
