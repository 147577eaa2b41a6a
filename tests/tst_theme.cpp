#include "theme/theme.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

class TestTheme : public QObject
{
    Q_OBJECT

private slots:
    // Views read their colours from Theme; the theme menu sets ThemeProvider's mode.
    void viewsFollowTheThemeMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("surface");
        QTest::addColumn<QColor>("primary");
        QTest::newRow("dark") << int(ThemeProvider::ThemeMode::Dark) << true << QColor(QRgb(0x000000)) << QColor(QRgb(0x4fc3f7));
        QTest::newRow("light") << int(ThemeProvider::ThemeMode::Light) << false << QColor(QRgb(0xf8f9ff))
                               << QColor(QRgb(0x36618e));
    }
    void viewsFollowTheThemeMode()
    {
        QFETCH(int, mode);
        QFETCH(bool, dark);
        QFETCH(QColor, surface);
        QFETCH(QColor, primary);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Ostrevan
            QtObject {
                property bool dark: Theme.dark
                property color surface: Theme.surface
                property color primary: Theme.primary
                function choose(mode) { ThemeProvider.setThemeMode(mode) }
            }
        )",
                          QUrl(QStringLiteral("qrc:/test/View.qml")));
        std::unique_ptr<QObject> view(component.create());
        QVERIFY2(view, qPrintable(component.errorString()));
        // From the other mode, so that the switch itself is seen.
        const int other = int(dark ? ThemeProvider::ThemeMode::Light : ThemeProvider::ThemeMode::Dark);
        QMetaObject::invokeMethod(view.get(), "choose", Q_ARG(QVariant, other));
        QCOMPARE(view->property("dark").toBool(), !dark);
        QMetaObject::invokeMethod(view.get(), "choose", Q_ARG(QVariant, mode));
        QCOMPARE(view->property("dark").toBool(), dark);
        QCOMPARE(view->property("surface").value<QColor>(), surface);
        QCOMPARE(view->property("primary").value<QColor>(), primary);
    }
};

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
