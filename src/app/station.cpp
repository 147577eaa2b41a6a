#include "app/station.h"

#include "admin/admin_screen_state.h"
#include "admin/settings_audit_trail.h"
#include "app/late_parts.h"
#include "app/record_counts.h"
#include "core/detach.h"
#include "l10n/active_catalogue.h"
#include "operators/operator_logging.h"
#include "operators/sign_in_card_state.h"
#include "platform/clipboard.h"
#include "record/history_screen_state.h"
#include "record/record_location.h"
#include "record/record_logging.h"
#include "scan/scan_logging.h"
#include "scan/scanner_screen_state.h"
#include "scan/serial_scanner_settings.h"
#include "scan/station_clock.h"
#include "scanlog/log_viewer_screen_state.h"
#include "shift/shift_logging.h"
#include "signal/signal_logging.h"
#include "sound/deferred_cue_player.h"
#include "sound/sound_logging.h"
#ifdef OSTREVAN_SERIAL_SCANNER
#include "scan/serial_scanner.h"
#endif

#include <QCoreApplication>
#include <QJSEngine>
#include <QLocale>
#include <QPointer>
#include <QQmlEngine>

namespace {

QPointer<Station> s_current;

// A state handed to QML belongs to its page, never to the engine's collector.
template <typename State> State *forPage(State *state)
{
    QQmlEngine::setObjectOwnership(state, QQmlEngine::CppOwnership);
    return state;
}

std::unique_ptr<AudioOutputWatch> audioWatch(std::optional<bool> available)
{
    if (available)
        return std::make_unique<AudioOutputWatch>(*available, nullptr);
    return std::make_unique<AudioOutputWatch>();
}

} // namespace

Station::Station(StationSetup setup, QObject *parent)
    : QObject(parent)
    , _store(setup.settingsFile)
    , _log(_store)
    , _outcomes(_log)
    , _app(_store, setup.systemLanguages)
    , _audio(audioWatch(setup.audioAvailable))
    , _ownCuePlayer(setup.cuePlayer ? nullptr : std::make_unique<DeferredCuePlayer>(LateParts::makeCuePlayer))
    , _cuePlayer(setup.cuePlayer ? *setup.cuePlayer : *_ownCuePlayer)
    , _sounds(_outcomes, _cuePlayer)
    , _latch(_outcomes, _store)
    , _scannerSetup(_store)
    , _operators(_store)
    , _record(_store, _outcomes, &_latch, setup.recordFile, setup.version)
    , _localHistory(_record.record())
    , _auditTrail(_record.record())
    , _outputs(_outcomes, StationClock::standard())
    , _shiftCounts(_outcomes, _store)
    , _pinAttempts(StationClock::standard(), &_record.record())
    , _screenGate(setup.gate ? setup.gate : &_latch)
    , _serialLink(setup.serialScanner)
    , _feed(setup.feed)
    , _localSearch(setup.localSearch ? setup.localSearch : &_localHistory)
    , _plantSearch(setup.plantSearch)
    , _followsSystemAudio(!setup.audioAvailable)
{
    // What the window waits for is read first, on the store's worker, while the rest of the
    // station is made: the two reads queue behind none of the others'.
    _holdKnown = _latch.load();
    _setupKnown = _scannerSetup.load();
    s_current = this;
    // The states that build their own texts follow the language from here.
    ActiveCatalogue::instance().setCurrent(_app.l10n());
    connect(&_app, &MyApp::localeChanged, this, [this] { ActiveCatalogue::instance().setCurrent(_app.l10n()); });

    // Not awaited: each part works on its defaults until the store answers.
    detach(_sounds.loadSettings(_store), lcSound);
    // The stack light and the line stop follow the verdicts and the hold; never waited for.
    _outputs.setGate(&_latch);
    detach(_outputs.load(_store), lcSignal);
    // Every acknowledgement and sign-in names the operator; a store that cannot be read leaves
    // operators off, and the console says why.
    _latch.setOperators(&_operators);
    _record.recordSignIns(_operators);
    detach(_operators.load(), lcOperators);
    // Counted from the record while the window loads.
    _shiftCounts.setSource(shiftOutcomesIn(_record.record()));
    detach(_shiftCounts.load(), lcShift);

    // History searches the plant's store too, once the record has found one named in the settings.
    connect(&_record, &StationRecord::sendingChanged, this, [this, ownPlant = !setup.plantSearch] {
        if (!ownPlant || _plantHistory || !_record.plantStore())
            return;
        _plantHistory = std::make_unique<OutcomeSearchOf<PlantStore>>(*_record.plantStore());
        _plantSearch = _plantHistory.get();
    });

#ifdef OSTREVAN_SERIAL_SCANNER
    // A scanner on a serial port, beside the keyboard.
    if (!_feed) {
        _serialScanner = std::make_unique<SerialScanner>();
        _serialScanner->answerVerdicts(_outcomes);
        _feed = _serialScanner.get();
    }
    if (!_serialLink)
        _serialLink = _serialScanner.get();
#endif
    wireNotices();
}

Station::~Station()
{
    waitForIdle();
    if (s_current == this)
        s_current = nullptr;
}

