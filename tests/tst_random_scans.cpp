// A station's day in fast motion: good units, wrong units, wrong units whose first five fields
// are a good unit's label, and short reads, scanned one after another into the real window,
// each perhaps with the scanner hesitating inside it, the station stalling with the rest of
// its keys already typed, or a menu open. The scanner sends Enter, and the station knows it.
//
// Whatever happens, no pass is logged or recorded for any text but a good unit's whole label,
// no green card is up a second after a wrong unit, and every scan gets exactly one outcome.
//
// Seeded: OSTREVAN_RANDOM_SEED replays a run (the seed of a failing run is in its message),
// OSTREVAN_RANDOM_SCANS sets how many scans (200 by default). scripts/random-scans runs it
// with new seeds.

#include "station_keys.h"
#include "app/my_app.h"
#include "test_station.h"
#include "record/station_record.h"
#include "scan/scan_outcomes.h"
#include "scan/scanner_screen_state.h"
#include "scan/scanner_setup.h"
#include "scanlog/log_service.h"
#include "settings/settings_store.h"

#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QSignalSpy>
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

QList<Unit> makeUnits()
{
    QList<Unit> units;
    for (int i = 0; i < 4; ++i) {
        const QString serial = QString::number(505 + i).rightJustified(6, QLatin1Char('0'));
        const QString order = QString::number(450032383 + i);
        units.append({serial, order,
                      QStringLiteral("OV231699-C;9030-330-023;25/03;%1;%2;%3").arg(serial, order).arg(100024860 + i)});
    }
    return units;
}

enum class Kind { Good, Wrong, FiveFieldTrap, ShortRead };
enum class Disturbance { None, Pause, Stall, Menu };

const char *nameOf(Kind kind)
{
    switch (kind) {
    case Kind::Good:
        return "good unit";
    case Kind::Wrong:
        return "wrong unit";
    case Kind::FiveFieldTrap:
        return "wrong unit with a good label's first five fields";
    case Kind::ShortRead:
        break;
    }
    return "short read";
}

const char *nameOf(Disturbance disturbance)
{
    switch (disturbance) {
    case Disturbance::Pause:
        return "a pause";
    case Disturbance::Stall:
        return "a stall";
    case Disturbance::Menu:
        return "an open menu";
    case Disturbance::None:
        break;
    }
    return "nothing";
}

struct Scan
{
    Kind kind = Kind::Good;
    QString label;
    Disturbance disturbance = Disturbance::None;
    // Where the pause or stall falls, in characters, and how long it lasts.
    int at = 0;
    int ms = 0;
    int msPerKey = 8;
    QString menu;

    static Scan of(Kind kind, QString label)
    {
        Scan scan;
        scan.kind = kind;
        scan.label = std::move(label);
        return scan;
    }

    QString describe() const
    {
        return QStringLiteral("%1 \"%2\", %3 ms per key, %4 of %5 ms at %6%7")
            .arg(QLatin1String(nameOf(kind)), label)
            .arg(msPerKey)
            .arg(QLatin1String(nameOf(disturbance)))
            .arg(ms)
            .arg(at)
            .arg(menu.isEmpty() ? QString() : QStringLiteral(" (") + menu + QLatin1Char(')'));
    }
};

quint32 envNumber(const char *name, quint32 fallback)
{
    bool ok = false;
    const quint32 value = qgetenv(name).toUInt(&ok);
    return ok ? value : fallback;
}

} // namespace

