#include "app/my_app.h"
#include "scan/scanner_screen_state.h"
#include "scanlog/log_service.h"
#include "settings/settings_store.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

struct Unit
{
    QString serial;
    QString order;
    QString label;
};

const QList<Unit> kUnits = {
    {"000505", "450032383", "OV231699-C;9030-330-023;25/03;000505;450032383;100024860"},
    {"000506", "450032384", "OV231699-C;9030-330-023;25/03;000506;450032384;100024861"},
    {"000507", "450032385", "OV231699-C;9030-330-023;25/03;000507;450032385;100024862"},
};
// The first unit's label with a last field that its report does not hold.
const QString kWrongLastField = "OV231699-C;9030-330-023;25/03;000505;450032383;999999999";

QString codesOf(const QString &text)
{
    QString codes;
    for (const QChar c : text)
        codes += QString::number(c.unicode()).rightJustified(3, QLatin1Char('0'));
    return codes;
}

// One logged outcome, as "scanned text|1" for a success and "scanned text|0" otherwise.
QString outcome(const QString &scanned, bool success)
{
    return scanned + (success ? "|1" : "|0");
}

} // namespace

// The whole application, offscreen, driven by key events as a station drives it:
// a wedge scanner typing a few milliseconds per key, scan after scan.
class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(SettingsStore::defaultFilePath());
        QVERIFY(_reports.isValid());
        for (const Unit &unit : kUnits) {
            QFile report(_reports.filePath(QStringLiteral("report_%1_%2_PASS.csv").arg(unit.serial, unit.order)));
            QVERIFY(report.open(QIODevice::WriteOnly));
            report.write(QStringLiteral("Test report\nStation 1\nSerial %1\nOrder %2\n%3\n")
                             .arg(unit.serial, unit.order, unit.label)
                             .toUtf8());
        }
        SettingsStore &store = SettingsStore::instance();
        QCoro::waitFor(store.setValue(SettingsStore::csvDirectoryKey, _reports.path()));

        _app = std::make_unique<MyApp>(store, QStringList{"en-GB"});
        MyApp::setInstance(_app.get());
        _engine = std::make_unique<QQmlApplicationEngine>();
        _engine->load(QUrl("qrc:/Ostrevan/Main.qml"));
        QVERIFY(!_engine->rootObjects().isEmpty());
        _window = qobject_cast<QQuickWindow *>(_engine->rootObjects().first());
        QVERIFY(_window);
        QVERIFY(QTest::qWaitForWindowExposed(_window));
        _window->requestActivate();
        _status = _window->findChild<QQuickItem *>("statusText");
        _input = _window->findChild<QQuickItem *>("scannerTextArea");
        QVERIFY(_status && _input);
        QTRY_VERIFY(_input->hasActiveFocus());
        QTRY_COMPARE(_window->findChild<QQuickItem *>("folderLine")->property("text").toString(), _reports.path());
    }

    void cleanupTestCase()
    {
        _engine.reset();
        _app.reset();
    }

    void init() { _logged = loggedOutcomes(); }
    void cleanup()
    {
        if (_app->languageCode() != "en")
            _app->setLocale("en");
    }

    void everyScanGivesOneVerdictOnItsWholeLabel_data()
    {
        QTest::addColumn<QStringList>("scans");
        QTest::addColumn<int>("msPerKey");
        QTest::addColumn<QStringList>("outcomes");
        const QString l1 = kUnits[0].label, l2 = kUnits[1].label, l3 = kUnits[2].label;
        const QString prefix = "092000000026";
        const struct
        {
            const char *name;
            QStringList scans;
            QStringList outcomes;
        } cases[] = {
            {"plain text, Enter", {l1 + "\n"}, {outcome(l1, true)}},
            {"plain text, Tab", {l1 + "\t"}, {outcome(l1, true)}},
            {"plain text, no suffix", {l1}, {outcome(l1, true)}},
            {"codes behind a prefix, Enter", {prefix + codesOf(l1) + "\n"}, {outcome(l1, true)}},
            {"codes, no prefix, no suffix", {codesOf(l1)}, {outcome(l1, true)}},
            {"last field wrong", {kWrongLastField + "\n"}, {outcome(kWrongLastField, false)}},
            {"three plain scans", {l1 + "\n", l2 + "\n", l3 + "\n"},
             {outcome(l3, true), outcome(l2, true), outcome(l1, true)}},
            {"three plain scans, no suffix", {l1, l2, l3},
             {outcome(l3, true), outcome(l2, true), outcome(l1, true)}},
            {"three code scans", {prefix + codesOf(l1) + "\n", prefix + codesOf(l2) + "\n", prefix + codesOf(l3) + "\n"},
             {outcome(l3, true), outcome(l2, true), outcome(l1, true)}},
        };
        for (const int msPerKey : {2, 8, 15}) {
            for (const auto &c : cases)
                QTest::addRow("%s, %d ms per key", c.name, msPerKey) << c.scans << msPerKey << c.outcomes;
        }
        QTest::newRow("typed by hand, Enter") << QStringList{l2 + "\n"} << 150 << QStringList{outcome(l2, true)};
    }
    void everyScanGivesOneVerdictOnItsWholeLabel()
    {
        QFETCH(QStringList, scans);
        QFETCH(int, msPerKey);
        QFETCH(QStringList, outcomes);
        for (const QString &scan : scans) {
            typeScan(scan, msPerKey);
            // The next unit, 0.3 s later.
            QTest::qWait(300);
        }
        expectOutcomes(outcomes);
        QVERIFY(_input->hasActiveFocus());
    }

    void keyDuringProcessingStartsTheNextScan()
    {
        // Hold the log store so that the first run stays in processing.
        QSemaphore release;
        QSemaphore holding;
        SettingsStore::instance().run([&](SettingsAccess &) {
            holding.release();
            release.acquire();
        });
        QVERIFY(holding.tryAcquire(1, 5000));
        typeScan(kUnits[0].label + "\n", 8);
        QTRY_VERIFY(screenState()->property("isProcessing").toBool());
        typeScan(kUnits[1].label + "\n", 8);
        QVERIFY(screenState()->property("isProcessing").toBool());
        release.release();
        expectOutcomes({outcome(kUnits[1].label, true), outcome(kUnits[0].label, true)});
    }

    void fieldGetsTheNextScanAfterEveryWayOfLeavingIt_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("log viewer") << "log viewer";
        QTest::newRow("camera screen") << "camera screen";
        QTest::newRow("language menu") << "language menu";
        QTest::newRow("theme menu") << "theme menu";
        QTest::newRow("folder dialog, Escape") << "folder dialog";
        QTest::newRow("folder dialog, its button") << "folder dialog button";
        QTest::newRow("click on the report") << "report";
    }
    void fieldGetsTheNextScanAfterEveryWayOfLeavingIt()
    {
        QFETCH(QString, way);
        // A verdict and its report on screen, as after any scan.
        typeScan(kUnits[0].label + "\n", 2);
        expectOutcomes({outcome(kUnits[0].label, true)});
        _logged = loggedOutcomes();

        if (way == "log viewer" || way == "camera screen") {
            click(item(way == "log viewer" ? "logButton" : "qrButton"));
            QTRY_VERIFY(screenStack()->property("depth").toInt() == 2);
            QTest::qWait(400);
            QQuickItem *top = screenStack()->property("currentItem").value<QQuickItem *>();
            QQuickItem *back = nullptr;
            for (QQuickItem *candidate : top->findChildren<QQuickItem *>("backButton"))
                back = candidate->isVisible() ? candidate : back;
            QVERIFY(back);
            click(back);
            QTRY_VERIFY(screenStack()->property("depth").toInt() == 1);
        } else if (way == "language menu" || way == "theme menu") {
            click(item(way == "language menu" ? "languageButton" : "themeButton"));
            QObject *menu = _window->findChild<QObject *>(way == "language menu" ? "languageMenu" : "themeMenu");
            QVERIFY(menu);
            QTRY_VERIFY(menu->property("opened").toBool());
            // The first row: German, or the system theme.
            QQuickItem *row = nullptr;
            QVERIFY(QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, 0)));
            QVERIFY(row);
            click(row);
            QTRY_VERIFY(!menu->property("visible").toBool());
        } else if (way.startsWith("folder dialog")) {
            click(item("selectFolderButton"));
            QTRY_VERIFY(!_input->hasActiveFocus());
            QTest::qWait(300);
            if (way == "folder dialog") {
                QTest::keyClick(_window, Qt::Key_Escape);
            } else {
                // It opens in the chosen folder, which it can choose as it is.
                QQuickItem *open = nullptr;
                QList<QQuickItem *> items{_window->contentItem()};
                while (!items.isEmpty()) {
                    QQuickItem *candidate = items.takeFirst();
                    items << candidate->childItems();
                    if (candidate->inherits("QQuickAbstractButton") && candidate->isVisible() &&
                        candidate->property("text").toString() == "Open")
                        open = candidate;
                }
                QVERIFY(open);
                QVERIFY(open->isEnabled());
                click(open);
                QTRY_COMPARE(screenState()->property("selectedDirectory").toString(), _reports.path());
            }
        } else {
            click(item("reportText"));
        }

        QTRY_VERIFY(_input->hasActiveFocus());
        QTest::qWait(300);
        const QString label = kUnits[1].label;
        typeScan(label + "\n", 8);
        expectOutcomes({outcome(label, true)});
        QCOMPARE(_status->property("text").toString(), _app->l10n()->validationSuccessful());
    }

    void languageChangesPrintNoQmlErrors()
    {
        QTest::failOnWarning(QRegularExpression("TypeError|ReferenceError|Cannot read property"));
        for (const char *code : {"de", "ro", "en"}) {
            _app->setLocale(code);
            QTest::qWait(100);
        }
        QCOMPARE(item("processButton")->property("text").toString(), _app->l10n()->process());
    }

    void hugePasteIsCutAndTheNextScanStillWorks()
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        QString huge;
        while (huge.size() < (1 << 20))
            huge += kUnits[0].label;
        clipboard->setText(huge);
        if (clipboard->text() != huge)
            QSKIP("No clipboard on this platform");

        QTest::keyClick(_window, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(_input->property("text").toString().size(), 4096);
        typeScan(kUnits[2].label + "\n", 8);
        expectOutcomes({outcome(kUnits[2].label, true)});
    }

