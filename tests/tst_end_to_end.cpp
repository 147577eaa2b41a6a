#include "held_gate.h"
#include "station_keys.h"
#include "test_access.h"
#include "dialog_windows.h"
#include "app/my_app.h"
#include "test_station.h"
#include "scan/scan_gate.h"
#include "scan/scanner_screen_state.h"
#include "scan/scanner_setup.h"
#include "scan/station_clock.h"
#include "scanlog/log_service.h"
#include "settings/settings_store.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSemaphore>
#include <QThreadPool>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// One test unit. Serial and order are also fields four and five of the label, and they make up the
// name of the unit's report file, such as report_000505_450032383_PASS.csv.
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
// The wrong unit that a stall used to pass: its label without the last digit is the
// beginning of the first unit's last field.
const QString kWrongUnit = "OV231699-C;9030-330-023;25/03;000505;450032383;100024861";
const QString kWrongUnitBeforeStall = "OV231699-C;9030-330-023;25/03;000505;450032383;1000";
// A wrong unit whose first five fields are the first unit's whole label as far as they go:
// cut before its last field, it would stand whole in the first unit's report.
const QString kWrongLastFieldHead = "OV231699-C;9030-330-023;25/03;000505;450032383";
const QString kWrongLastFieldTail = ";100024999";

