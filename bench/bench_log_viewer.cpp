// Opening the log viewer on a full log of 1000 entries, against the viewer on an empty log in
// the same run: time from creating the screen to the first frame that shows the loaded log.

#include "bench_support.h"

#include "app/my_app.h"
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
constexpr int rounds = 15;

void storeLog(SettingsStore &store, const QString &text)
{
    store.run([&text](SettingsAccess &access) { access.write(LogService::storageKey, text); }).waitForFinished();
}

struct Opening
{
    double loadedMs = 0; // the state has the entries
    double frameMs = 0;  // the first frame that shows them has been presented
    int cards = 0;       // cards the list has built
};

int countCards(QQuickItem *item)
{
    int count = item->objectName() == QStringLiteral("foundText") ? 1 : 0;
    for (QQuickItem *child : item->childItems())
        count += countCards(child);
    return count;
}

// Pushes a new viewer, measures, and pops it again.
Opening openViewer(QQuickWindow *window, QObject *root)
{
    Opening opening;
    QEventLoop loop;
    bool loaded = false;
    QElapsedTimer timer;
    auto frames = QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        if (loaded && opening.frameMs == 0) {
            opening.frameMs = timer.nsecsElapsed() / 1e6;
            loop.quit();
        }
    });

    timer.start();
    QVariant pageValue;
    QMetaObject::invokeMethod(root, "openViewer", Q_RETURN_ARG(QVariant, pageValue));
    auto *page = pageValue.value<QQuickItem *>();
    auto *state = page->property("state").value<LogViewerScreenState *>();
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

    opening.cards = countCards(page);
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

    SettingsStore &store = SettingsStore::instance();
    MyApp root(store, {QStringLiteral("en")});
    MyApp::setInstance(&root);

    QList<LogEntry> entries;
    for (int number = entryCount; number >= 1; --number)
        entries.append(bench::sampleEntry(number));
    const QString fullLog = StoredLogs::encode(entries);
    const QString emptyLog = StoredLogs::encode({});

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

    std::vector<double> emptyLoaded, emptyFrame, fullLoaded, fullFrame;
    int emptyCards = 0, fullCards = 0;
    // Alternating, so that both see the same machine; the first round of each warms up.
    for (int round = 0; round <= rounds; ++round) {
        storeLog(store, emptyLog);
        const Opening empty = openViewer(quickWindow, window.get());
        storeLog(store, fullLog);
        const Opening full = openViewer(quickWindow, window.get());
        if (round == 0)
            continue;
        emptyLoaded.push_back(empty.loadedMs);
        emptyFrame.push_back(empty.frameMs);
        fullLoaded.push_back(full.loadedMs);
        fullFrame.push_back(full.frameMs);
        emptyCards = empty.cards;
        fullCards = full.cards;
    }

    const double emptyMs = bench::medianMs(emptyFrame);
    const double fullMs = bench::medianMs(fullFrame);
    std::printf("log viewer, window 1100x820, median of %d openings each\n", rounds);
    std::printf("  empty log        : loaded %7.2f ms, first frame %7.2f ms, %d cards built\n",
                bench::medianMs(emptyLoaded), emptyMs, emptyCards);
    std::printf("  %4d entries     : loaded %7.2f ms, first frame %7.2f ms, %d cards built\n", entryCount,
                bench::medianMs(fullLoaded), fullMs, fullCards);
    std::printf("  ratio full/empty : %.2f (first frame)\n", fullMs / emptyMs);
    return 0;
}
