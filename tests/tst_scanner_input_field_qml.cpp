/*
 * Drives the real QML input box with key and mouse events and checks that the box, the text
 * controller and the scan signal agree. One window, created once from inline QML, serves all test
 * functions, and the text, focus and enabled state are reset before each of them. Keys enter
 * through the window and edits show up in the controller, while text set on the controller has to
 * appear in the box. The field's clock is moved by hand, so the pace of typing is under the test's
 * control.
 */
#include "test_station.h"
#include "scan/scanner_input_field.h"
#include "scan/text_controller.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The real input field in a window, typed into with key events.
class TestScannerInputFieldQml : public QObject
{
    Q_OBJECT

private slots:
    // Wires the state to its controller and clock first, then hands it to the window, so the QML
    // never sees a half-built state. Both waits at the end matter: key events need an exposed
    // window and a focused text area.
    void initTestCase()
    {
        _station = std::make_unique<TestStation>();
        _state.setController(&_controller);
        _state.setClock(_clock);

        _engine = std::make_unique<QQmlEngine>();
        _engine->addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(_engine.get());
        // The two counters tell where a key ended up. Shortcut bumps shortcutHits, and the Item
        // around the field bumps keysSeenAbove for presses the field lets through. A key the field
        // swallows changes neither.
        component.setData(R"(
            import QtQuick
            import QtQuick.Controls
            import Ostrevan
            Window {
                id: window
                required property ScannerInputFieldState fieldState
                property alias field: field
                property int shortcutHits: 0
                property int keysSeenAbove: 0
                width: 640
                height: 240
                visible: true
                Shortcut {
                    sequences: ["Ins", "Pause", "Print", "F5"]
                    onActivated: window.shortcutHits++
                }
                Item {
                    anchors.fill: parent
                    Keys.onPressed: window.keysSeenAbove++
                    ScannerInputField {
                        id: field
                        x: 16
                        y: 16
                        width: 600
                        fieldState: window.fieldState
                    }
                }
            }
        )",
                          QUrl(QStringLiteral("qrc:/test/Window.qml")));
        // fieldState is a required property, so it has to be supplied at creation; setting it
        // afterwards would be too late. If creation fails, or the root is no window, the cast
        // yields null and the next check prints the component's errors.
        _window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("fieldState"), QVariant::fromValue(&_state)}})));
        QVERIFY2(_window, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
        _field = _window->property("field").value<QQuickItem *>();
        _textArea = _window->findChild<QQuickItem *>(QStringLiteral("scannerTextArea"));
        QVERIFY(_field && _textArea);
        // The box takes the focus by itself when shown.
        QTRY_VERIFY(_textArea->hasActiveFocus());
    }
    // Objects made by an engine must go before it, hence window, engine, station in this order.
    void cleanupTestCase()
    {
        _window.reset();
        _engine.reset();
        _station.reset();
    }
    // Runs before every test function and every data row. Enabling the state again matters when a
    // test stopped on a failed check while the field was disabled.
    void init()
    {
        _state.setEnabled(true);
        _controller.clear();
        _textArea->forceActiveFocus();
    }

    // Covers both meanings of Enter: after "ab" it is only a line feed in the text, after six
    // semicolon-separated fields it also completes a scan, and the reported text includes that
    // line feed.
    void typingAndEnterGoThroughTheController()
    {
        QSignalSpy scans(&_state, &ScannerInputField::scanComplete);
        type(QStringLiteral("ab"));
        QCOMPARE(_controller.text(), QStringLiteral("ab"));
        QTest::keyClick(_window.get(), Qt::Key_Return);
        QCOMPARE(_controller.text(), QStringLiteral("ab\n"));
        QCOMPARE(_controller.cursorPosition(), 3);
        QCOMPARE(scans.count(), 0);

        // Enter after a label completes it, once.
        _controller.clear();
        type(QStringLiteral("a;b;c;d;e;f"));
        QTest::keyClick(_window.get(), Qt::Key_Return);
        QCOMPARE(scans.count(), 1);
        QCOMPARE(scans.first().first().toString(), QStringLiteral("a;b;c;d;e;f\n"));
    }

    // Text set by the program holds a full label here and still must not count as a scan; only
    // user edits do.
    void programWritesAreShownButNotHandled()
    {
        QSignalSpy scans(&_state, &ScannerInputField::scanComplete);
        _controller.setText(QStringLiteral("a;b;c;d;e;f"), 3);
        QCOMPARE(_textArea->property("text").toString(), QStringLiteral("a;b;c;d;e;f"));
        QCOMPARE(_textArea->property("cursorPosition").toInt(), 3);
        QCOMPARE(scans.count(), 0);

        // The user's next edit takes effect at the caret the program set.
        _controller.setText(QStringLiteral("hello"), 2);
        // With the caret at 2 in "hello", Backspace removes the "e" at index 1, which leaves
        // "hllo" and the caret at 1.
        QTest::keyClick(_window.get(), Qt::Key_Backspace);
        QCOMPARE(_controller.text(), QStringLiteral("hllo"));
        QCOMPARE(_controller.cursorPosition(), 1);
    }

    // F5 is bound to the window's Shortcut and F6 to nothing, so the last two rows cover both ways
    // an unconsumed key can travel. Num lock has no shortcut either; only keysSeenAbove could
    // betray it.
    void consumedKeysReachNeitherTextNorShortcuts_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("consumed");
        QTest::newRow("insert") << int(Qt::Key_Insert) << true;
        QTest::newRow("pause") << int(Qt::Key_Pause) << true;
        QTest::newRow("print screen") << int(Qt::Key_Print) << true;
        QTest::newRow("num lock") << int(Qt::Key_NumLock) << true;
        QTest::newRow("other shortcut") << int(Qt::Key_F5) << false;
        QTest::newRow("other key") << int(Qt::Key_F6) << false;
    }
    void consumedKeysReachNeitherTextNorShortcuts()
    {
        QFETCH(int, key);
        QFETCH(bool, consumed);
        type(QStringLiteral("ab"));
        // The window and its counters live across rows, so only the differences count.
        const int hitsBefore = _window->property("shortcutHits").toInt();
        const int seenBefore = _window->property("keysSeenAbove").toInt();
        QTest::keyClick(_window.get(), Qt::Key(key));
        const int hits = _window->property("shortcutHits").toInt() - hitsBefore;
        const int seen = _window->property("keysSeenAbove").toInt() - seenBefore;
        QCOMPARE(_controller.text(), QStringLiteral("ab"));
        // The sum is checked because a key triggers the shortcut or reaches the parent item, not
        // both.
        if (consumed)
            QCOMPARE(hits + seen, 0);
        else
            QCOMPARE(hits + seen, 1);
        // The key-up passes on in any case; typing goes on as before.
        type(QStringLiteral("c"));
        QCOMPARE(_controller.text(), QStringLiteral("abc"));
    }

    void pastedControlCharactersAreFilteredOut()
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral(u"x\033y\tz"));
        // Reading the text back shows whether the platform has a working clipboard; without one
        // the paste would prove nothing.
        if (clipboard->text() != QStringLiteral(u"x\033y\tz"))
            QSKIP("No clipboard on this platform");

        QTest::keyClick(_window.get(), Qt::Key_V, Qt::ControlModifier);
        // The escape character is dropped, while the tab between "y" and "z" is kept.
        QCOMPARE(_controller.text(), QStringLiteral("xy\tz"));
        QCOMPARE(_textArea->property("text").toString(), QStringLiteral("xy\tz"));

        // Nothing but removed characters: the box shows the text as it was.
        QSignalSpy changes(&_controller, &TextController::textChanged);
        clipboard->setText(QStringLiteral(u"\001\177"));
        QTest::keyClick(_window.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(_textArea->property("text").toString(), QStringLiteral("xy\tz"));
        QCOMPARE(_textArea->property("cursorPosition").toInt(), 4);
        QCOMPARE(changes.count(), 0);
    }

    // The box shows every line break as a line feed; the label is checked as it was pasted.
    void aPasteKeepsItsLineBreaksAsPasted_data()
    {
        QTest::addColumn<QString>("lineBreak");
        QTest::newRow("CR") << QStringLiteral("\r");
        QTest::newRow("CR LF") << QStringLiteral("\r\n");
        QTest::newRow("line separator") << QStringLiteral(u"\u2028");
        QTest::newRow("paragraph separator") << QStringLiteral(u"\u2029");
    }
    // The break after the sixth field completes the label even though "g" follows in the same
    // paste. Both the signal and the controller must hold the original break, two characters for
    // CR LF, whatever the box displays.
    void aPasteKeepsItsLineBreaksAsPasted()
    {
        QFETCH(QString, lineBreak);
        const QString label = "a;b;c;d;e;f" + lineBreak + "g";
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(label);
        if (clipboard->text() != label)
            QSKIP("No clipboard on this platform");
        QSignalSpy scans(&_state, &ScannerInputField::scanComplete);
        QTest::keyClick(_window.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(scans.count(), 1);
        QCOMPARE(scans.first().first().toString(), label);
        QCOMPARE(_controller.text(), label);
    }

    void collectingShowsOnTheHelperTextAndClearButtonEndsIt()
    {
        auto *helper = _window->findChild<QQuickItem *>(QStringLiteral("scannerHelper"));
        auto *clearButton = _window->findChild<QQuickItem *>(QStringLiteral("scannerClearButton"));
        QVERIFY(helper && clearButton);
        QCOMPARE(helper->property("text").toString(), _station->station().app().l10n()->usbScannerDetected());

        // Thirty digits without a separator make the field show that a scan is being collected,
        // even at typing pace.
        type(QString(30, QLatin1Char('0')));
        QCOMPARE(helper->property("text").toString(), _station->station().app().l10n()->scannerRunning());

        // mouseClick() expects window coordinates, so the button's centre is mapped from its own
        // coordinates to the scene.
        QTest::mouseClick(
            _window.get(), Qt::LeftButton, {},
            clearButton->mapToScene(QPointF(clearButton->width() / 2, clearButton->height() / 2)).toPoint());
        QCOMPARE(_controller.text(), QString());
        QCOMPARE(helper->property("text").toString(), _station->station().app().l10n()->usbScannerDetected());

        // While the screen processes, the box offers no clear button but keeps every key
        // and the focus: they are the next scan.
        _state.setEnabled(false);
        QVERIFY(!clearButton->isVisible());
        type(QStringLiteral("z"));
        QCOMPARE(_controller.text(), QStringLiteral("z"));
        QVERIFY(_textArea->hasActiveFocus());
        _state.setEnabled(true);
        QVERIFY(clearButton->isVisible());
    }

    // The limit applies to the whole text, not to the paste: "ab" stays in front and the pasted
    // sevens fill up the rest, from 1048576 offered.
    void hugePasteIsCut()
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        const QString huge(1 << 20, QLatin1Char('7'));
        clipboard->setText(huge);
        if (clipboard->text() != huge)
            QSKIP("No clipboard on this platform");

        type(QStringLiteral("ab"));
        QTest::keyClick(_window.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(_controller.text().size(), ScannerInputField::maximumTextLength);
        QVERIFY(_controller.text().startsWith(QStringLiteral("ab777")));
        QCOMPARE(_textArea->property("text").toString(), _controller.text());
    }

private:
    // At a hand's pace on the field's clock: a line break typed after a short text is the
    // operator's, not a scanner's suffix.
    void type(const QString &characters)
    {
        // The clock moves before each key and once more after the last, so a key the caller sends
        // next also comes 150 later. "ab" moves it by 450 in all. Characters go through
        // toLatin1(), so only Latin-1 text can be typed.
        for (QChar c : characters) {
            _clock.advance(150);
            QTest::keyClick(_window.get(), c.toLatin1());
        }
        _clock.advance(150);
    }

    std::unique_ptr<TestStation> _station;
    // Clock and controller are declared before _state, which is given both, so they are destroyed
    // after it.
    ManualClock _clock;
    TextController _controller;
    ScannerInputField _state;
    std::unique_ptr<QQmlEngine> _engine;
    std::unique_ptr<QQuickWindow> _window;
    // Not owned: both items belong to _window and are valid only while it exists.
    QQuickItem *_field = nullptr;
    QQuickItem *_textArea = nullptr;
};

// The Q_OBJECT class is defined in this source file, so moc's output has to be included after it.
QTEST_MAIN(TestScannerInputFieldQml)
#include "tst_scanner_input_field_qml.moc"
