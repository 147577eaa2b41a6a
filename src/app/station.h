#pragma once

#include "admin/pin_attempts.h"
#include "app/my_app.h"
#include "gate/fail_latch.h"
#include "record/audit_trail_source.h"
#include "operators/operator_session.h"
#include "record/outcome_search.h"
#include "record/station_record.h"
#include "scan/scan_outcomes.h"
#include "scan/scanner_setup.h"
#include "scanlog/log_service.h"
#include "settings/settings_store.h"
#include "shift/shift_counts.h"
#include "signal/signal_outputs.h"
#include "sound/audio_output_watch.h"
#include "sound/sound_cues.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class AdminScreenState;
class CuePlayer;
class DeferredCuePlayer;
class HistoryScreenState;
class LogViewerScreenState;
class ScanFeed;
class ScanGate;
class ScannerScreenState;
class SerialScanner;
class SerialScannerLink;
class SignInCardState;

// Where a station keeps its files, and what a test puts in place of a real device.
struct StationSetup
{
    // The settings file (the profile's, or a test's own).
    QString settingsFile = {};
    // The traceability record's SQLite file.
    QString recordFile = {};
    QStringList systemLanguages = {};
    QString version = {};
    // The cues go here instead of to the sound device; none: the station's own.
    CuePlayer *cuePlayer = nullptr;
    // Whether the station can sound; none: what the system says, followed while it runs.
    std::optional<bool> audioAvailable = {};
    // What the scanner screen passes its scans through instead of the fail latch.
    ScanGate *gate = nullptr;
    // A source of scans beside the field instead of the station's serial scanner.
    ScanFeed *feed = nullptr;
    // The serial scanner the administrator's page sets up, instead of the station's own.
    SerialScannerLink *serialScanner = nullptr;
    // What History searches instead of the station's record and the plant's store.
    OutcomeSearch *localSearch = nullptr;
    OutcomeSearch *plantSearch = nullptr;
};

// The running station: every part that lives as long as the application, built once, wired
// to each other here and nowhere else. QML reaches it once, as the Station singleton, and
// each screen's state is made here with exactly the parts that screen uses.
class Station : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("admin/admin_screen_state.h")
    Q_MOC_INCLUDE("record/history_screen_state.h")
    Q_MOC_INCLUDE("scan/scanner_screen_state.h")
    Q_MOC_INCLUDE("scanlog/log_viewer_screen_state.h")
    Q_MOC_INCLUDE("operators/sign_in_card_state.h")
    Q_PROPERTY(SignalOutputs *outputs READ outputs CONSTANT)

public:
    explicit Station(StationSetup setup, QObject *parent = nullptr);
    ~Station() override;

    // The profile's files, for a start on this PC; `recordFile` is where the record was found.
    static StationSetup standardSetup(QString recordFile);

    // The engine asks its singletons of a static function with no way to pass an argument:
    // the station in effect is the one made last (one per process, or per test).
    static Station *create(QQmlEngine *, QJSEngine *);
    static Station *current();

    SettingsStore &store() { return _store; }
    LogService &log() { return _log; }
    ScanOutcomes &outcomes() { return _outcomes; }
    FailLatch &latch() { return _latch; }
    ScannerSetup &scannerSetup() { return _scannerSetup; }
    ShiftCounts &shiftCounts() { return _shiftCounts; }
    StationRecord &record() { return _record; }
    SoundCues &sounds() { return _sounds; }
    SignalOutputs *outputs() { return &_outputs; }
    AudioOutputWatch &audioOutput() { return *_audio; }
    PinAttempts &pinAttempts() { return _pinAttempts; }
    OperatorSession &operators() { return _operators; }
    MyApp &app() { return _app; }
    // The station's serial scanner; none where the build has no serial port.
    SerialScanner *serialScanner() { return _serialScanner.get(); }

    // The state of each screen, made for the page `owner` and gone with it.
    Q_INVOKABLE ScannerScreenState *scannerScreen(QObject *owner);
    Q_INVOKABLE AdminScreenState *adminScreen(QObject *owner);
    Q_INVOKABLE HistoryScreenState *historyScreen(QObject *owner);
    Q_INVOKABLE LogViewerScreenState *logViewerScreen(QObject *owner);
    // The sign-in card of the scanner screen and its app bar's operator button.
    Q_INVOKABLE SignInCardState *signInCard(QObject *owner);

    // What must be known before the first scan can come: the hold left by the last run (the
    // line's outputs follow it from then) and how the scanner ends a scan. Does not throw.
    // From here until the record has answered (after the first frame), scans are kept: the
    // record may hold a failure the settings lost.
    QCoro::Task<> prepare();
    // What the first frame does not show, made after it: the cues and the audio outputs' watch
    // (from the sound module) and the record's database, which then says whether it holds a
    // failure, and records what changed in the settings while the station was closed.
    void afterFirstFrame();
    // Starts the serial scanner (where the build has one) on its stored settings; not
    // awaited, never fails: until the store answers, the keyboard alone takes scans.
    void startSerialScanner();
    // The window is closed: the line's outputs stop and nothing waits on the network.
    void close();
    // Writes still queued land on the local disk.
    void waitForIdle();

private:
    void wireNotices();

    SettingsStore _store;
    LogService _log;
    ScanOutcomes _outcomes;
    MyApp _app;
    // Follows the system's devices, unless the setup says whether there is one.
    std::unique_ptr<AudioOutputWatch> _audio;
    std::unique_ptr<DeferredCuePlayer> _ownCuePlayer;
    CuePlayer &_cuePlayer;
    // Made in the order the outcomes' listeners are served: the cue first, with the verdict.
    SoundCues _sounds;
    FailLatch _latch;
    ScannerSetup _scannerSetup;
    // Who answers for the scans: named on the outcomes, the acknowledgements and in the record.
    OperatorSession _operators;
    StationRecord _record;
    OutcomeSearchOf<LocalRecord> _localHistory;
    AuditTrailOf<LocalRecord> _auditTrail;
    // Made once the record has found a plant's store named in the settings.
    std::unique_ptr<OutcomeSearchOf<PlantStore>> _plantHistory;
    SignalOutputs _outputs;
    ShiftCounts _shiftCounts;
    // Wrong PINs are counted in the record: across visits to the administrator's page, and
    // across restarts.
    PinAttempts _pinAttempts;
    std::unique_ptr<SerialScanner> _serialScanner;
    ScanGate *_screenGate;
    // What the administrator's page sets up: the serial scanner, or the setup's stand-in.
    SerialScannerLink *_serialLink;
    ScanFeed *_feed;
    OutcomeSearch *_localSearch;
    OutcomeSearch *_plantSearch;
    // Whether the audio watch follows the system's devices (the sound module keeps it so).
    bool _followsSystemAudio;
    // The two reads the window waits for, begun before every other (prepare awaits them).
    std::optional<QCoro::Task<>> _holdKnown;
    std::optional<QCoro::Task<>> _setupKnown;
};
