#include "app/station_main.h"

#include "admin/admin_screen_state.h"
#include "admin/pin_attempts.h"
#include "app/error_filter.h"
#include "app/keyboard_guard.h"
#include "app/my_app.h"
#include "app/record_counts.h"
#include "app/single_instance.h"
#include "core/detach.h"
#include "core/logging.h"
#include "core/serial_worker.h"
#include "gate/fail_latch.h"
#include "operators/operator_logging.h"
#include "operators/operator_session.h"
#include "operators/sign_in_card_state.h"
#include "record/history_screen_state.h"
#include "record/outcome_search.h"
#include "record/record_location.h"
#include "record/record_logging.h"
#include "record/station_record.h"
#include "scan/scan_outcomes.h"
#include "scan/scan_logging.h"
#include "scan/scanner_screen_state.h"
#include "scan/scanner_setup.h"
#include "scan/serial_scanner_settings.h"
#ifdef OSTREVAN_SERIAL_SCANNER
#include "scan/serial_scanner.h"
#endif
#include "settings/settings_store.h"
#include "shift/shift_counts.h"
#include "shift/shift_logging.h"
#include "sound/audio_output_watch.h"
#include "scan/station_clock.h"
#include "signal/signal_logging.h"
#include "signal/signal_outputs.h"
#include "sound/sound_cues.h"
#include "sound/sound_logging.h"
#include "sound/deferred_cue_player.h"
#include "ui/icon_font.h"

