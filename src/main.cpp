#include "admin/admin_screen_state.h"
#include "admin/pin_attempts.h"
#include "app/error_filter.h"
#include "app/keyboard_guard.h"
#include "app/my_app.h"
#include "app/record_counts.h"
#include "app/single_instance.h"
#include "core/app_error.h"
#include "core/logging.h"
#include "gate/fail_latch.h"
#include "record/history_screen_state.h"
#include "record/outcome_search.h"
#include "record/station_record.h"
#include "scan/scan_outcomes.h"
#include "scan/scanner_screen_state.h"
#include "settings/settings_store.h"
#include "shift/shift_counts.h"
#include "sound/audio_output_watch.h"
#include "sound/sound_cues.h"
#include "sound/sound_effect_player.h"
#include "ui/icon_font.h"

#include <QCoroTask>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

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

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication::setOrganizationName(QStringLiteral("Ostrevan"));
    QGuiApplication::setApplicationName(QStringLiteral("Ostrevan Scanner"));
    QGuiApplication::setApplicationVersion(QStringLiteral(OSTREVAN_VERSION));
    QGuiApplication app(argc, argv);
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/ostrevan-scanner.png")));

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
    if (!instance.problem().isEmpty())
        root.reportProfileUnguarded(instance.lockPath(), instance.problem());
    root.checkSettingsDisk(QFileInfo(SettingsStore::defaultFilePath()).absolutePath());

    SoundEffectPlayer cuePlayer;
    // Without an audio output the screens say so.
    AudioOutputWatch audioOutput;
    SoundCues soundCues(ScanOutcomes::instance(), cuePlayer);
    soundCues.loadSettings(SettingsStore::instance());
    // Before the first scan can arrive: a hold left by the last run is in effect at once.
    try {
        QCoro::waitFor(FailLatch::instance().load());
    } catch (...) {
        qCWarning(lcApp).noquote() << QStringLiteral("Einstellungen der Sperre nicht lesbar: ") +
                                          errorText(std::current_exception());
    }

    // Every outcome and acknowledgement also goes into the station's record, kept for years.
    StationRecord stationRecord(SettingsStore::instance(), ScanOutcomes::instance(), &FailLatch::instance(),
                                LocalRecord::defaultFilePath(), QCoreApplication::applicationVersion());
    stationRecord.start();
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

    // Counted from the record while the window loads.
    ShiftCounts shiftCounts(ScanOutcomes::instance(), SettingsStore::instance());
    shiftCounts.setSource(shiftOutcomesIn(stationRecord.record()));
    shiftCounts.load();
    ScannerScreenState::setApplicationParts(&FailLatch::instance(), &shiftCounts, &stationRecord, &audioOutput);
    // The administrator's page sets these while they run; wrong PINs are counted for the whole run.
    PinAttempts pinAttempts;
    AdminScreenState::setApplicationParts({&FailLatch::instance(), &soundCues, &shiftCounts, &pinAttempts, &audioOutput});

    QQmlApplicationEngine engine;
    QObject::connect(&root, &MyApp::localeChanged, &engine, &QQmlEngine::retranslate);
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    QObject::connect(&instance, &SingleInstance::activationRequested, &engine, [&engine] { bringToFront(engine); });
    engine.load(QUrl(QStringLiteral("qrc:/Ostrevan/Main.qml")));
    const int status = app.exec();
    // Writes still queued land while the application and its hold on the profile exist.
    SettingsStore::instance().waitForIdle();
    HistoryScreenState::setApplicationSources(nullptr, nullptr);
    stationRecord.record().waitForIdle();
    return status;
}
