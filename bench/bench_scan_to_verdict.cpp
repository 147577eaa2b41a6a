// The time an operator waits: from a scan's last key to the first frame that shows
// the coloured verdict, in the real window (offscreen), with 100 and 100,000 files
// in the report folder. Against a raw directory read of the same folder: a label
// ending in Enter should take about one read plus a frame, a code burst the quiet
// period on top.

#include "bench_support.h"

#include "app/my_app.h"
#include "screens/scanner_screen_state.h"
#include "services/settings_store.h"
#include "widgets/scanner_input_field.h"

#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kRounds = 7;
const QString kLabel = QStringLiteral("OV231699-C;9030-330-023;25/03;000505;450032383;100024860");

QString codesOf(const QString &text)
{
    QString codes = QStringLiteral("092000000026");
    for (const QChar c : text)
        codes += QString::number(c.unicode()).rightJustified(3, QLatin1Char('0'));
    return codes;
}

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Types the scan at a scanner's 2 ms per key and returns the milliseconds from its
// last key to the first frame swapped after the verdict was set.
double scanToVerdictMs(QQuickWindow &window, ScannerScreenState &screen, const QString &scan)
{
    QElapsedTimer sinceLastKey;
    double shownAt = -1;
    QEventLoop loop;
    QMetaObject::Connection frames;
    const QMetaObject::Connection verdict = QObject::connect(&screen, &ScannerScreenState::statusChanged, &loop, [&] {
        if (screen.statusMessage().isEmpty() || frames)
            return;
        frames = QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, [&] {
            shownAt = sinceLastKey.nsecsElapsed() / 1e6;
            loop.quit();
        });
    });
    for (const QChar c : scan) {
        sinceLastKey.start();
        if (c == QLatin1Char('\n'))
            QTest::keyClick(&window, Qt::Key_Return);
        else
            QTest::keyClick(&window, c.toLatin1());
        if (shownAt < 0)
            wait(2);
    }
    if (shownAt < 0) {
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QObject::disconnect(verdict);
    QObject::disconnect(frames);
    if (shownAt < 0 || !screen.statusIsSuccess())
        qFatal("no green verdict: %s", qPrintable(screen.statusMessage()));
    // Let the input clear before the next unit.
    wait(ScannerScreenState::clearDelayMs + 700);
    return shownAt;
}

} // namespace

int main(int argc, char **argv)
{
    // The field's diagnostic lines, one per key, would drown the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QStandardPaths::setTestModeEnabled(true);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Ostrevan"));
    QGuiApplication::setApplicationName(QStringLiteral("Ostrevan Scanner Bench"));
    QFile::remove(SettingsStore::defaultFilePath());
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/verdict-bench-XXXXXX"));

    SettingsStore &store = SettingsStore::instance();
    MyApp root(store, {QStringLiteral("en")});
    MyApp::setInstance(&root);
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/Ostrevan/src/qml/Main.qml")));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        qFatal("the window did not load");
    window->requestActivate();
    auto *screen =
        qobject_cast<ScannerScreenState *>(window->findChild<QQuickItem *>(QStringLiteral("scannerScreen"))
                                               ->property("state")
                                               .value<QObject *>());
    wait(500);

    std::printf("median of %d scans, 2 ms per key, offscreen window\n", kRounds);
    for (const int fileCount : {100, 100000}) {
        const QString reports = work.filePath(QStringLiteral("reports-%1").arg(fileCount));
        QDir().mkpath(reports);
        bench::fillReportFolder(reports, fileCount);
        for (const QString &name :
             QDir(reports).entryList({QStringLiteral("*000505_450032383_PASS*")}, QDir::Files)) {
            QFile report(reports + u'/' + name);
            if (!report.open(QIODevice::WriteOnly))
                qFatal("cannot write %s", qPrintable(name));
            report.write("Report\nStation\n000505\n450032383\n" + kLabel.toUtf8() + "\n");
        }
        QCoro::waitFor(store.setValue(SettingsStore::csvDirectoryKey, reports));
        QCoro::waitFor(screen->_loadSavedDirectory());

        std::vector<double> raw, enter, burst;
        for (int round = 0; round <= kRounds; ++round) {
            raw.push_back(bench::timeMs([&] { bench::rawListing(reports); }));
            enter.push_back(scanToVerdictMs(*window, *screen, kLabel + QLatin1Char('\n')));
            burst.push_back(scanToVerdictMs(*window, *screen, codesOf(kLabel) + QLatin1Char('\n')));
        }
        // The first round warms the folder into the cache.
        for (auto *samples : {&raw, &enter, &burst})
            samples->erase(samples->begin());

        const double read = bench::medianMs(raw);
        const double quiet = ScannerInputField::scanQuietPeriodMs;
        const double e = bench::medianMs(enter);
        const double b = bench::medianMs(burst);
        std::printf("%6d files\n", fileCount);
        std::printf("  raw directory read (baseline)    %8.2f ms\n", read);
        std::printf("  label + Enter, key to verdict    %8.2f ms  = read %+8.2f ms  (%.2fx the read)\n", e, e - read,
                    e / read);
        std::printf("  code burst, key to verdict       %8.2f ms  = quiet period + read %+8.2f ms\n", b,
                    b - quiet - read);
    }
    return 0;
}