private:
    // One key event per character, as a wedge scanner types; Enter and Tab as their keys.
    void typeScan(const QString &scan, int msPerKey)
    {
        for (const QChar c : scan) {
            if (c == QLatin1Char('\n'))
                QTest::keyClick(_window, Qt::Key_Return);
            else if (c == QLatin1Char('\t'))
                QTest::keyClick(_window, Qt::Key_Tab);
            else
                QTest::keyClick(_window, c.toLatin1());
            QTest::qWait(msPerKey);
        }
    }

    QStringList loggedOutcomes()
    {
        QStringList outcomes;
        for (const LogEntry &entry : QCoro::waitFor(LogService(SettingsStore::instance()).getLogs()))
            outcomes << outcome(entry.scannedText(), entry.success());
        return outcomes;
    }

    // Exactly these entries, newest first, were added since the test began, and no
    // more follow once every quiet period and clear has run out.
    void expectOutcomes(const QStringList &expected)
    {
        auto added = [this] {
            const QStringList now = loggedOutcomes();
            return now.mid(0, now.size() - _logged.size());
        };
        QTRY_COMPARE_WITH_TIMEOUT(added().size(), expected.size(), 15000);
        QTest::qWait(1300);
        QCOMPARE(added(), expected);
        QTRY_COMPARE(screenState()->property("isProcessing").toBool(), false);
        const QString last = expected.first();
        QCOMPARE(_status->property("text").toString().isEmpty(), false);
        if (last.endsWith("|1"))
            QVERIFY(screenState()->property("verdict").value<ScannerScreenState::Verdict>() == ScannerScreenState::Verdict::Success);
        else
            QVERIFY(screenState()->property("verdict").value<ScannerScreenState::Verdict>() == ScannerScreenState::Verdict::Error);
        // The field is empty again and keeps the keys for the next unit.
        QTRY_COMPARE(_input->property("text").toString(), QString());
        QTRY_VERIFY(_input->hasActiveFocus());
    }

    QQuickItem *item(const char *name) const { return _window->findChild<QQuickItem *>(name); }
    QObject *screenStack() const { return _window->findChild<QObject *>("screenStack"); }
    QObject *screenState() const
    {
        return _window->findChild<QQuickItem *>("scannerScreen")->property("state").value<QObject *>();
    }
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(_window, Qt::LeftButton, {}, centre.toPoint());
    }

    QTemporaryDir _reports;
    std::unique_ptr<MyApp> _app;
    std::unique_ptr<QQmlApplicationEngine> _engine;
    QQuickWindow *_window = nullptr;
    QQuickItem *_status = nullptr;
    QQuickItem *_input = nullptr;
    QStringList _logged;
};

QTEST_MAIN(TestEndToEnd)
#include "tst_end_to_end.moc"
