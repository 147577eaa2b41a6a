#include "app/error_filter.h"
#include "app/keyboard_guard.h"
#include "app/my_app.h"
#include "services/settings_store.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

int main(int argc, char *argv[])
{
    QGuiApplication::setOrganizationName(QStringLiteral("Ostrevan"));
    QGuiApplication::setApplicationName(QStringLiteral("Ostrevan Scanner"));
    QGuiApplication app(argc, argv);

    // Sees every key event first and never stops its delivery.
    KeyboardGuard keyboardGuard;
    app.installEventFilter(&keyboardGuard);
    ErrorFilter::install();

    QQuickStyle::setStyle(QStringLiteral("Material"));

    MyApp root(SettingsStore::instance(), QLocale::system().uiLanguages());
    MyApp::setInstance(&root);

    QQmlApplicationEngine engine;
    QObject::connect(&root, &MyApp::localeChanged, &engine, &QQmlEngine::retranslate);
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Ostrevan/src/qml/Main.qml")));
    return app.exec();
}
