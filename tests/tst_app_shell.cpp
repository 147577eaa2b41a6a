/*
 * Exercises a keyboard event filter, a filter on Qt's message log, a theme setting, and the
 * application object with its language and notices. The tests on the application object each build
 * it on a settings store whose file lies in a fresh temporary folder. That store answers
 * asynchronously, so these tests wait for it to go idle or poll before they compare what depends
 * on it. The message test swaps the handler that the whole process shares, and puts the former one
 * back before it compares.
 */
#include "app/error_filter.h"
#include "app/keyboard_guard.h"
#include "app/my_app.h"
#include "settings/settings_store.h"
#include "theme/theme_provider.h"

#include <QCoroTask>
#include <QDir>
#include <QKeyEvent>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Outside any class because a Qt message handler is a plain function pointer and carries no
// object. It keeps its content from row to row, so the test clears it first.
QStringList passedMessages;
void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    passedMessages << message;
}
} // namespace

// Qt Test runs a slot ending in _data first, then the slot of the same name once for each row of
// that table.
class TestAppShell : public QObject
{
    Q_OBJECT

    static QString lockPath() { return QDir::toNativeSeparators("/profiles/station/instance.lock"); }

private slots:
    void keyboardGuardClaimsOnlyLockKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("claimed");
        QTest::newRow("num lock") << int(Qt::Key_NumLock) << true;
        QTest::newRow("caps lock") << int(Qt::Key_CapsLock) << true;
        QTest::newRow("scroll lock") << int(Qt::Key_ScrollLock) << true;
        QTest::newRow("shift") << int(Qt::Key_Shift) << false;
        QTest::newRow("enter") << int(Qt::Key_Return) << false;
        QTest::newRow("letter") << int(Qt::Key_A) << false;
        QTest::newRow("digit") << int(Qt::Key_5) << false;
        QTest::newRow("insert") << int(Qt::Key_Insert) << false;
        QTest::newRow("pause") << int(Qt::Key_Pause) << false;
    }
    void keyboardGuardClaimsOnlyLockKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, claimed);
        QCOMPARE(KeyboardGuard::claims(key), claimed);

        KeyboardGuard guard;
        QObject target;
        // Press, hold-repeat and release: claimed alike, and never stopped on the way.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // The last argument marks the event as auto-repeat, which is what a held key sends.
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        for (QKeyEvent *event : {&press, &repeat, &release}) {
            // A key event starts out accepted, so without this an unclaimed key would look
            // claimed.
            event->ignore();
            // The claim shows in the accepted flag alone; returning true would keep the event from
            // its target.
            QVERIFY(!guard.eventFilter(&target, event));
            QCOMPARE(event->isAccepted(), claimed);
        }
    }

    void errorFilterDropsOnlyTheKnownReports_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("key down")
            << "Attempted to send a key down event when no keys are in keysPressed. KeyDownEvent#1" << true;
        QTest::newRow("num lock inside") << "A KeyUpEvent is dispatched, but the state shows Num Lock pressed" << true;
        // The row above in lower case passes, so the wording is matched case-sensitively.
        QTest::newRow("num lock lower case") << "state shows num lock pressed" << false;
        QTest::newRow("key down other case")
            << "attempted to send a key down event when no keys are in keyspressed" << false;
        QTest::newRow("other") << "QML Image: Cannot open file" << false;
        QTest::newRow("empty") << "" << false;
    }
    void errorFilterDropsOnlyTheKnownReports()
    {
        QFETCH(QString, message);
        QFETCH(bool, dropped);
        QCOMPARE(ErrorFilter::drops(message), dropped);

        passedMessages.clear();
        // Goes in before the filter, which hands on what it does not drop to the handler it finds
        // in place.
        const QtMessageHandler before = qInstallMessageHandler(capture);
        ErrorFilter::install();
        // Without noquote the QString would be logged in quotation marks and would not equal the
        // message.
        qWarning().noquote() << message;
        // Comes before the comparison because a failing QCOMPARE leaves the function at once and
        // would leave the filter installed for later tests.
        qInstallMessageHandler(before);
        QCOMPARE(passedMessages, dropped ? QStringList() : QStringList{message});
    }

    void themeProviderNotifiesOnEverySet()
    {
        ThemeProvider provider;
        QCOMPARE(provider.themeMode(), ThemeProvider::ThemeMode::System);
        QSignalSpy spy(&provider, &ThemeProvider::themeModeChanged);
        provider.setThemeMode(ThemeProvider::ThemeMode::Dark);
        provider.setThemeMode(ThemeProvider::ThemeMode::Dark);
        // The second call sets the value already held and still notifies.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(provider.themeMode(), ThemeProvider::ThemeMode::Dark);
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
        // An unknown saved code does not fall back to the system's language: the app starts in
        // "en" and ends in "de".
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
        // Leaving the key absent is not the same as saving "": the first keeps the system's
        // language, the second gives German.
        if (saved != "-")
            QCoro::waitFor(store.setValue(SettingsStore::languageCodeKey, saved));

        // Hold the store busy so that the first frame's language can be seen.
        QSemaphore gate;
        // Queued before the app exists, so that the app's own read of the saved language has to
        // wait behind it.
        store.run([&gate](SettingsAccess &) { gate.acquire(); });
        MyApp app(store, system);
        QCOMPARE(app.languageCode(), before);
        QCOMPARE(app.l10n()->localeName(), before);
        gate.release();
        // The saved language arrives through the event loop, which this macro keeps running while
        // it polls.
        QTRY_COMPARE(app.languageCode(), after);
        QCOMPARE(app.l10n()->localeName(), after);
    }

    void pickedLanguageIsAppliedAtOnceAndSaved()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("settings.ini"));
        MyApp app(store, {"de-DE"});
        // Lets the work queued at start-up end before the spy begins to count.
        store.waitForIdle();
        QSignalSpy spy(&app, &MyApp::localeChanged);
        app.setLocale("mo");
        // State first: the new language shows before the store has answered.
        QCOMPARE(app.languageCode(), QString("ro"));
        QCOMPARE(spy.count(), 1);
        store.waitForIdle();
        // The code saved is "ro", the one "mo" was resolved to, not the one passed in.
        QCOMPARE(QCoro::waitFor(store.value(SettingsStore::languageCodeKey)), std::optional<QString>("ro"));
        QCOMPARE(app.l10n()->appTitle(), QString("Ostrevan Scanner"));
    }

    // The red bar speaks one language: its reason is the application's own, so it is
    // translated with the rest, and follows a change of language.
    void lockNoticeIsInTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("expected");
        using Reason = LockProblem::Reason;
        QTest::newRow("de, no permission") << "de" << int(Reason::NoPermission)
                                           << "Dieses Fenster läuft ohne die Profilsperre " + lockPath() +
                                                  ": sie kann hier nicht angelegt werden (keine Berechtigung). "
                                                  "Öffnen Sie kein zweites Fenster mit diesem Profil.";
        // Of the reasons in this table, this one puts the computer and the process number into the
        // text; 4242 appears without a digit separator.
        QTest::newRow("de, another computer")
            << "de" << int(Reason::OtherComputer)
            << "Dieses Fenster läuft ohne die Profilsperre " + lockPath() +
                   ": sie nennt einen anderen Computer, station-12 (Prozess 4242); läuft dort kein Ostrevan "
                   "Scanner, löschen Sie die Datei. Öffnen Sie kein zweites Fenster mit diesem Profil.";
        QTest::newRow("ro, left behind")
            << "ro" << int(Reason::LeftBehind)
            << "Această fereastră rulează fără blocarea profilului " + lockPath() +
                   ": a rămas de la o pornire încheiată și nu poate fi înlocuită (este discul plin?). "
                   "Nu deschideți o a doua fereastră pe acest profil.";
        QTest::newRow("en, no room") << "en" << int(Reason::NoRoom)
                                     << "This window runs without the profile lock " + lockPath() +
                                            ": it cannot be created (is the disk full?). "
                                            "Do not open a second window on this profile.";
        QTest::newRow("ro, no answer") << "ro" << int(Reason::NoAnswer)
                                       << "Această fereastră rulează fără blocarea profilului " + lockPath() +
                                              ": aplicația care o deține nu răspunde. "
                                              "Nu deschideți o a doua fereastră pe acest profil.";
    }
    void lockNoticeIsInTheInterfaceLanguage()
    {
        QFETCH(QString, language);
        QFETCH(int, reason);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("settings.ini"));
        QCoro::waitFor(store.setValue(SettingsStore::languageCodeKey, language));
        MyApp app(store, {"en-US"});
        // The saved language must be in place first, or the notice could be made in the system's
        // English and a later switch could disturb the signal count.
        QTRY_COMPARE(app.languageCode(), language);
        QSignalSpy spy(&app, &MyApp::noticesChanged);
        app.reportProfileUnguarded(lockPath(), {LockProblem::Reason(reason), "station-12", 4242});
        QCOMPARE(spy.count(), 1);
        QCOMPARE(app.notices(), QStringList{expected});

        app.setLocale(language == "en" ? "de" : "en");
        // The notice is replaced by its translation; a second one beside it would make the size 2.
        QCOMPARE(app.notices().size(), 1);
        QVERIFY2(app.notices().first().startsWith(language == "en" ? "Dieses Fenster" : "This window"),
                 qPrintable(app.notices().first()));
        // The change of language is also saved; this lets the write end while the store and its
        // folder still exist.
        store.waitForIdle();
    }
};

// Supplies main with an application object, whose event loop the waiting calls need. The moc file
// is included below because the Q_OBJECT class stands in a .cpp file.
QTEST_MAIN(TestAppShell)
#include "tst_app_shell.moc"
