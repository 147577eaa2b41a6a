#include "app/my_app.h"
#include "await_helpers.h"
#include "services/settings_store.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void valuesSurviveARestartOfTheStore()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("nested/settings.ini");
        const QString awkward = "C:\\Reports\\Line 3;\"quoted\" = ä ţ 漢\n[General]";
        {
            SettingsStore store(path);
            QCoro::waitFor(store.setValue(SettingsStore::csvDirectoryKey, awkward));
            QCoro::waitFor(store.setValue(SettingsStore::languageCodeKey, "en"));
            QCoro::waitFor(store.setValue(SettingsStore::scanLogsKey, "[]"));
            QCoro::waitFor(store.remove(SettingsStore::scanLogsKey));
        }
        SettingsStore reopened(path);
        QCOMPARE(QCoro::waitFor(reopened.value(SettingsStore::csvDirectoryKey)), std::optional<QString>(awkward));
        QCOMPARE(QCoro::waitFor(reopened.value(SettingsStore::languageCodeKey)), std::optional<QString>("en"));
        QCOMPARE(QCoro::waitFor(reopened.value(SettingsStore::scanLogsKey)), std::nullopt);
        // An empty string is a present value, not an absent one.
        QCoro::waitFor(reopened.setValue(SettingsStore::languageCodeKey, ""));
        QCOMPARE(QCoro::waitFor(reopened.value(SettingsStore::languageCodeKey)), std::optional<QString>(""));
    }

    void aFailedWriteReachesTheCaller()
    {
        QTemporaryDir dir;
        // A folder where the file should be: nothing can be written there.
        QVERIFY(QDir().mkpath(dir.filePath("settings.ini")));
        SettingsStore store(dir.filePath("settings.ini"));
        QVERIFY(waitForError(store.setValue(SettingsStore::languageCodeKey, "en")).startsWith("Exception: "));
    }

    void languageFollowsTheSystemUntilTheSavedOneIsRead_data()
    {
        QTest::addColumn<QString>("saved"); // "-" for nothing saved
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("nothing saved") << "-" << QStringList{"fr-FR", "en-US"} << "en"
                                       << "en";
        QTest::newRow("saved en wins") << "en" << QStringList{"ro-RO"} << "ro"
                                       << "en";
        QTest::newRow("saved unknown shows German") << "xx" << QStringList{"en-US"} << "en"
                                                    << "de";
        QTest::newRow("saved empty shows German") << "" << QStringList{"en-US"} << "en"
                                                  << "de";
    }
    void languageFollowsTheSystemUntilTheSavedOneIsRead()
    {
        QFETCH(QString, saved);
        QFETCH(QStringList, system);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("settings.ini"));
        if (saved != "-")
            QCoro::waitFor(store.setValue(SettingsStore::languageCodeKey, saved));

        // Hold the store busy so that the first frame's language can be seen.
        QSemaphore gate;
        store.run([&gate](SettingsAccess &) { gate.acquire(); });
        MyApp app(store, system);
        QCOMPARE(app.languageCode(), before);
        QCOMPARE(app.l10n()->localeName(), before);
        gate.release();
        QTRY_COMPARE(app.languageCode(), after);
        QCOMPARE(app.l10n()->localeName(), after);
    }

    void pickedLanguageIsAppliedAtOnceAndSaved()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("settings.ini"));
        MyApp app(store, {"de-DE"});
        store.waitForIdle();
        QSignalSpy spy(&app, &MyApp::localeChanged);
        app.setLocale("mo");
        // State first: the new language shows before the store has answered.
        QCOMPARE(app.languageCode(), QString("ro"));
        QCOMPARE(spy.count(), 1);
        store.waitForIdle();
        QCOMPARE(QCoro::waitFor(store.value(SettingsStore::languageCodeKey)), std::optional<QString>("ro"));
        QCOMPARE(app.l10n()->appTitle(), QString("Ostrevan Scanner"));
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