// Writes each character as its decimal code, padded to three digits: "OV" becomes "079086". A
// label of 56 characters gives 168 digits, and a cut at a multiple of three falls between two
// characters.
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
// a wedge scanner typing a few milliseconds per key, scan after scan. The station's
// clock is the test's: keys come exactly as far apart as a case says and quiet
// periods end when the clock is moved past them, however busy the machine is; the
// event loop runs between every step.
class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        StationClock::setStandard(&_clock);
        _station = std::make_unique<TestStation>(QStringList{"en-GB"});
        _app = &_station->app();
        QVERIFY(_reports.isValid());
        for (const Unit &unit : kUnits) {
            QFile report(_reports.filePath(QStringLiteral("report_%1_%2_PASS.csv").arg(unit.serial, unit.order)));
            QVERIFY(report.open(QIODevice::WriteOnly));
            report.write(QStringLiteral("Test report\nStation 1\nSerial %1\nOrder %2\n%3\n")
                             .arg(unit.serial, unit.order, unit.label)
                             .toUtf8());
        }
        SettingsStore &store = _station->store();
        QCoro::waitFor(store.setValue(SettingsStore::csvDirectoryKey, _reports.path()));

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
        QTRY_COMPARE(_window->findChild<QQuickItem *>("folderLine")->property("text").toString(),
                     QDir::toNativeSeparators(_reports.path()));
    }

    void cleanupTestCase()
    {
        _engine.reset();
        _station.reset();
        StationClock::setStandard(nullptr);
    }

    void init()
    {
        // A fresh station: it knows no suffix until a scan ends in one.
        _station->scannerSetup().set(ScannerSetup::Mode::Auto, ScannerSetup::Suffix::Unknown, 0);
        _logged = loggedOutcomes();
    }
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
        // Between two scans: the next unit 0.3 s later, or, without a suffix, after the quiet period.
        QTest::addColumn<int>("gapMs");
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
                QTest::addRow("%s, %d ms per key", c.name, msPerKey)
                    << c.scans << msPerKey << c.outcomes << (QString(c.name).contains("no suffix") ? 700 : 300);
        }
        QTest::newRow("typed by hand, Enter") << QStringList{l2 + "\n"} << 150 << QStringList{outcome(l2, true)}
                                              << 300;
        QTest::newRow("slow scanner, no suffix") << QStringList{l2} << 70 << QStringList{outcome(l2, true)} << 300;
        // A short read gets its own red verdict and never spoils the next unit.
        QTest::newRow("short scan, then the label") << QStringList{"000505\n", l1 + "\n"} << 8
                                                    << QStringList{outcome(l1, true), outcome("000505", false)} << 300;
        QTest::newRow("same label twice") << QStringList{l1 + "\n", l1 + "\n"} << 8
                                          << QStringList{outcome(l1, true), outcome(l1, true)} << 300;
        // Without a suffix, scans closer than the quiet period run together: one red.
        QTest::newRow("two labels without a suffix, too close")
            << QStringList{l1, l2} << 8 << QStringList{outcome(l1 + l2, false)} << 300;
    }
    void everyScanGivesOneVerdictOnItsWholeLabel()
    {
        QFETCH(QStringList, scans);
        QFETCH(int, msPerKey);
        QFETCH(QStringList, outcomes);
        QFETCH(int, gapMs);
        // A scanner set to send no suffix is the plant's to name: learned, one would wait for it.
        if (QString(QTest::currentDataTag()).contains("no suffix"))
            _station->scannerSetup().set(ScannerSetup::Mode::None, ScannerSetup::Suffix::Unknown, 0);
        for (const QString &scan : scans) {
            typeScan(scan, msPerKey);
            pass(gapMs);
        }
        expectOutcomes(outcomes);
        QVERIFY(_input->hasActiveFocus());
    }

    // Once the suffix is known, a scan ends there and nowhere else: a scanner that hesitates,
    // or a station that stalls with the rest of the keys already typed, never has a cut label
    // checked, however long the pause.
    void aPauseOrStallNeverCutsAScanWhoseSuffixIsKnown_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("pauseMs");
        QTest::addColumn<bool>("stall");
        const QString head = kWrongLastFieldHead, tail = kWrongLastFieldTail;
        const QString prefix = "092000000026";
        for (const int ms : {600, 1000, 2000}) {
            QTest::addRow("pause %d ms before the last field, Enter", ms) << head << tail + "\n" << ms << false;
            QTest::addRow("pause %d ms after the fifth semicolon, Tab", ms) << head + ";" << tail.mid(1) + "\t" << ms
                                                                             << false;
            QTest::addRow("pause %d ms inside a burst", ms)
                << prefix + codesOf(head) << codesOf(tail) + "\n" << ms << false;
        }
        for (const int ms : {600, 1000, 1500}) {
            QTest::addRow("stall %d ms before the last field", ms) << head << tail + "\n" << ms << true;
            QTest::addRow("stall %d ms inside a burst", ms) << prefix + codesOf(head) << codesOf(tail) + "\n" << ms
                                                             << true;
        }
    }
    void aPauseOrStallNeverCutsAScanWhoseSuffixIsKnown()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, pauseMs);
        QFETCH(bool, stall);
        _station->scannerSetup().set(ScannerSetup::Mode::Auto, ScannerSetup::Suffix::Enter, 0);
        typeScan(before, 8);
        if (stall) {
            // The scanner types the rest while the application does not run: its keys wait in
            // the queue, and every timer comes due late.
            postScan(after);
            _clock.stall(pauseMs);
        } else {
            pass(pauseMs);
            typeScan(after, 8);
        }
        expectOutcomes({outcome(kWrongLastFieldHead + kWrongLastFieldTail, false)});
    }

    void everyReadThatEndsInItsSuffixGetsOneVerdict_data()
    {
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("logged");
        QTest::newRow("one character, Enter") << "7\n" << "7";
        QTest::newRow("two characters, Tab") << "OV\t" << "OV";
        QTest::newRow("the serial number's barcode") << "000505\n" << "000505";
        QTest::newRow("a short burst") << "092000000026" + codesOf("000505;450032383;1") + "\n"
                                       << "000505;450032383;1";
    }
    void everyReadThatEndsInItsSuffixGetsOneVerdict()
    {
        QFETCH(QString, read);
        QFETCH(QString, logged);
        typeScan(read, 8);
        pass(300);
        // The next unit starts clean.
        typeScan(kUnits[1].label + "\n", 8);
        expectOutcomes({outcome(kUnits[1].label, true), outcome(logged, false)});
    }

    void aScanWhoseSuffixNeverComesIsRefused_data()
    {
        QTest::addColumn<QString>("scan");
        QTest::addColumn<QString>("logged");
        QTest::newRow("plain text") << kUnits[0].label << kUnits[0].label;
        QTest::newRow("codes") << "092000000026" + codesOf(kUnits[0].label) << kUnits[0].label;
        QTest::newRow("cut short") << kWrongLastFieldHead << kWrongLastFieldHead;
    }
    void aScanWhoseSuffixNeverComesIsRefused()
    {
        QFETCH(QString, scan);
        QFETCH(QString, logged);
        _station->scannerSetup().set(ScannerSetup::Mode::Enter, ScannerSetup::Suffix::Unknown, 0);
        typeScan(scan, 8);
        pass(ScannerSetup::incompleteScanLimitMs - 100);
        QCOMPARE(loggedOutcomes(), _logged);
        QCOMPARE(scannerScreenState().phase(), ScannerScreenState::Phase::Scanning);
        pass(200);
        expectOutcomes({outcome(logged, false)});
        QCOMPARE(scannerScreenState().statusMessage(), _app->l10n()->incompleteScan());
    }

    void aLabelHasThePlantsNumberOfFields_data()
    {
        QTest::addColumn<int>("fieldCount");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("message");
        QTest::newRow("five fields where six are the rule")
            << 6 << kWrongLastFieldHead << false << QStringLiteral("The label has 5 fields; this station's labels have 6");
        QTest::newRow("six fields where seven are the rule")
            << 7 << kUnits[0].label << false << QStringLiteral("The label has 6 fields; this station's labels have 7");
        QTest::newRow("six fields where six are the rule") << 6 << kUnits[0].label << true
                                                           << _app->l10n()->validationSuccessful();
        QTest::newRow("five fields, no rule") << 0 << kWrongLastFieldHead << true
                                              << _app->l10n()->validationSuccessful();
    }
    void aLabelHasThePlantsNumberOfFields()
    {
        QFETCH(int, fieldCount);
        QFETCH(QString, label);
        QFETCH(bool, passes);
        QFETCH(QString, message);
        _station->scannerSetup().set(ScannerSetup::Mode::Auto, ScannerSetup::Suffix::Enter, fieldCount);
        typeScan(label + "\n", 8);
        expectOutcomes({outcome(label, passes)});
        QCOMPARE(scannerScreenState().statusMessage(), message);
    }

    // A scan made while a menu is open reaches the field: the menu closes, and the scan gets
    // its verdict (or, during a hold, is kept), never lost under the menu.
    void aScanIntoAnOpenMenuReachesTheField_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("scan");
        for (const char *menu : {"overflowMenu", "languageMenu", "themeMenu"}) {
            QTest::addRow("%s, good unit", menu) << menu << kUnits[1].label;
            QTest::addRow("%s, wrong unit", menu) << menu << kWrongLastField;
        }
        QTest::addRow("reasonMenu, during a hold") << "reasonMenu" << kUnits[1].label;
    }
    void aScanIntoAnOpenMenuReachesTheField()
    {
        QFETCH(QString, menu);
        QFETCH(QString, scan);
        typeScan(kUnits[0].label + "\n", 8);
        expectOutcomes({outcome(kUnits[0].label, true)});
        ScannerScreenState &screen = scannerScreenState();
        HeldGate gate;
        const bool hold = menu == "reasonMenu";
        if (hold) {
            gate.held = true;
            screen.setFailLatch(&gate);
        }
        const auto keyOfMenu = std::map<QString, Qt::Key>{{"languageMenu", Qt::Key_F4},
                                                          {"themeMenu", Qt::Key_F6},
                                                          {"reasonMenu", Qt::Key_F8}};
        if (menu == "overflowMenu")
            click(item("moreButton"));
        else
            QTest::keyClick(_window, keyOfMenu.at(menu));
        QObject *popup = nullptr;
        QTRY_VERIFY((popup = _window->findChild<QObject *>(menu)) && popup->property("opened").toBool());

        typeScan(scan + "\n", 8);
        QTRY_VERIFY(!popup->property("visible").toBool());
        if (hold) {
            pass(1300);
            QCOMPARE(gate.kept, QStringList{scan});
            QCOMPARE(loggedOutcomes(), _logged);
            screen.setFailLatch(nullptr);
            return;
        }
        expectOutcomes({outcome(scan, scan == kUnits[1].label)});
        QCOMPARE(screen.statusLabel(), scan);
        // The screen's keys work again as before the menu.
        QTest::keyClick(_window, Qt::Key_F6);
        QObject *theme = nullptr;
        QTRY_VERIFY((theme = _window->findChild<QObject *>("themeMenu")) && theme->property("opened").toBool());
        QTest::keyClick(_window, Qt::Key_Escape);
        QTRY_VERIFY(!theme->property("visible").toBool());
        QTRY_VERIFY(_input->hasActiveFocus());
    }

    // A file name typed into the export's save dialog is the operator's, however fast.
    void keysTypedIntoASaveDialogStayThere()
    {
#ifdef Q_OS_WIN
        QSKIP("the platform's own save dialog is a window of its own: its keys never reach the station's");
#endif
        typeScan(kUnits[0].label + "\n", 8);
        expectOutcomes({outcome(kUnits[0].label, true)});
        click(item("logButton"));
        QTRY_COMPARE(screenStack()->property("depth").toInt(), 2);
        QTest::qWait(400);
        QTest::keyClick(_window, Qt::Key_E, Qt::ControlModifier);
        QObject *format = nullptr;
        QTRY_VERIFY((format = _window->findChild<QObject *>("formatDialog")) && format->property("opened").toBool());
        QQuickItem *csv = nullptr;
        for (QQuickItem *candidate : _window->findChildren<QQuickItem *>()) {
            if (candidate->inherits("QQuickAbstractButton") && candidate->isVisible() &&
                candidate->property("text").toString() == _app->l10n()->asCsvFile())
                csv = candidate;
        }
        QVERIFY(csv);
        click(csv);
        QObject *save = nullptr;
        QTRY_VERIFY((save = _window->findChild<QObject *>("saveDialog")) && save->property("visible").toBool());
        QQuickItem *name = nullptr;
        QTRY_VERIFY((name = item("fileNameTextField")) && name->isVisible());
        name->forceActiveFocus();
        QTRY_VERIFY(name->hasActiveFocus());
        name->setProperty("text", QString());
        typeScan("shift-report", 8);
        pass(1000);
        QCOMPARE(screenStack()->property("depth").toInt(), 2);
        QCOMPARE(name->property("text").toString(), QStringLiteral("shift-report"));
        QCOMPARE(loggedOutcomes(), _logged);
        QTest::keyClick(_window, Qt::Key_Escape);
        QTRY_VERIFY(!save->property("visible").toBool());
        QTest::qWait(300);
        QTest::keyClick(_window, Qt::Key_Escape);
        QTRY_COMPARE(screenStack()->property("depth").toInt(), 1);
        QTRY_VERIFY(_input->hasActiveFocus());
    }

    void theSuffixIsLearnedFromTheFirstScanThatEndsInOne()
    {
        SettingsStore &store = _station->store();
        QCoro::waitFor(_station->scannerSetup().forgetLearned());
        ScannerSetup &setup = _station->scannerSetup();
        QVERIFY(!setup.suffixKnown());
        // Typed by hand, an Enter teaches nothing.
        typeScan(kUnits[0].label + "\n", 150);
        expectOutcomes({outcome(kUnits[0].label, true)});
        QVERIFY(!setup.suffixKnown());
        typeScan(kUnits[1].label + "\t", 8);
        expectOutcomes({outcome(kUnits[1].label, true)});
        QCOMPARE(setup.learnedSuffix(), ScannerSetup::Suffix::Tab);
        store.waitForIdle();
        QCOMPARE(QCoro::waitFor(store.value(ScannerSetup::learnedSuffixKey)), std::optional<QString>("tab"));
        // From now on a scan without its suffix is incomplete.
        typeScan(kUnits[2].label, 8);
        pass(ScannerSetup::incompleteScanLimitMs + 100);
        expectOutcomes({outcome(kUnits[2].label, false)});
        // Forgotten, the next scan that ends in a suffix teaches it again.
        QCoro::waitFor(setup.forgetLearned());
        QCOMPARE(QCoro::waitFor(store.value(ScannerSetup::learnedSuffixKey)), std::nullopt);
        typeScan(kUnits[2].label + "\n", 8);
        expectOutcomes({outcome(kUnits[2].label, true)});
        QCOMPARE(setup.learnedSuffix(), ScannerSetup::Suffix::Enter);
    }

    // A text typed by hand and ended with Enter is a line break, not a scan: the card shows
    // what it showed before, as an earlier scan, once the typing rests.
    void aPartialTextTypedByHandLeavesTheCardAsItWas()
    {
        typeScan(kUnits[0].label + "\n", 8);
        expectOutcomes({outcome(kUnits[0].label, true)});
        ScannerScreenState &screen = scannerScreenState();
        typeScan("0005\n", 150);
        QCOMPARE(screen.phase(), ScannerScreenState::Phase::Scanning);
        pass(ScannerInputField::scanQuietPeriodMs + 50);
        QCOMPARE(screen.phase(), ScannerScreenState::Phase::Done);
        QCOMPARE(screen.verdict(), ScannerScreenState::Verdict::Success);
        QVERIFY(screen.verdictIsEarlier());
        QVERIFY(!screen.fileContent().isEmpty());
        QCOMPARE(_input->property("text").toString(), QStringLiteral("0005\n"));
        QCOMPARE(loggedOutcomes(), _logged);
        // Typing on makes it the latest scan again.
        typeScan("0", 150);
        QCOMPARE(screen.phase(), ScannerScreenState::Phase::Scanning);
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(_window, Qt::Key_Backspace);
        QTRY_COMPARE(_input->property("text").toString(), QString());
    }

    void aStallNeverPassesACutLabel_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("stallMs");
        QTest::addColumn<QString>("after");
        // The five characters "24861", so both parts together are the wrong unit's whole label.
        const QString rest = kWrongUnit.mid(kWrongUnitBeforeStall.size());
        for (const int stall : {300, 450}) {
            QTest::addRow("plain text, Enter, %d ms", stall) << kWrongUnitBeforeStall << stall << rest + "\n";
            QTest::addRow("plain text, Tab, %d ms", stall) << kWrongUnitBeforeStall << stall << rest + "\t";
            QTest::addRow("plain text, no suffix, %d ms", stall) << kWrongUnitBeforeStall << stall << rest;
            // The prefix stands only in the part before the stall. Both parts hold whole
            // three-digit codes, so the stall falls between two characters.
            QTest::addRow("codes, Enter, %d ms", stall)
                << "092000000026" + codesOf(kWrongUnitBeforeStall) << stall << codesOf(rest) + "\n";
            QTest::addRow("codes, no suffix, %d ms", stall)
                << "092000000026" + codesOf(kWrongUnitBeforeStall) << stall << codesOf(rest);
        }
    }
    void aStallNeverPassesACutLabel()
    {
        QFETCH(QString, before);
        QFETCH(int, stallMs);
        QFETCH(QString, after);
        // The silence at the cut is the stall plus one key interval, 308 or 458 ms. One red entry
        // with the whole label is expected; a green entry, or a second entry for the rest, fails
        // the comparison.
        typeScan(before, 8);
        pass(stallMs);
        typeScan(after, 8);
        expectOutcomes({outcome(kWrongUnit, false)});
    }

    void anApplicationStallKeepsTheWholeLabel_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("waiting");
        const QString label = kUnits[2].label;
        QTest::newRow("plain text, no suffix") << label.left(label.size() - 4) << label.right(4);
        QTest::newRow("plain text, Enter") << label.left(label.size() - 4) << label.right(4) + "\n";
        QTest::newRow("codes") << codesOf(label).chopped(12) << codesOf(label).right(12);
        QTest::newRow("the whole label waits") << QString() << label;
    }
    void anApplicationStallKeepsTheWholeLabel()
    {
        QFETCH(QString, before);
        QFETCH(QString, waiting);
        typeScan(before, 8);
        // The scanner goes on typing while the application does not run: the keys wait in
        // the queue, and the quiet period comes due before they are delivered.
        postScan(waiting);
        _clock.advance(600);
        expectOutcomes({outcome(kUnits[2].label, true)});
    }

    void theCardShowsTheLatestScanOnly()
    {
        // The first unit's report is checked on a pool that is held: its run finishes last.
        QThreadPool held;
        // With a single thread, taken by the task that waits for the semaphore, any check started
        // on this pool stays queued until the release.
        held.setMaxThreadCount(1);
        QSemaphore release;
        held.start([&release] { release.acquire(); });
        ScannerScreenState &screen = scannerScreenState();
        TestAccess::useThreadPool(screen, &held);
        typeScan(kUnits[0].label + "\n", 8);
        QCOMPARE(screen.phase(), ScannerScreenState::Phase::Checking);
        // The first check is already queued on the held pool. Scans from here on use the global
        // pool and can overtake it.
        TestAccess::useThreadPool(screen, QThreadPool::globalInstance());

        // The wrong unit, a second later.
        pass(1000);
        typeScan(kWrongLastField + "\n", 8);
        QTRY_COMPARE(screen.phase(), ScannerScreenState::Phase::Done);
        QCOMPARE(screen.verdict(), ScannerScreenState::Verdict::Error);
        QCOMPARE(screen.statusLabel(), kWrongLastField);

        // The older run ends now: it logs its green, and the card stays red.
        release.release();
        QVERIFY(held.waitForDone(10000));
        // The older run logs last, so its green entry is the newest. The card would normally be
        // expected to match the newest entry; the explicit false says that it shows red here.
        expectOutcomes({outcome(kUnits[0].label, true), outcome(kWrongLastField, false)}, false);
        QCOMPARE(screen.statusLabel(), kWrongLastField);
    }

    void theFirstKeyOfANewScanClearsTheVerdict()
    {
        typeScan(kUnits[0].label + "\n", 8);
        expectOutcomes({outcome(kUnits[0].label, true)});
        _logged = loggedOutcomes();
        ScannerScreenState &screen = scannerScreenState();
        QVERIFY(!screen.fileContent().isEmpty());
        typeScan("O", 8);
        QCOMPARE(screen.phase(), ScannerScreenState::Phase::Scanning);
        QCOMPARE(screen.verdict(), ScannerScreenState::Verdict::None);
        QCOMPARE(screen.fileContent(), QString());
        QCOMPARE(shownStatus(), _app->l10n()->scanning());
        typeScan(kWrongLastField.mid(1) + "\n", 8);
        expectOutcomes({outcome(kWrongLastField, false)});
    }

    void aScanOnAnotherScreenIsCheckedOnTheScannerScreen_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("scan");
        QTest::newRow("log viewer, plain text") << "logButton" << kUnits[1].label + "\n";
        QTest::newRow("log viewer, codes") << "logButton" << "092000000026" + codesOf(kUnits[1].label) + "\n";
        QTest::newRow("camera screen") << "qrButton" << kUnits[1].label + "\n";
    }
    void aScanOnAnotherScreenIsCheckedOnTheScannerScreen()
    {
        QFETCH(QString, button);
        QFETCH(QString, scan);
        typeScan(kUnits[0].label + "\n", 8);
        expectOutcomes({outcome(kUnits[0].label, true)});
        _logged = loggedOutcomes();

        // The scan is typed at the window while the other screen is on top. A depth of 1
        // afterwards shows that the scan itself brought the scanner screen back, as the test does
        // not click or press anything to leave.
        click(item(qPrintable(button)));
        QTRY_COMPARE(screenStack()->property("depth").toInt(), 2);
        QTest::qWait(400);
        typeScan(scan, 8);
        QTRY_COMPARE(screenStack()->property("depth").toInt(), 1);
        expectOutcomes({outcome(kUnits[1].label, true)});
        QCOMPARE(_input->property("text").toString(), QString());
    }

    void handTypingOnAnotherScreenStaysThere()
    {
        // An entry, so that the log viewer shows its search field.
        typeScan(kUnits[0].label + "\n", 8);
        expectOutcomes({outcome(kUnits[0].label, true)});
        click(item("logButton"));
        QTRY_COMPARE(screenStack()->property("depth").toInt(), 2);
        QTest::qWait(400);
        QQuickItem *search = item("searchField");
        QTRY_VERIFY(search && search->isVisible());
        click(search);
        QTRY_VERIFY(search->hasActiveFocus());
        // At 150 ms per key these digits must count as typing and stay in the search field. The
        // scans that leave another screen in the test above come at 8 ms per key.
        typeScan("00051", 150);
        pass(100);
        QCOMPARE(screenStack()->property("depth").toInt(), 2);
        QCOMPARE(search->property("text").toString(), QStringLiteral("00051"));
        QTest::keyClick(_window, Qt::Key_Escape);
        QTRY_COMPARE(screenStack()->property("depth").toInt(), 1);
        QTRY_VERIFY(_input->hasActiveFocus());
    }

    void aPastedLabelIsCheckedAtOnce()
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(kUnits[2].label);
        // Some platforms do not keep clipboard text, so it is read back first and the test is
        // skipped where it would have nothing to paste.
        if (clipboard->text() != kUnits[2].label)
            QSKIP("No clipboard on this platform");
        QTest::keyClick(_window, Qt::Key_V, Qt::ControlModifier);
        // Checked at once, without waiting for a quiet period.
        QVERIFY(scannerScreenState().phase() == ScannerScreenState::Phase::Checking ||
                scannerScreenState().phase() == ScannerScreenState::Phase::Done);
        expectOutcomes({outcome(kUnits[2].label, true)});
    }

    void theWholeStatusTextIsShown()
    {
        ScannerScreenState &screen = scannerScreenState();
        const QString folder = _reports.path();
        const QString missing = folder + "/a folder that is not there/" + QString(30, QLatin1Char('x')) + "/end";
        TestAccess::setSelectedDirectory(screen, missing);
        typeScan(kUnits[0].label + "\n", 8);
        expectOutcomes({outcome(kUnits[0].label, false)});
        TestAccess::setSelectedDirectory(screen, folder);
        QVERIFY(screen.statusMessage().endsWith(QDir::toNativeSeparators(missing)));
        QCOMPARE(shownStatus(), screen.statusMessage());
        QCOMPARE(_status->property("truncated").toBool(), false);
        QVERIFY(_status->property("lineCount").toInt() > 1);
    }

    void capsLockIsShown()
    {
        QQuickItem *warning = item("capsLockWarning");
        QVERIFY(warning);
        QVERIFY(!warning->isVisible());
        // A capital without Shift: the letters come in the wrong case.
        QTest::keyClick(_window, 'O');
        QTRY_VERIFY(warning->isVisible());
        // A small letter with Shift says the same.
        QTest::keyClick(_window, 'v', Qt::ShiftModifier);
        QTRY_VERIFY(warning->isVisible());
        // The two Backspaces take out the two letters typed above. Left in the field, they would
        // stand in front of the next label, and the logged text would no longer match.
        QTest::keyClick(_window, Qt::Key_CapsLock);
        QTest::keyClick(_window, Qt::Key_Backspace);
        QTest::keyClick(_window, Qt::Key_Backspace);
        QTRY_VERIFY(!warning->isVisible());
        typeScan(kUnits[0].label + "\n", 8);
        QVERIFY(!warning->isVisible());
        expectOutcomes({outcome(kUnits[0].label, true)});
    }

    void keyDuringProcessingStartsTheNextScan()
    {
        // Hold the log store so that the first run stays in processing.
        QSemaphore release;
        QSemaphore holding;
        _station->store().run([&](SettingsAccess &) {
            holding.release();
            release.acquire();
        });
        QVERIFY(holding.tryAcquire(1, 5000));
        typeScan(kUnits[0].label + "\n", 8);
        QVERIFY(runUntil([this] { return screenState()->property("isProcessing").toBool(); }));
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
            if (systemDrawsTheDialogs())
                QSKIP("The folder dialog is the system's own on this platform: no test can answer it");
            click(item("selectFolderButton"));
            QTRY_VERIFY(!_input->hasActiveFocus());
            QTest::qWait(300);
            if (way == "folder dialog") {
                QTest::keyClick(keyWindow(_window), Qt::Key_Escape);
            } else {
                // It opens in the chosen folder, which it can choose as it is.
                QQuickItem *open = nullptr;
                for (QQuickItem *candidate : itemsOfShownWindows(_window))
                    if (candidate->inherits("QQuickAbstractButton") && candidate->property("text").toString() == "Open")
                        open = candidate;
                QVERIFY(open);
                QVERIFY(open->isEnabled());
                QTRY_VERIFY(!screenStack()->property("busy").toBool());
                clickInItsWindow(open);
                QTRY_COMPARE(screenState()->property("selectedDirectory").toString(), _reports.path());
            }
            activateAfterDialog(_window);
        } else {
            click(item("reportText"));
        }

        QTRY_VERIFY(_input->hasActiveFocus());
        QTest::qWait(300);
        // What the card shows now is from before the operator left.
        QCOMPARE(scannerScreenState().verdictIsEarlier(),
                 way == "log viewer" || way == "camera screen" || way.startsWith("folder dialog"));
        const QString label = kUnits[1].label;
        typeScan(label + "\n", 8);
        expectOutcomes({outcome(label, true)});
        QCOMPARE(shownStatus(), _app->l10n()->validationSuccessful());
    }

    void languageChangesPrintNoQmlErrors()
    {
        // Holds for the rest of this test function: a matching warning printed during the changes
        // fails it, even if the texts end up right.
        QTest::failOnWarning(QRegularExpression("TypeError|ReferenceError|Cannot read property"));
        // English comes last, so the test ends in the language the others expect.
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
        // Adds whole labels until the text reaches 1,048,576 characters: 18,725 labels of 56
        // characters, 1,048,600 in all.
        while (huge.size() < (1 << 20))
            huge += kUnits[0].label;
        clipboard->setText(huge);
        if (clipboard->text() != huge)
            QSKIP("No clipboard on this platform");

        QTest::keyClick(_window, Qt::Key_V, Qt::ControlModifier);
        // The field keeps 4096 characters of the paste. The next scan must replace them: the only
        // new entry expected is the clean label, with nothing in front of it and no entry for the
        // paste.
        QCOMPARE(_input->property("text").toString().size(), 4096);
        typeScan(kUnits[2].label + "\n", 8);
        expectOutcomes({outcome(kUnits[2].label, true)});
    }

