/*
 * Loads the QML window, sends it simulated key presses and compares the names of what happened
 * with the names a row expects. One station serves the whole run, while init() stores the log and
 * loads a new window for each row, and cleanup() answers the dialogs and drops that window. A test
 * first brings the window to its starting state and only then builds an Observer, whose spies,
 * status text and stack depth are the baseline. After the key, happened() turns the differences
 * from that baseline into names. The gate and the clock outlive the rows, so a changed hold has to
 * be put back.
 */
#include "held_gate.h"
// Every action from the keyboard: each screen's keys do their action while a field has the
// keys, only on the screen on top, and never reach the field's text.

#include "app/my_app.h"
#include "test_station.h"
#include "scan/scan_gate.h"
#include "scan/scanner_screen_state.h"
#include "scan/station_clock.h"
#include "scanlog/log_entry.h"
#include "scanlog/log_viewer_screen_state.h"
#include "scanlog/stored_logs.h"
#include "settings/settings_store.h"
#include "store_helpers.h"
#include "dialog_windows.h"
#include "ui/shortcut_keys.h"

#include <QKeySequence>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

// The search text "0005" used in the log rows occurs in this entry, in its part 000506.
const QList<LogEntry> kEntries{
    LogEntry(QStringLiteral("OV231699-C;9030-330-023;25/03;000506;450032383;100024860"), QString(), false,
             LocalTimestamp(QDate(2024, 3, 5), QTime(8, 5, 0, 120), 450)),
};

// A QML expression evaluated on an item, for what only QML sees (attached properties).
QVariant evaluate(QQuickItem *item, const QString &expression)
{
    // The item's own context lets names such as StackView or ToolTip resolve as in its QML
    // document, and the item as scope object makes the attached property its own. An expression
    // that fails gives an invalid QVariant, which reads as false or as an empty string.
    QQmlExpression qml(qmlContext(item), item, expression);
    return qml.evaluate();
}

// What a key may have done, by name; a test compares the names of what happened.
struct Observer
{
    // Both pointers must stay declared first: members are initialised in this order, and the
    // spies, the status text and the depth below are read through them. Neither is owned.
    QQuickWindow *window;
    ScannerScreenState *scanner;
    QSignalSpy folderRequests{scanner->folderDialog(), &DialogChannel::openRequested};
    QSignalSpy cameraRequests{scanner->qrScreen(), &DialogChannel::openRequested};
    QString statusMessage = scanner->statusMessage();
    int depth = stackDepth();
    // Null until watchLog() is called, so "refresh" can be reported only for a log under watch.
    std::unique_ptr<QSignalSpy> loads;

    Observer(QQuickWindow *w, ScannerScreenState *s) : window(w), scanner(s) {}

    int stackDepth() const { return window->findChild<QQuickItem *>("screenStack")->property("depth").toInt(); }
    // A popup that is not found counts as closed. The search is for a QObject because a Qt Quick
    // Popup is not a QQuickItem.
    bool opened(const char *name) const
    {
        const QObject *popup = window->findChild<QObject *>(name);
        return popup && popup->property("visible").toBool();
    }
    // Call this once the log's first load is over, or the end of that load would count as a
    // refresh.
    void watchLog(LogViewerScreenState *log)
    {
        loads = std::make_unique<QSignalSpy>(log, &LogViewerScreenState::isLoadingChanged);
    }