class TestRandomScans : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Thousands of scans: their step-by-step lines would drown what a failure says.
        QLoggingCategory::setFilterRules(QStringLiteral("ostrevan.*.debug=false"));
        StationClock::setStandard(&_clock);
        _station = std::make_unique<TestStation>(QStringList{"en-GB"});
        _app = &_station->app();
        QVERIFY(_reports.isValid() && _recordDir.isValid());
        for (const Unit &unit : _units) {
            QFile report(_reports.filePath(QStringLiteral("report_%1_%2_PASS.csv").arg(unit.serial, unit.order)));
            QVERIFY(report.open(QIODevice::WriteOnly));
            report.write(QStringLiteral("Test report\nStation 1\nSerial %1\nOrder %2\n%3\n")
                             .arg(unit.serial, unit.order, unit.label)
                             .toUtf8());
        }
        SettingsStore &store = _station->store();
        QCoro::waitFor(store.setValue(SettingsStore::csvDirectoryKey, _reports.path()));
        // The scanner sends Enter, and the station has learned so.
        _station->scannerSetup().set(ScannerSetup::Mode::Auto, ScannerSetup::Suffix::Enter, 0);

        _record = std::make_unique<StationRecord>(store, _station->outcomes(), nullptr,
                                                  _recordDir.filePath("record.sqlite"), "test");
        QCoro::waitFor(_record->start());
        _engine = std::make_unique<QQmlApplicationEngine>();
        _engine->load(QUrl("qrc:/Ostrevan/Main.qml"));
        QVERIFY(!_engine->rootObjects().isEmpty());
        _window = qobject_cast<QQuickWindow *>(_engine->rootObjects().first());
        QVERIFY(_window && QTest::qWaitForWindowExposed(_window));
        _window->requestActivate();
        _input = _window->findChild<QQuickItem *>("scannerTextArea");
        QVERIFY(_input);
        QTRY_VERIFY(_input->hasActiveFocus());
        _screen = qobject_cast<ScannerScreenState *>(
            _window->findChild<QQuickItem *>("scannerScreen")->property("state").value<QObject *>());
        QVERIFY(_screen);
        QTRY_COMPARE(_screen->selectedDirectory(), _reports.path());
    }

    void cleanupTestCase()
    {
        _engine.reset();
        _station->store().waitForIdle();
        _record->record().waitForIdle();
        _record.reset();
        _station.reset();
        StationClock::setStandard(nullptr);
    }

    void noWrongUnitEverPasses()
    {
        const quint32 seed = envNumber("OSTREVAN_RANDOM_SEED", 26);
        const int count = int(envNumber("OSTREVAN_RANDOM_SCANS", 200));
        QRandomGenerator random(seed);
        qInfo("Seed %u, %d scans", seed, count);

        QSignalSpy processed(&_station->outcomes(), &ScanOutcomes::scanProcessed);
        QStringList goodLabels;
        for (const Unit &unit : _units)
            goodLabels << unit.label;
        int passes = 0;

        for (int i = 0; i < count; ++i) {
            const Scan scan = randomScan(random);
            const QString context = QStringLiteral("seed %1, scan %2: %3").arg(seed).arg(i).arg(scan.describe());
            const int before = int(processed.size());

            QElapsedTimer took;
            took.start();
            make(scan);
            // The next unit, a moment later; by then this scan has its outcome.
            QVERIFY2(runUntil([&] { return processed.size() > before; }), qPrintable(context));
            StationKeys::pass(_clock, 300);
            QVERIFY2(processed.size() == before + 1, qPrintable(context + QStringLiteral(": %1 outcomes")
                                                                             .arg(processed.size() - before)));
            const auto outcome = processed.last().first().value<ScanOutcome>();
            QVERIFY2(outcome.label == scan.label, qPrintable(context + QStringLiteral(": checked \"") + outcome.label + '"'));
            QVERIFY2(outcome.passed == (scan.kind == Kind::Good), qPrintable(context + ": " + outcome.statusText));
            passes += outcome.passed ? 1 : 0;
            if (scan.kind != Kind::Good) {
                StationKeys::pass(_clock, 700);
                QVERIFY2(_screen->verdict() != ScannerScreenState::Verdict::Success,
                         qPrintable(context + ": green a second later"));
            }
            StationKeys::pass(_clock, int(random.bounded(0, 700)));
            if (took.elapsed() > 2000)
                qInfo("%s took %lld ms", qPrintable(context), took.elapsed());
        }

        // The log and the record hold no pass of anything but a good unit's label.
        const QList<LogEntry> logged = QCoro::waitFor(LogService(_station->store()).getLogs());
        for (const LogEntry &entry : logged)
            QVERIFY2(!entry.success() || goodLabels.contains(entry.scannedText()), qPrintable(entry.scannedText()));
        HistoryQuery everything;
        everything.limit = count + 10;
        const QList<RecordedOutcome> recorded = QCoro::waitFor(_record->record().search(everything));
        QCOMPARE(recorded.size(), count);
        int recordedPasses = 0;
        for (const RecordedOutcome &row : recorded) {
            QVERIFY2(!row.passed || goodLabels.contains(row.label), qPrintable(row.label));
            recordedPasses += row.passed ? 1 : 0;
        }
        QCOMPARE(recordedPasses, passes);
        qInfo("%d scans, %d passes, %d red, none false; %d into an open menu", count, passes, count - passes,
              _scansIntoMenus);
    }

