#include "app/error_filter.h"
#include "app/keyboard_guard.h"
#include "theme/theme_provider.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QtTest>

namespace {
QStringList passedMessages;
void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    passedMessages << message;
}
} // namespace

class TestAppShell : public QObject
{
    Q_OBJECT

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
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        for (QKeyEvent *event : {&press, &repeat, &release}) {
            event->ignore();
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
        const QtMessageHandler before = qInstallMessageHandler(capture);
        ErrorFilter::install();
        qWarning().noquote() << message;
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
        QCOMPARE(spy.count(), 2);
        QCOMPARE(provider.themeMode(), ThemeProvider::ThemeMode::Dark);
    }
};

QTEST_GUILESS_MAIN(TestAppShell)
#include "tst_app_shell.moc"