    // The names come in the order of these checks, not in the order of events, so rows must list
    // them the same way: F7 gives "scan QR code", then "camera screen". Calling it changes
    // nothing, so it can be polled. Menus and dialogs have no baseline: one already open when the
    // observer was built is named too.
    QStringList happened() const
    {
        QStringList names;
        if (!folderRequests.isEmpty())
            names << "choose folder";
        if (!cameraRequests.isEmpty())
            names << "scan QR code";
        // Processing is recognised by a changed status text alone; the same text set again would
        // not show.
        if (scanner->statusMessage() != statusMessage)
            names << "process";
        // The type of the new top page's state tells the two pages apart: the cast gives null for
        // a state that is not a log's.
        if (stackDepth() > depth) {
            const auto *top = window->findChild<QQuickItem *>("screenStack")->property("currentItem").value<QQuickItem *>();
            names << (top->property("state").value<LogViewerScreenState *>() ? "open log" : "camera screen");
        }
        // In a log row the baseline is 2, so a return to the scanner at depth 1 reads as "back".
        if (stackDepth() < depth)
            names << "back";
        if (opened("languageMenu"))
            names << "language menu";
        if (opened("themeMenu"))
            names << "theme menu";
        if (opened("reasonMenu"))
            names << "reason menu";
        // One refresh may change the loading state more than once, so any change counts and their
        // number does not.
        if (loads && !loads->isEmpty())
            names << "refresh";
        if (opened("formatDialog"))
            names << "export";
        if (opened("deleteDialog"))
            names << "delete";
        return names;
    }
};

} // namespace

