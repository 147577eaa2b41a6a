// Opening the log viewer on a full log of 1000 entries and on a log of one entry of 10 MB (a
// hand-edited or foreign store), against the viewer on an empty log and on the full log in the
// same run: time from creating the screen to the first frame that shows the loaded log, and
// from typing a search to the frame that shows its matches.

#include "bench_support.h"

#include "app/my_app.h"
#include "test_station.h"
#include "scanlog/log_viewer_screen_state.h"
#include "scanlog/log_service.h"
#include "settings/settings_store.h"
#include "scanlog/stored_logs.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace {

constexpr int entryCount = 1000;
constexpr qsizetype longEntryChars = 10'000'000;
constexpr int rounds = 15;

void storeLog(SettingsStore &store, const QString &text)
{
    store.run([&text](SettingsAccess &access) { access.write(LogService::storageKey, text); }).waitForFinished();
}

struct Opening
{
    double loadedMs = 0; // the state has the entries
    double frameMs = 0;  // the first frame that shows them has been presented
    double searchMs = 0; // from the search text to the frame that shows its matches
    int cards = 0;       // cards the list has built for the first frame
};

int countCards(QQuickItem *item)
{
    int count = item->objectName() == QStringLiteral("foundText") ? 1 : 0;
    for (QQuickItem *child : item->childItems())
        count += countCards(child);
    return count;
}

// A stored entry of 10 MB: the label repeated as one unbroken word, the worst a line breaker
// meets, and a report of many lines.
LogEntry longEntry()
{
    const LogEntry sample = bench::sampleEntry(5);
    const qsizetype half = longEntryChars / 2;
    return LogEntry(sample.scannedText().repeated(half / sample.scannedText().size()),
                    sample.foundText().repeated(half / sample.foundText().size()) + QStringLiteral("END"), false,
                    sample.timestamp());
}

// Pushes a new viewer, measures, types the search if there is one, and pops the viewer again.
Opening openViewer(QQuickWindow *window, QObject *root, const QString &search = {})
{
    Opening opening;
    QEventLoop loop;
    bool loaded = false;
    bool searched = false;
    QElapsedTimer timer;
    QQuickItem *page = nullptr;
    LogViewerScreenState *state = nullptr;
    auto frames = QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        if (searched && opening.searchMs == 0) {
            opening.searchMs = timer.nsecsElapsed() / 1e6;
            loop.quit();
        }
        if (!loaded || opening.frameMs != 0)
            return;
        opening.frameMs = timer.nsecsElapsed() / 1e6;
        opening.cards = countCards(page);
        if (search.isEmpty()) {
            loop.quit();
            return;
        }
        // Typed once this frame is out, as the operator would.
        QTimer::singleShot(0, &loop, [&] {
            timer.start();
            state->setSearchText(search);
            searched = true;
            window->update();
        });
    });

    timer.start();
    QVariant pageValue;
    QMetaObject::invokeMethod(root, "openViewer", Q_RETURN_ARG(QVariant, pageValue));
    page = pageValue.value<QQuickItem *>();
    state = page->property("state").value<LogViewerScreenState *>();
    auto markLoaded = [&] {
        loaded = true;
        opening.loadedMs = timer.nsecsElapsed() / 1e6;
        window->update();
    };
    if (!state->isLoading())
        markLoaded();
    else
        QObject::connect(state, &LogViewerScreenState::isLoadingChanged, &loop, [&] {
            if (!state->isLoading() && !loaded)
                markLoaded();
        });
    QTimer::singleShot(30000, &loop, [] { qFatal("the viewer showed no loaded frame"); });
    loop.exec();
    QObject::disconnect(frames);

    QMetaObject::invokeMethod(root, "closeViewer");
    QCoreApplication::processEvents();
    return opening;
}

} // namespace