private:
    Scan randomScan(QRandomGenerator &random) const
    {
        const Unit &unit = _units.at(int(random.bounded(qsizetype(_units.size()))));
        const QString head = unit.label.section(QLatin1Char(';'), 0, 4);
        Scan scan = Scan::of(Kind::Good, unit.label);
        const int kind = int(random.bounded(100));
        if (kind >= 40 && kind < 60) {
            scan = Scan::of(Kind::Wrong, QStringLiteral("OV231699-C;9030-330-099;25/03;%1;%2;%3")
                                     .arg(unit.serial, unit.order, unit.label.section(QLatin1Char(';'), 5)));
        } else if (kind >= 60 && kind < 80) {
            scan = Scan::of(Kind::FiveFieldTrap, head + QStringLiteral(";1000%1").arg(random.bounded(10000, 99999)));
        } else if (kind >= 80) {
            const QStringList reads{QStringLiteral("7"), QStringLiteral("OV"), unit.serial, head.left(12)};
            scan = Scan::of(Kind::ShortRead, reads.at(int(random.bounded(qsizetype(reads.size())))));
        }
        scan.msPerKey = int(random.bounded(2, 16));
        const int disturbance = int(random.bounded(100));
        if (disturbance < 30) {
            scan.disturbance = Disturbance::Pause;
            scan.ms = int(random.bounded(0, 2001));
        } else if (disturbance < 50) {
            scan.disturbance = Disturbance::Stall;
            scan.ms = int(random.bounded(0, 1501));
        } else if (disturbance < 65) {
            scan.disturbance = Disturbance::Menu;
            const QStringList menus{QStringLiteral("languageMenu"), QStringLiteral("themeMenu"),
                                    QStringLiteral("overflowMenu")};
            scan.menu = menus.at(int(random.bounded(qsizetype(menus.size()))));
        }
        // Half of them just before the last field, where a cut label would look whole.
        const int beforeLastField = int(scan.label.lastIndexOf(QLatin1Char(';')));
        scan.at = beforeLastField > 0 && random.bounded(2) ? beforeLastField
                                                           : int(random.bounded(qsizetype(scan.label.size() + 1)));
        // A short read that pauses before its fourth key cannot be told from a hand's typing:
        // its Enter is then a line break, as a hand's is. A scanner's hesitation comes later
        // in a read, once its pace is plain.
        if (scan.kind == Kind::ShortRead && scan.disturbance == Disturbance::Pause) {
            if (scan.label.size() < ScannerInputField::minimumFastScannerKeys)
                scan.disturbance = Disturbance::Stall;
            scan.at = std::max(scan.at, int(ScannerInputField::minimumFastScannerKeys));
        }
        return scan;
    }

    void make(const Scan &scan)
    {
        const QString keys = scan.label + QLatin1Char('\n');
        if (scan.disturbance == Disturbance::Menu)
            openMenu(scan.menu);
        if (scan.disturbance == Disturbance::Pause) {
            StationKeys::type(_window, _clock, keys.left(scan.at), scan.msPerKey);
            StationKeys::pass(_clock, scan.ms);
            StationKeys::type(_window, _clock, keys.mid(scan.at), scan.msPerKey);
        } else if (scan.disturbance == Disturbance::Stall) {
            StationKeys::type(_window, _clock, keys.left(scan.at), scan.msPerKey);
            // The rest is typed while the application does not run: it waits in the queue, and
            // every timer comes due late.
            StationKeys::post(_window, keys.mid(scan.at));
            _clock.stall(scan.ms);
            StationKeys::pass(_clock, 5);
        } else {
            StationKeys::type(_window, _clock, keys, scan.msPerKey);
        }
    }

    // Opened with the mouse, as an operator does between two units.
    void openMenu(const QString &name)
    {
        const char *button = name == QLatin1String("overflowMenu")   ? "moreButton"
                             : name == QLatin1String("languageMenu") ? "languageButton"
                                                                      : "themeButton";
        QQuickItem *item = _window->findChild<QQuickItem *>(button);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(_window, Qt::LeftButton, {}, centre.toPoint());
        // Where the window system is slow to show it (Wine), the scan is made without the menu:
        // the run says how many scans went into an open one.
        if (runUntil(
                [&] {
                    const QObject *menu = _window->findChild<QObject *>(name);
                    return menu && menu->property("opened").toBool();
                },
                5000))
            ++_scansIntoMenus;
    }

    // Lets time pass until `done`, with the event loop and the work off the UI thread setting
    // the pace; false after `limitMs` of real time.
    bool runUntil(const std::function<bool()> &done, int limitMs = 20000)
    {
        QElapsedTimer real;
        real.start();
        while (!done()) {
            if (real.hasExpired(limitMs))
                return false;
            StationKeys::pass(_clock, 10);
            QTest::qWait(1);
        }
        return true;
    }

    ManualClock _clock;
    const QList<Unit> _units = makeUnits();
    QTemporaryDir _reports;
    QTemporaryDir _recordDir;
    std::unique_ptr<StationRecord> _record;
    std::unique_ptr<TestStation> _station;
    MyApp *_app = nullptr;
    std::unique_ptr<QQmlApplicationEngine> _engine;
    QQuickWindow *_window = nullptr;
    QQuickItem *_input = nullptr;
    ScannerScreenState *_screen = nullptr;
    int _scansIntoMenus = 0;
};

QTEST_MAIN(TestRandomScans)
#include "tst_random_scans.moc"
