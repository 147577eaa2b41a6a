// The baseline of bench_idle: a Qt Quick Controls window in the Material style whose one
// text field has the focus, so that its cursor blinks, as the scanner screen's does.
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
            // As the station does: without a window manager no window is active on its own,
            // and the field of an inactive window has no blinking cursor.
            Component.onCompleted: requestActivate()
            TextField {
                x: 24
                y: 24
                width: 600
                focus: true
            }
        }
    )");
    return app.exec();
}