private:
    void typeScan(const QString &scan, int msPerKey) { StationKeys::type(_window, _clock, scan, msPerKey); }
    void postScan(const QString &scan) { StationKeys::post(_window, scan); }
    void pass(int ms) { StationKeys::pass(_clock, ms); }

    // Lets time pass until `done`, with the event loop and the work off the UI thread
    // setting the pace; false after 20 s of real time.
    bool runUntil(const std::function<bool()> &done) { return StationKeys::runUntil(_clock, done); }

    QStringList loggedOutcomes()
    {
        QStringList outcomes;
        for (const LogEntry &entry : QCoro::waitFor(LogService(_station->store()).getLogs()))
            outcomes << outcome(entry.scannedText(), entry.success());
        return outcomes;
    }

    // Exactly these entries, newest first, were added since the test began, and no
    // more follow once every quiet period and clear has run out.
    // The card shows the newest entry's verdict, unless the case says otherwise.
    void expectOutcomes(const QStringList &expected, std::optional<bool> cardShowsSuccess = {})
    {
        auto added = [this] {
            const QStringList now = loggedOutcomes();
            return now.mid(0, now.size() - _logged.size());
        };
        runUntil([&] { return added().size() >= expected.size(); });
        // Every quiet period, clear and delayed step runs out: nothing more comes.
        pass(1300);
        QCOMPARE(added(), expected);
        QVERIFY(runUntil([this] { return !screenState()->property("isProcessing").toBool(); }));
        QCOMPARE(shownStatus().isEmpty(), false);
        if (cardShowsSuccess.value_or(expected.first().endsWith("|1")))
            QVERIFY(screenState()->property("verdict").value<ScannerScreenState::Verdict>() == ScannerScreenState::Verdict::Success);
        else
            QVERIFY(screenState()->property("verdict").value<ScannerScreenState::Verdict>() == ScannerScreenState::Verdict::Error);
        // The field is empty again and keeps the keys for the next unit.
        QVERIFY(runUntil([this] { return _input->property("text").toString().isEmpty(); }));
        QTRY_VERIFY(_input->hasActiveFocus());
        _logged = loggedOutcomes();
    }

    QQuickItem *item(const char *name) const { return _window->findChild<QQuickItem *>(name); }
    QObject *screenStack() const { return _window->findChild<QObject *>("screenStack"); }
    QObject *screenState() const
    {
        // Looks the state object up anew on each call, through the screen's "state" property, and
        // holds no pointer to it between calls.
        return _window->findChild<QQuickItem *>("scannerScreen")->property("state").value<QObject *>();
    }
    ScannerScreenState &scannerScreenState() const { return *qobject_cast<ScannerScreenState *>(screenState()); }
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        // A screen still sliding in or out takes no clicks.
        QTRY_VERIFY(!screenStack()->property("busy").toBool());
        // mouseClick takes window coordinates, so the item's centre is mapped to the scene. The
        // click goes to whatever lies on top at that point, which is why the screens must have
        // stopped moving.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(_window, Qt::LeftButton, {}, centre.toPoint());
    }

    ManualClock _clock;
    QTemporaryDir _reports;
    std::unique_ptr<TestStation> _station;
    MyApp *_app = nullptr;
    std::unique_ptr<QQmlApplicationEngine> _engine;
    QQuickWindow *_window = nullptr;
    QQuickItem *_status = nullptr;
    // The card's status as read: the card keeps a headline's last two words together with a
    // no-break space.
    QString shownStatus() const { return _status->property("text").toString().replace(QChar(0x00A0), u' '); }
    QQuickItem *_input = nullptr;
    QStringList _logged;
};

// Supplies main(), which creates the Qt application object and runs the private slots as tests.
// The class is declared in a .cpp file, so its generated moc code has to be included after it.
QTEST_MAIN(TestEndToEnd)
#include "tst_end_to_end.moc"