int main(int argc, char **argv)
{
    // Headless by default, every frame rendered on this thread; the application's store lives
    // in a folder of this run.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "basic");
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
    QGuiApplication::setOrganizationName(QStringLiteral("Ostrevan"));
    QGuiApplication::setApplicationName(QStringLiteral("Ostrevan Scanner"));
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));

    TestStation running(QStringList{QStringLiteral("en")});
    SettingsStore &store = running.store();

    QList<LogEntry> entries;
    for (int number = entryCount; number >= 1; --number)
        entries.append(bench::sampleEntry(number));
    const QString fullLog = StoredLogs::encode(entries);
    const QString emptyLog = StoredLogs::encode({});
    const QString longLog = StoredLogs::encode({longEntry()});
    // Every entry of the full log holds the order number; the long entry's report ends in its mark.
    const QString fullSearch = QStringLiteral("450032383");
    const QString longSearch = QStringLiteral("END");

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import QtQuick.Controls
        import Ostrevan
        ApplicationWindow {
            width: 1100
            height: 820
            visible: true
            StackView {
                id: navigation
                anchors.fill: parent
                initialItem: Item {}
            }
            Component {
                id: viewer
                LogViewerScreen {
                    stack: navigation
                }
            }
            function openViewer() { return navigation.push(viewer, {}, StackView.Immediate) }
            function closeViewer() { navigation.pop(StackView.Immediate) }
        }
    )",
                      QUrl(QStringLiteral("qrc:/bench/Window.qml")));
    std::unique_ptr<QObject> window(component.create());
    if (!window)
        qFatal("%s", qPrintable(component.errorString()));
    auto *quickWindow = qobject_cast<QQuickWindow *>(window.get());

    std::vector<double> emptyLoaded, emptyFrame, fullLoaded, fullFrame, fullSearchFrame, longLoaded, longFrame,
        longSearchFrame;
    int emptyCards = 0, fullCards = 0, longCards = 0;
    // Alternating, so that all see the same machine; the first round of each warms up.
    for (int round = 0; round <= rounds; ++round) {
        storeLog(store, emptyLog);
        const Opening empty = openViewer(quickWindow, window.get());
        storeLog(store, fullLog);
        const Opening full = openViewer(quickWindow, window.get(), fullSearch);
        storeLog(store, longLog);
        const Opening longOne = openViewer(quickWindow, window.get(), longSearch);
        if (round == 0)
            continue;
        emptyLoaded.push_back(empty.loadedMs);
        emptyFrame.push_back(empty.frameMs);
        fullLoaded.push_back(full.loadedMs);
        fullFrame.push_back(full.frameMs);
        fullSearchFrame.push_back(full.searchMs);
        longLoaded.push_back(longOne.loadedMs);
        longFrame.push_back(longOne.frameMs);
        longSearchFrame.push_back(longOne.searchMs);
        emptyCards = empty.cards;
        fullCards = full.cards;
        longCards = longOne.cards;
    }

    const double emptyMs = bench::medianMs(emptyFrame);
    const double fullMs = bench::medianMs(fullFrame);
    const double longMs = bench::medianMs(longFrame);
    const double fullSearchMs = bench::medianMs(fullSearchFrame);
    const double longSearchMs = bench::medianMs(longSearchFrame);
    std::printf("log viewer, window 1100x820, median of %d openings each\n", rounds);
    std::printf("  empty log        : loaded %7.2f ms, first frame %7.2f ms, %d cards built\n",
                bench::medianMs(emptyLoaded), emptyMs, emptyCards);
    std::printf("  %4d entries     : loaded %7.2f ms, first frame %7.2f ms, %d cards built, search to frame %7.2f ms\n",
                entryCount, bench::medianMs(fullLoaded), fullMs, fullCards, fullSearchMs);
    std::printf("  1 entry of %2lld MB : loaded %7.2f ms, first frame %7.2f ms, %d cards built, search to frame %7.2f ms\n",
                static_cast<long long>(longEntryChars / 1'000'000), bench::medianMs(longLoaded), longMs, longCards,
                longSearchMs);
    std::printf("  ratio full/empty : %.2f (first frame)\n", fullMs / emptyMs);
    std::printf("  ratio long/full  : %.2f (first frame), %.2f (search to frame)\n", longMs / fullMs,
                longSearchMs / fullSearchMs);
    return 0;
}
