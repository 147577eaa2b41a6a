/*
 * Checks the rows that the language and theme menus are built from, without showing any menu. Qt
 * Test runs each slot ending in _data first, then calls the slot of the same name once per row of
 * that table. Both tests fetch the rows as variant maps and compare them by position, so the order
 * of the entries is checked along with their content.
 */
#include "l10n/app_localizations.h"
#include "l10n/language_selector.h"
#include "theme/theme_menu.h"

#include <QtTest>

class TestAppBarMenus : public QObject
{
    Q_OBJECT

private slots:
    void languageMenuMarksTheActiveLanguage_data()
    {
        QTest::addColumn<QString>("active");
        QTest::addColumn<int>("marked");
        QTest::newRow("de") << "de" << 0;
        QTest::newRow("en") << "en" << 1;
        QTest::newRow("ro") << "ro" << 2;
        // The code mo has no row of its own, so the Romanian row at index 2 must be marked.
        QTest::newRow("mo counts as ro") << "mo" << 2;
    }
    void languageMenuMarksTheActiveLanguage()
    {
        QFETCH(QString, active);
        QFETCH(int, marked);
        const QVariantList rows = LanguageSelectorModel::items(active);
        const QStringList codes{"de", "en", "ro"};
        const QStringList names{"Deutsch", "English", "Rom\u00e2n\u0103"};
        // The file check in the loop needs a resource path, not a URL: qrc:/flags/de.png has the
        // path /flags/de.png, which becomes :/flags/de.png.
        const QStringList flags{"qrc:/flags/de.png", "qrc:/flags/en.png", "qrc:/flags/ro.png"};
        // A failed comparison returns from the slot, so the loop never indexes past a shorter
        // list.
        QCOMPARE(rows.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QVariantMap row = rows[i].toMap();
            QCOMPARE(row["code"].toString(), codes[i]);
            QCOMPARE(row["name"].toString(), names[i]);
            QCOMPARE(row["flagImage"].toString(), flags[i]);
            // Bundled, so that every platform draws it, with or without a font of flag emoji.
            QVERIFY2(QFile::exists(":" + QUrl(flags[i]).path()), qPrintable(flags[i]));
            // Compares on every pass, so a second marked row fails just as a missing mark does.
            QCOMPARE(row["active"].toBool(), i == marked);
        }
        QCOMPARE(LanguageSelectorModel::option(active)["name"].toString(), names[marked]);
    }

    void themeMenuRowsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("en") << "en" << QStringList{"System", "Light", "Dark"};
        QTest::newRow("de") << "de" << QStringList{"System", "Hell", "Dunkel"};
        QTest::newRow("ro") << "ro" << QStringList{"Sistem", "Luminos", "\u00centunecat"};
    }
    void themeMenuRowsFollowTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        const auto l10n = lookupAppLocalizations(AppLocale{language, {}});
        const QVariantList rows = ThemeMenuModel::items(l10n.get());
        const QStringList icons{"brightness_auto", "light_mode", "dark_mode"};
        const QList<ThemeProvider::ThemeMode> modes{ThemeProvider::ThemeMode::System, ThemeProvider::ThemeMode::Light,
                                                    ThemeProvider::ThemeMode::Dark};
        QCOMPARE(rows.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QVariantMap row = rows[i].toMap();
            QCOMPARE(row["text"].toString(), texts[i]);
            QCOMPARE(row["icon"].toString(), icons[i]);
            QCOMPARE(row["mode"].toInt(), int(modes[i]));
            // The app bar shows the same icon as the row of the current mode.
            QCOMPARE(ThemeMenuModel::iconFor(modes[i]), icons[i]);
            // Unlike the language rows, these must not carry an active key at all, not even a
            // false one.
            QVERIFY(!row.contains("active"));
        }
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestAppBarMenus)
#include "tst_app_bar_menus.moc"