// Qt Test pairs a function with the one of the same name ending in _data and runs init() and
// cleanup() around each row, so a row can leave menus or pages open without touching the next.
class TestShortcuts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        StationClock::setStandard(&_clock);
        _station = std::make_unique<TestStation>(StationSetup{.systemLanguages = {"en"}, .gate = &_gate});
        _app = &_station->app();
    }
    void cleanupTestCase()
    {
        // The station goes before the clock is taken back, so it never runs on another one.
        _station.reset();
        StationClock::setStandard(nullptr);
    }

    void init()
    {
        // Stored before the window loads and again for each row, so each starts from the same
        // single entry.
        storeRawLog(_station->store(), StoredLogs::encode(kEntries));
        _engine = std::make_unique<QQmlApplicationEngine>();
        _engine->load(QUrl("qrc:/Ostrevan/Main.qml"));
        QVERIFY(!_engine->rootObjects().isEmpty());
        _window = qobject_cast<QQuickWindow *>(_engine->rootObjects().first());
        QVERIFY(_window);
        QVERIFY(QTest::qWaitForWindowExposed(_window));
        // Activation is asynchronous, and a key sent before the field has active focus could get
        // lost; hence the waiting check below.
        _window->requestActivate();
        _field = _window->findChild<QQuickItem *>("scannerTextArea");
        QVERIFY(_field);
        QTRY_VERIFY(_field->hasActiveFocus());
        auto *screen = _window->findChild<QQuickItem *>("scannerScreen");
        _scanner = screen->property("state").value<ScannerScreenState *>();
        QVERIFY(_scanner);
    }
    void cleanup()
    {
        // A dialog a key opened is answered, so that the step awaiting it ends before its
        // screen goes.
        if (_window) {
            QList<DialogChannel *> channels{_scanner->folderDialog(), _scanner->qrScreen()};
            // Channels are rejected whether or not they are open, so cleanup need not know which
            // key the row pressed.
            for (LogViewerScreenState *log : _window->findChildren<LogViewerScreenState *>())
                channels << log->deleteDialog() << log->formatDialog() << log->saveDialog() << log->replaceDialog();
            for (DialogChannel *channel : channels)
                channel->reject();
            // Lets the steps resumed by the rejections run while the window and its states still
            // exist.
            QTest::qWait(0);
        }
        // Takes the window with it: _window, _field and _scanner must not be used again until
        // init() has set them.
        _engine.reset();
        _gate.held = false;
    }

    void eachKeyDoesItsActionAndTypesNothing_data()
    {
        QTest::addColumn<bool>("inLog");
        QTest::addColumn<bool>("held");
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<QStringList>("actions");
        // An empty action list means that nothing may happen, as for a key of the other screen.
        // Ctrl+Enter has a row of its own because Qt reports the keypad's Enter as a different key
        // from Return, with the keypad modifier.
        const struct
        {
            const char *name;
            bool inLog;
            bool held;
            QKeyCombination key;
            QStringList actions;
        } rows[] = {
            {"scanner: F2 chooses the folder", false, false, Qt::Key_F2, {"choose folder"}},
            {"scanner: F3 opens the log", false, false, Qt::Key_F3, {"open log"}},
            {"scanner: F4 opens the language menu", false, false, Qt::Key_F4, {"language menu"}},
            {"scanner: F6 opens the theme menu", false, false, Qt::Key_F6, {"theme menu"}},
            {"scanner: F7 opens the camera", false, false, Qt::Key_F7, {"scan QR code", "camera screen"}},
            {"scanner: F8 opens the reasons of a hold", false, true, Qt::Key_F8, {"reason menu"}},
            {"scanner: F8 without a hold", false, false, Qt::Key_F8, {}},
            {"scanner: Ctrl+Return processes", false, false, Qt::ControlModifier | Qt::Key_Return, {"process"}},
            {"scanner: Ctrl+Enter processes", false, false, Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Enter,
             {"process"}},
            {"scanner: the log's F5", false, false, Qt::Key_F5, {}},
            {"scanner: the log's Ctrl+E", false, false, Qt::ControlModifier | Qt::Key_E, {}},
            {"scanner: the log's Ctrl+Shift+Delete", false, false,
             Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Delete, {}},
            {"log: F5 refreshes", true, false, Qt::Key_F5, {"refresh"}},
            {"log: Ctrl+E exports", true, false, Qt::ControlModifier | Qt::Key_E, {"export"}},
            {"log: Ctrl+Shift+Delete deletes", true, false, Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Delete,
             {"delete"}},
            {"log: Escape goes back", true, false, Qt::Key_Escape, {"back"}},
            {"log: Alt+Left goes back", true, false, Qt::AltModifier | Qt::Key_Left, {"back"}},
            {"log: the scanner's F2", true, false, Qt::Key_F2, {}},
            {"log: the scanner's F3", true, false, Qt::Key_F3, {}},
            {"log: the scanner's F4", true, false, Qt::Key_F4, {}},
            {"log: the scanner's F6", true, false, Qt::Key_F6, {}},
            {"log: the scanner's F7", true, false, Qt::Key_F7, {}},
            {"log: the scanner's F8 during a hold", true, true, Qt::Key_F8, {}},
            {"log: the scanner's F9", true, false, Qt::Key_F9, {}},
            {"log: the scanner's Ctrl+Return", true, false, Qt::ControlModifier | Qt::Key_Return, {}},
        };
        for (const auto &row : rows)
            QTest::newRow(row.name) << row.inLog << row.held << row.key << row.actions;
    }
    void eachKeyDoesItsActionAndTypesNothing()
    {
        QFETCH(bool, inLog);
        QFETCH(bool, held);
        QFETCH(QKeyCombination, key);
        QFETCH(QStringList, actions);
        // The system's own folder dialog outlives its rejection here and holds the next keys.
        if (systemDrawsTheDialogs() && actions.contains("choose folder"))
            QSKIP("The folder dialog is the system's own on this platform: no test can answer it");
        // The hold is set directly on the gate, so its change has to be announced by hand.
        _gate.held = held;
        emit _gate.holdChanged();

        // A label half typed by hand: a key that reached the field would change it.
        for (const char c : QByteArray("OV231699-C;90"))
            QTest::keyClick(_window, c);
        const QString scannerText = _field->property("text").toString();
        // Proves that typing reaches the field; without it, the unchanged text at the end would
        // prove nothing.
        QCOMPARE(scannerText, "OV231699-C;90");
        QQuickItem *focused = _field;
        LogViewerScreenState *log = nullptr;
        if (inLog) {
            QTest::keyClick(_window, Qt::Key_F3);
            auto *stack = _window->findChild<QQuickItem *>("screenStack");
            QTRY_COMPARE(stack->property("depth").toInt(), 2);
            auto *page = stack->property("currentItem").value<QQuickItem *>();
            // The depth is already 2 while the page is still sliding in; the key must wait until
            // the page is active.
            QTRY_VERIFY(evaluate(page, "StackView.status === StackView.Active").toBool());
            log = page->property("state").value<LogViewerScreenState *>();
            QVERIFY(log);
            QTRY_VERIFY(!log->isLoading());
            QTRY_VERIFY(log->exportEnabled());
            focused = _window->findChild<QQuickItem *>("searchField");
            QVERIFY(focused);
            // The log rows also need a text field holding the keys, so that a shortcut has to win
            // over typing there.
            QMetaObject::invokeMethod(focused, "forceActiveFocus");
            QTRY_VERIFY(focused->hasActiveFocus());
            focused->setProperty("text", "0005");
        }
        const QString focusedText = focused->property("text").toString();

        // Built after the F3 above, so opening the log is part of the baseline and not of the
        // result.
        Observer observer(_window, _scanner);
        if (log)
            observer.watchLog(log);
        QTest::keyClick(_window, key.key(), key.keyboardModifiers());

        // An empty list would match at once, before a wrong action had time to show, so this case
        // waits a fixed time. Otherwise polling goes on until the whole list is there, as F7's two
        // names may not come together.
        if (actions.isEmpty())
            QTest::qWait(100); // time for a wrong action to show; the checks below do not depend on it
        else
            QTRY_COMPARE(observer.happened(), actions);
        QCOMPARE(observer.happened(), actions);
        QCOMPARE(focused->property("text").toString(), focusedText);
        // In a log row this field lies under the log page; it is checked both in QML and in its
        // controller.
        QCOMPARE(_field->property("text").toString(), scannerText);
        QCOMPARE(_scanner->inputField()->controller()->text(), scannerText);
    }

    // An open menu holds the keys: no other action starts under it.
    void keysWaitWhileAMenuIsOpen_data()
    {
        QTest::addColumn<QKeyCombination>("key");
        QTest::newRow("F2") << QKeyCombination(Qt::Key_F2);
        QTest::newRow("F3") << QKeyCombination(Qt::Key_F3);
        QTest::newRow("F6") << QKeyCombination(Qt::Key_F6);
        QTest::newRow("F7") << QKeyCombination(Qt::Key_F7);
        QTest::newRow("Ctrl+Return") << (Qt::ControlModifier | Qt::Key_Return);
    }
    void keysWaitWhileAMenuIsOpen()
    {
        QFETCH(QKeyCombination, key);
        QTest::keyClick(_window, Qt::Key_F4);
        // Built after F4, yet it still names the menu, since menus are judged by being visible
        // now.
        Observer observer(_window, _scanner);
        QTRY_COMPARE(observer.happened(), QStringList{"language menu"});
        QTest::keyClick(_window, key.key(), key.keyboardModifiers());
        QTest::qWait(100); // time for a wrong action to show; the check does not depend on it
        // Also fails if the key closed the menu, as its name would then be gone.
        QCOMPARE(observer.happened(), QStringList{"language menu"});
    }

    // Each button shows its key in its tooltip, as the platform writes it.
    void tooltipsNameTheKeys_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QString>("key");
        QTest::newRow("choose folder") << QByteArray("selectFolderButton") << "F2";
        QTest::newRow("open the log") << QByteArray("logButton") << "F3";
        QTest::newRow("language") << QByteArray("languageButton") << "F4";
        QTest::newRow("theme") << QByteArray("themeButton") << "F6";
        QTest::newRow("camera") << QByteArray("qrButton") << "F7";
        QTest::newRow("process") << QByteArray("processButton") << "Ctrl+Return";
    }
    void tooltipsNameTheKeys()
    {
        QFETCH(QByteArray, button);
        QFETCH(QString, key);
        auto *item = _window->findChild<QQuickItem *>(button);
        QVERIFY(item);
        // The attached text can be read without hovering over the button or showing the tooltip.
        const QString text = evaluate(item, "ToolTip.text").toString();
        // The key is looked for within the text, in the platform's own writing, so macOS may show
        // symbols where the row says "Ctrl+Return".
        QVERIFY2(text.contains(QKeySequence(key).toString(QKeySequence::NativeText)), qPrintable(text));
    }

private:

    // The clock and the gate are declared before the station that is given their addresses, so
    // they are destroyed after it.
    ManualClock _clock;
    HeldGate _gate;
    std::unique_ptr<TestStation> _station;
    MyApp *_app = nullptr;
    std::unique_ptr<QQmlApplicationEngine> _engine;
    // Borrowed from the loaded window and valid only between init() and cleanup().
    QQuickWindow *_window = nullptr;
    QQuickItem *_field = nullptr;
    ScannerScreenState *_scanner = nullptr;
};

QTEST_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"
