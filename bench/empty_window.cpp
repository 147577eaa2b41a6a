// The baseline of bench_startup: the emptiest Qt Quick Controls window in the Material
// style, started the way the application starts.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData(R"(
        import QtQuick
        import QtQuick.Controls
        ApplicationWindow {
            width: 1100
            height: 820
            visible: true
        }
    )");
    return app.exec();
}
