#include "app/station_main.h"

#include "app/error_filter.h"
#include "app/keyboard_guard.h"
#include "app/my_app.h"
#include "app/single_instance.h"
#include "app/station.h"
#include "core/detach.h"
#include "core/logging.h"
#include "core/serial_worker.h"
#include "record/record_location.h"
#include "settings/settings_store.h"
#include "ui/icon_font.h"

#include <QCoroTask>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

void bringToFront(const QQmlApplicationEngine &engine)
{
    for (QObject *root : engine.rootObjects()) {
        if (auto *window = qobject_cast<QQuickWindow *>(root)) {
            window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
            window->show();
            window->raise();
            window->requestActivate();
        }
    }
}

// The hold left by the last run is in effect before the window, and with it the first scan,
// can arrive. Awaited in the event loop, never blocked on: the station's preparation does
// not throw, and a store that fails opens the window with the reason in its bar.
QCoro::Task<> openWindow(QPointer<QQmlApplicationEngine> engine, Station &station,
                         std::function<void(QQmlApplicationEngine &)> loaded)
{
    co_await station.prepare();
    if (!engine)
        co_return;
    engine->load(QUrl(QStringLiteral("qrc:/Ostrevan/Main.qml")));
    if (loaded && !engine->rootObjects().isEmpty())
        loaded(*engine);
}

} // namespace

int runStation(QGuiApplication &app, const StationRunHooks &hooks)
{
    // A second start on the same profile shows the running window and ends.
    SingleInstance instance(QFileInfo(SettingsStore::defaultFilePath()).absolutePath());
    if (!instance.claim())
        return 0;

    // Sees every key event first and never stops its delivery.
    KeyboardGuard keyboardGuard;
    app.installEventFilter(&keyboardGuard);
    ErrorFilter::install();

    QQuickStyle::setStyle(QStringLiteral("Material"));
    IconFont::load();

    // The station's record is kept for years, in this PC's own data folder; a record an
    // earlier version kept in the roaming profile is moved there first.
    const RecordLocation::Found record = RecordLocation::moveFromRoaming(
        RecordLocation::roamingFolder(), QFileInfo(RecordLocation::defaultFilePath()).absolutePath());
    Station station(Station::standardSetup(record.filePath));
    MyApp &root = station.app();
    // A start that cannot take the profile's lock still shows its window, and says so there.
    if (instance.lockProblem())
        root.reportProfileUnguarded(instance.lockPath(), *instance.lockProblem());
    root.checkSettingsDisk(QFileInfo(SettingsStore::defaultFilePath()).absolutePath());
    root.reportStoreFailure(MyApp::StoreFailure::RecordNotMoved, record.problem);
    station.startSerialScanner();

    QQmlApplicationEngine engine;
    QObject::connect(&root, &MyApp::localeChanged, &engine, &QQmlEngine::retranslate);
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    QObject::connect(&instance, &SingleInstance::activationRequested, &engine, [&engine] { bringToFront(engine); });
    // What the first frame does not show is made after it: the sound cues and the record's
    // database (its drivers and file). No scan is checked before the hold is known, and none
    // can come before the window.
    const auto afterFirstFrame = [&station](QQmlApplicationEngine &loaded) {
        auto *window = qobject_cast<QQuickWindow *>(loaded.rootObjects().value(0));
        if (!window) {
            station.afterFirstFrame();
            return;
        }
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(window, &QQuickWindow::frameSwapped, window, [once, &station] {
            QObject::disconnect(*once);
            station.afterFirstFrame();
        }, Qt::QueuedConnection);
    };
    detach(openWindow(&engine, station, [afterFirstFrame, loaded = hooks.windowLoaded](QQmlApplicationEngine &windowEngine) {
        afterFirstFrame(windowEngine);
        if (loaded)
            loaded(windowEngine);
    }), lcApp);
    const int status = app.exec();

    // The window is closed: the next start may open at once, and nothing below waits on the
    // network.
    instance.release();
    station.close();
    if (hooks.windowClosed)
        hooks.windowClosed();
    // Writes still queued land on the local disk while the application exists.
    station.waitForIdle();
    return status;
}

void endIfNetworkAbandoned(int status)
{
    if (!SerialWorkers::anyAbandoned())
        return;
    std::fflush(nullptr);
    std::_Exit(status);
}