#include <QCoroTask>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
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
// can arrive. Awaited in the event loop, never blocked on: the latch's load does not throw,
// and a store that fails opens the window with the reason in its bar.
QCoro::Task<> openWindow(QPointer<QQmlApplicationEngine> engine, MyApp &root, FailLatch &latch,
                         SignalOutputs &outputs, std::function<void(QQmlApplicationEngine &)> loaded)
{
    co_await latch.load();
    // The line may run from here on: a hold left by the last run is in effect.
    outputs.start();
    // How the scanner ends a scan is known before its first key.
    co_await ScannerSetup::instance().load();
    if (!engine)
        co_return;
    if (!latch.loadProblem().isEmpty())
        root.reportStoreFailure(MyApp::StoreFailure::Unreadable, latch.loadProblem());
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

    MyApp root(SettingsStore::instance(), QLocale::system().uiLanguages());
    MyApp::setInstance(&root);
    // A start that cannot take the profile's lock still shows its window, and says so there.
    if (instance.lockProblem())
        root.reportProfileUnguarded(instance.lockPath(), *instance.lockProblem());
    root.checkSettingsDisk(QFileInfo(SettingsStore::defaultFilePath()).absolutePath());

    DeferredCuePlayer cuePlayer;
    // Without an audio output the screens say so.
    AudioOutputWatch audioOutput;
    SoundCues soundCues(ScanOutcomes::instance(), cuePlayer);
    detach(soundCues.loadSettings(SettingsStore::instance()), lcSound);
    FailLatch &latch = FailLatch::instance();
    const auto showLatchProblems = [&root, &latch] {
        root.reportStoreFailure(MyApp::StoreFailure::HoldUnreadable, latch.loadProblem());
        root.reportStoreFailure(MyApp::StoreFailure::HoldNotStored, latch.storeProblem());
    };
    QObject::connect(&latch, &FailLatch::storeProblemChanged, &root, showLatchProblems);

    // Every outcome and acknowledgement also goes into the station's record, kept for years,
    // in this PC's own data folder; a record an earlier version kept in the roaming profile
    // is moved there first.
    const RecordLocation::Found record = RecordLocation::moveFromRoaming(
        RecordLocation::roamingFolder(), QFileInfo(RecordLocation::defaultFilePath()).absolutePath());
    StationRecord stationRecord(SettingsStore::instance(), ScanOutcomes::instance(), &latch, record.filePath,
                                QCoreApplication::applicationVersion());
    root.reportStoreFailure(MyApp::StoreFailure::RecordNotMoved, record.problem);
    // History searches the station's record, and the plant's store once the record has found
    // one named in the settings.
    OutcomeSearchOf<LocalRecord> localHistory(stationRecord.record());
    std::unique_ptr<OutcomeSearchOf<PlantStore>> plantHistory;
    HistoryScreenState::setApplicationSources(&localHistory, nullptr);
    QObject::connect(&stationRecord, &StationRecord::sendingChanged, &stationRecord, [&] {
        if (plantHistory || !stationRecord.plantStore())
            return;
        plantHistory = std::make_unique<OutcomeSearchOf<PlantStore>>(*stationRecord.plantStore());
        HistoryScreenState::setApplicationSources(&localHistory, plantHistory.get());
    });

    // The stack light and the line stop follow the verdicts and the hold; never waited for.
    SignalOutputs outputs(ScanOutcomes::instance(), StationClock::standard());
    SignalOutputs::setInstance(&outputs);
    outputs.setGate(&latch);
    QObject::connect(&outputs, &SignalOutputs::statusChanged, &root,
                     [&root, &outputs] { root.reportOutputsLost(outputs.device(), outputs.problem()); });
    detach(outputs.load(SettingsStore::instance()), lcSignal);

    // Counted from the record while the window loads.
    ShiftCounts shiftCounts(ScanOutcomes::instance(), SettingsStore::instance());
    shiftCounts.setSource(shiftOutcomesIn(stationRecord.record()));
    detach(shiftCounts.load(), lcShift);
    ScannerScreenState::setApplicationParts(&latch, &shiftCounts, &stationRecord, &audioOutput);
    // Who answers for the scans; until the store answers, nobody is needed.
    OperatorSession operators(SettingsStore::instance());
    ScannerScreenState::setApplicationOperators(&operators);
    latch.setOperators(&operators);
    SignInCardState::setApplicationSession(&operators);
    stationRecord.recordSignIns(operators);
    // Not awaited: a store that cannot be read leaves operators off, and the console says why.
    detach(operators.load(), lcOperators);
#ifdef OSTREVAN_SERIAL_SCANNER
    // A scanner on a serial port, beside the keyboard; the bar says when it is not there.
    SerialScanner serialScanner;
    serialScanner.answerVerdicts(ScanOutcomes::instance());
    ScannerScreenState::setApplicationFeed(&serialScanner);
    QObject::connect(&serialScanner, &SerialScanner::stateChanged, &root, [&root, &serialScanner] {
        switch (serialScanner.state()) {
        case SerialScanner::State::Disconnected:
            root.reportSerialScanner(MyApp::ScannerNotice::Disconnected, serialScanner.portName());
            break;
        case SerialScanner::State::NotFound:
            root.reportSerialScanner(MyApp::ScannerNotice::NotFound);
            break;
        default:
            root.reportSerialScanner(MyApp::ScannerNotice::None);
        }
    });
    // Not awaited, never fails: until the store answers, the keyboard alone takes scans.
    detach([](QPointer<SerialScanner> scanner) -> QCoro::Task<> {
        const SerialScannerSettings settings = co_await SerialScannerSettings::load(SettingsStore::instance());
        if (scanner)
            scanner->start(settings);
    }(&serialScanner), lcScan);
#endif
    // The administrator's page sets these while they run; wrong PINs are counted for the whole run.
    PinAttempts pinAttempts;
    AdminScreenState::setApplicationParts(
        {&latch, &soundCues, &shiftCounts, &pinAttempts, &audioOutput, &ScannerSetup::instance(), &outputs, &operators});

    QQmlApplicationEngine engine;
    QObject::connect(&root, &MyApp::localeChanged, &engine, &QQmlEngine::retranslate);
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    QObject::connect(&instance, &SingleInstance::activationRequested, &engine, [&engine] { bringToFront(engine); });
    // What the first frame does not show is made after it: the sound cues and the record's
    // database (its drivers and file). No scan is checked before the hold is known, and none
    // can come before the window.
    const auto afterFirstFrame = [&cuePlayer, &stationRecord](QQmlApplicationEngine &loaded) {
        auto *window = qobject_cast<QQuickWindow *>(loaded.rootObjects().value(0));
        if (!window) {
            cuePlayer.prepare();
            detach(stationRecord.start(), lcRecord);
            return;
        }
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(window, &QQuickWindow::frameSwapped, window, [once, &cuePlayer, &stationRecord] {
            QObject::disconnect(*once);
            cuePlayer.prepare();
            detach(stationRecord.start(), lcRecord);
        }, Qt::QueuedConnection);
    };
    detach(openWindow(&engine, root, latch, outputs, [afterFirstFrame, loaded = hooks.windowLoaded](QQmlApplicationEngine &engine) {
        afterFirstFrame(engine);
        if (loaded)
            loaded(engine);
    }), lcApp);
    const int status = app.exec();

    // The window is closed: the next start may open at once, and nothing below waits on the
    // network (the plant's store gives up its statement; what is unsent stays in the outbox).
    instance.release();
    // The line stops with the station: told at once, waited for briefly (a dead device is
    // never waited for long; its watchdog sees the heartbeat end).
    outputs.close();
    if (stationRecord.plantStore())
        stationRecord.plantStore()->cancel();
    if (hooks.windowClosed)
        hooks.windowClosed();
    // Writes still queued land on the local disk while the application exists.
    SettingsStore::instance().waitForIdle();
    HistoryScreenState::setApplicationSources(nullptr, nullptr);
    stationRecord.record().waitForIdle();
    return status;
}

void endIfNetworkAbandoned(int status)
{
    if (!SerialWorkers::anyAbandoned())
        return;
    std::fflush(nullptr);
    std::_Exit(status);
}
