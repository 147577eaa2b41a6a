/*
 * Checks the colours of Theme in two ways. The first test loads a small QML view, switches the
 * mode through ThemeProvider and looks whether the bound properties follow. The second builds
 * provider and theme in C++ and measures the contrast of named colour pairs in both modes, using
 * luminance and contrast.
 */
#include "theme/theme.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include <cmath>

namespace {

// WCAG 2 relative luminance and contrast ratio of two opaque colours.
double luminance(const QColor &color)
{
    // Turns an sRGB channel from 0 to 1 into linear light: a straight line near black, a power
    // curve above it. A channel of 0.5 becomes about 0.214.
    const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    // The weights add up to 1, so black gives 0 and white 1.
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

// The order of the colours does not matter, as the lighter one goes on top. Black and white give
// 1.05 / 0.05 = 21, equal colours 1; the 0.05 also keeps the divisor above zero.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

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
        // QColor built from a QRgb ignores the alpha byte and is opaque, so six hex digits are
        // enough here.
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
        // Declared before the component and the view, so it is destroyed after them.
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // The properties are bindings, evaluated again only when Theme reports a change. A mode
        // switch that changed the colours without a signal would leave the old values here and
        // fail the test.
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
        // create returns null when the QML does not load, for instance because the module is not
        // found; errorString then tells why.
        QVERIFY2(view, qPrintable(component.errorString()));
        // From the other mode, so that the switch itself is seen.
        const int other = int(dark ? ThemeProvider::ThemeMode::Light : ThemeProvider::ThemeMode::Dark);
        // Untyped parameters of a QML function are QVariant to the meta-object system, so the int
        // has to be passed as one for the call to match.
        QMetaObject::invokeMethod(view.get(), "choose", Q_ARG(QVariant, other));
        QCOMPARE(view->property("dark").toBool(), !dark);
        QMetaObject::invokeMethod(view.get(), "choose", Q_ARG(QVariant, mode));
        QCOMPARE(view->property("dark").toBool(), dark);
        QCOMPARE(view->property("surface").value<QColor>(), surface);
        QCOMPARE(view->property("primary").value<QColor>(), primary);
    }

    // Every colour pair the views draw: text at 4.5:1, large text and control edges at 3:1.
    void everyPairIsReadable_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("foreground");
        QTest::addColumn<QString>("background");
        QTest::addColumn<double>("minimum");
        // The names are property names of Theme, looked up as text when the test runs. A pair that
        // a view starts to draw has to be added here by hand.
        const QList<std::tuple<const char *, const char *, double>> pairs{
            {"onSurface", "surface", 4.5},            {"onSurface", "card", 4.5},
            {"onSurface", "surfaceContainer", 4.5},   {"onSurface", "surfaceContainerHigh", 4.5},
            {"onSurfaceVariant", "surface", 4.5},     {"onSurfaceVariant", "card", 4.5},
            {"onSurfaceVariant", "surfaceContainer", 4.5},
            {"primary", "buttonFill", 4.5},           {"primary", "surface", 4.5},
            {"primary", "surfaceContainerHigh", 4.5}, {"warning", "surface", 4.5},
            {"placeholder", "card", 4.5},             {"onVerdict", "success", 4.5},
            {"onVerdict", "error", 4.5},              {"successText", "card", 4.5},
            {"errorText", "card", 4.5},               {"successText", "surfaceContainer", 4.5},
            {"surface", "onSurface", 4.5},            {"inputBorder", "surface", 3.0},
            {"inputBorderFocused", "surface", 3.0},   {"outline", "card", 3.0},
        };
        // Each pair is measured in both modes, as a colour that reads well on a light surface may
        // fail on a dark one.
        for (const bool dark : {false, true}) {
            for (const auto &[foreground, background, minimum] : pairs)
                QTest::addRow("%s %s on %s", dark ? "dark" : "light", foreground, background)
                    << dark << QString(foreground) << QString(background) << minimum;
        }
        // Dark buttons are told from their card by their edge.
        QTest::addRow("dark buttonBorder on card") << true << "buttonBorder" << "card" << 3.0;
    }
    void everyPairIsReadable()
    {
        QFETCH(bool, dark);
        QFETCH(QString, foreground);
        QFETCH(QString, background);
        QFETCH(double, minimum);
        // A provider of its own for each row, so no mode carries over. It is declared before the
        // theme that holds on to it and so outlives it.
        ThemeProvider provider;
        provider.setThemeMode(dark ? ThemeProvider::ThemeMode::Dark : ThemeProvider::ThemeMode::Light);
        Theme theme(&provider);
        const QColor fg = theme.property(qPrintable(foreground)).value<QColor>();
        const QColor bg = theme.property(qPrintable(background)).value<QColor>();
        // A misspelt name yields an invalid colour, whose channels read as black and could reach
        // the minimum by chance; hence this check before measuring.
        QVERIFY(fg.isValid() && bg.isValid());
        const double ratio = contrast(fg, bg);
        // The message gives the ratio with two decimals and both colour values, enough to adjust a
        // colour without a debugger.
        QVERIFY2(ratio >= minimum, qPrintable(QStringLiteral("%1 on %2: %3:1 (%4 on %5)")
                                                  .arg(foreground, background)
                                                  .arg(ratio, 0, 'f', 2)
                                                  .arg(fg.name(), bg.name())));
    }
};

// Not the guiless variant, as the view imports QtQuick, which needs a GUI application.
QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