StationSetup Station::standardSetup(QString recordFile)
{
    StationSetup setup;
    setup.settingsFile = SettingsStore::defaultFilePath();
    setup.recordFile = std::move(recordFile);
    setup.systemLanguages = QLocale::system().uiLanguages();
    setup.version = QCoreApplication::applicationVersion();
    return setup;
}

Station *Station::create(QQmlEngine *, QJSEngine *)
{
    Q_ASSERT(s_current);
    QJSEngine::setObjectOwnership(s_current, QJSEngine::CppOwnership);
    return s_current;
}

Station *Station::current()
{
    return s_current;
}

// What the settings store, the outputs and the serial scanner could not do, said in the bar.
void Station::wireNotices()
{
    connect(&_latch, &FailLatch::storeProblemChanged, &_app, [this] {
        _app.reportStoreFailure(MyApp::StoreFailure::HoldUnreadable, _latch.loadProblem());
        _app.reportStoreFailure(MyApp::StoreFailure::HoldNotStored, _latch.storeProblem());
    });
    connect(&_outputs, &SignalOutputs::statusChanged, &_app,
            [this] { _app.reportOutputsLost(_outputs.device(), _outputs.problem()); });
#ifdef OSTREVAN_SERIAL_SCANNER
    if (!_serialScanner)
        return;
    connect(_serialScanner.get(), &SerialScanner::stateChanged, &_app, [this] {
        switch (_serialScanner->state()) {
        case SerialScanner::State::Disconnected:
            _app.reportSerialScanner(MyApp::ScannerNotice::Disconnected, _serialScanner->portName());
            break;
        case SerialScanner::State::NotFound:
            _app.reportSerialScanner(MyApp::ScannerNotice::NotFound);
            break;
        default:
            _app.reportSerialScanner(MyApp::ScannerNotice::None);
        }
    });
#endif
}

void Station::startSerialScanner()
{
#ifdef OSTREVAN_SERIAL_SCANNER
    if (!_serialScanner)
        return;
    detach([](QPointer<SerialScanner> scanner, SettingsStore &store) -> QCoro::Task<> {
        const SerialScannerSettings settings = co_await SerialScannerSettings::load(store);
        if (scanner)
            scanner->start(settings);
    }(_serialScanner.get(), _store), lcScan);
#endif
}

ScannerScreenState *Station::scannerScreen(QObject *owner)
{
    auto *screen = forPage(new ScannerScreenState(_store, _outcomes, owner));
    screen->setFailLatch(_screenGate);
    screen->setOperatorGate(&_operators);
    screen->setScannerSetup(&_scannerSetup);
    screen->showStationParts(&_shiftCounts, &_record, _audio.get());
    screen->listenTo(_feed);
    return screen;
}

AdminScreenState *Station::adminScreen(QObject *owner)
{
    // Every save is recorded with who made it: the operator signed in, else the administrator.
    return forPage(new AdminScreenState(
        _store,
        {&_latch, &_sounds, &_shiftCounts, &_pinAttempts, _audio.get(), &_scannerSetup, &_outputs, _serialLink,
         &_record.settingsAudit(),
         [this] {
             const QString signedIn = _operators.currentOperator();
             return signedIn.isEmpty() ? SettingsAuditTrail::byAdministrator : signedIn;
         },
         &_operators},
        owner));
}

HistoryScreenState *Station::historyScreen(QObject *owner)
{
    auto *screen = forPage(new HistoryScreenState(_localSearch, _plantSearch, Clipboard::system(), owner));
    screen->setAuditSource(&_auditTrail);
    return screen;
}

SignInCardState *Station::signInCard(QObject *owner)
{
    return forPage(new SignInCardState(&_operators, owner));
}

LogViewerScreenState *Station::logViewerScreen(QObject *owner)
{
    return forPage(new LogViewerScreenState(_log, Clipboard::system(), owner));
}

QCoro::Task<> Station::prepare()
{
    QPointer<Station> self(this);
    _latch.awaitRecord();
    co_await *_holdKnown;
    if (!self)
        co_return;
    // The line may run from here on: a hold left by the last run is in effect.
    _outputs.start();
    // How the scanner ends a scan is known before its first key.
    co_await *_setupKnown;
    if (!self)
        co_return;
    if (!_latch.loadProblem().isEmpty())
        _app.reportStoreFailure(MyApp::StoreFailure::Unreadable, _latch.loadProblem());
}

void Station::afterFirstFrame()
{
    if (_ownCuePlayer)
        _ownCuePlayer->prepare();
    if (_followsSystemAudio)
        LateParts::followAudioOutputs(*_audio);
    detach(_record.start([self = QPointer<Station>(this)]() -> QCoro::Task<> {
        if (self)
            co_await SettingsAuditTrail::recordOutsideChanges(self->_store, self->_record.settingsAudit());
    }), lcRecord);
}

void Station::close()
{
    // The line stops with the station: told at once, waited for briefly (a dead device is
    // never waited for long; its watchdog sees the heartbeat end).
    _outputs.close();
    // Nothing below waits on the network: the plant's store gives up its statement; what is
    // unsent stays in the outbox.
    if (_record.plantStore())
        _record.plantStore()->cancel();
}

void Station::waitForIdle()
{
    _store.waitForIdle();
    _record.record().waitForIdle();
}
