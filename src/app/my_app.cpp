#include "app/my_app.h"

#include "core/app_error.h"
#include "app/station.h"
#include "core/detach.h"
#include "core/logging.h"
#include "settings/settings_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QJSEngine>
#include <QLibraryInfo>
#include <QStorageInfo>

#include <utility>

namespace {

// The bar's whole sentence in one language: the reason is the application's own, not the system's.
QString lockProblemText(const AppLocalizations &texts, const LockProblem &problem)
{
    switch (problem.reason) {
    case LockProblem::Reason::NoPermission:
        return texts.profileLockNoPermission();
    case LockProblem::Reason::NoRoom:
        return texts.profileLockNoRoom();
    case LockProblem::Reason::OtherComputer:
        return texts.profileLockOtherComputer(problem.host, QString::number(problem.pid));
    case LockProblem::Reason::LeftBehind:
        return texts.profileLockLeftBehind();
    case LockProblem::Reason::NoAnswer:
        break;
    }
    return texts.profileLockNoAnswer();
}
} // namespace

MyApp::MyApp(SettingsStore &store, QStringList systemLanguages, QObject *parent)
    : QObject(parent)
    , _store(store)
    , _systemLanguages(std::move(systemLanguages))
{
    applyLocale(std::nullopt);
    connect(this, &MyApp::localeChanged, this, &MyApp::noticesChanged);
    // Not awaited: the first frame shows the system's language until the store answers.
    detach(_loadSavedLocale(), lcApp);
}

QStringList MyApp::notices() const
{
    QStringList notices;
    if (_lockProblem)
        notices << _localizations->profileLockProblem(QDir::toNativeSeparators(_unguardedLockPath),
                                                      lockProblemText(*_localizations, *_lockProblem));
    if (!_fullSettingsFolder.isEmpty())
        notices << _localizations->settingsDiskFull(QDir::toNativeSeparators(_fullSettingsFolder));
    if (_scannerNotice == ScannerNotice::Disconnected)
        notices << _localizations->scannerDisconnected(_scannerPort);
    else if (_scannerNotice == ScannerNotice::NotFound)
        notices << _localizations->serialScannerNotFound();
    const QString file = QDir::toNativeSeparators(_store.filePath());
    for (const auto &[failure, reason] : _storeFailures) {
        switch (failure) {
        case StoreFailure::Unreadable:
            notices << _localizations->settingsUnavailable(file, reason);
            break;
        case StoreFailure::HoldUnreadable:
            notices << _localizations->holdUnreadable();
            break;
        case StoreFailure::HoldNotStored:
            notices << _localizations->holdNotStored(file, reason);
            break;
        case StoreFailure::LanguageNotKept:
            notices << _localizations->languageNotKept(file, reason);
            break;
        case StoreFailure::RecordNotMoved:
            notices << _localizations->recordProblem(reason);
            break;
        }
    }
    if (!_outputsProblem.isEmpty())
        notices << _localizations->outputsLost(_outputsDevice, _outputsProblem);
    return notices;
}

void MyApp::reportOutputsLost(const QString &device, const QString &reason)
{
    if (device == _outputsDevice && reason == _outputsProblem)
        return;
    _outputsDevice = device;
    _outputsProblem = reason;
    emit noticesChanged();
}

void MyApp::reportStoreFailure(StoreFailure failure, const QString &reason)
{
    const auto found = _storeFailures.find(failure);
    if (reason.isEmpty()) {
        if (found == _storeFailures.end())
            return;
        _storeFailures.erase(found);
    } else {
        // The first reason stands: it is the one that began the trouble.
        if (found != _storeFailures.end())
            return;
        _storeFailures.emplace(failure, reason);
    }
    emit noticesChanged();
}

void MyApp::reportSerialScanner(ScannerNotice notice, const QString &port)
{
    if (_scannerNotice == notice && _scannerPort == port)
        return;
    _scannerNotice = notice;
    _scannerPort = port;
    emit noticesChanged();
}

void MyApp::reportProfileUnguarded(const QString &lockPath, const LockProblem &problem)
{
    _unguardedLockPath = lockPath;
    _lockProblem = problem;
    emit noticesChanged();
}

void MyApp::checkSettingsDisk(const QString &settingsFolder)
{
    // Less than a full log's file and its new copy: the next write would not fit.
    constexpr qint64 minimumRoom = 1024 * 1024;
    const QStorageInfo volume(settingsFolder);
    if (!volume.isValid() || volume.bytesAvailable() >= minimumRoom)
        return;
    _fullSettingsFolder = settingsFolder;
    emit noticesChanged();
}

MyApp::~MyApp() = default;

MyApp *MyApp::create(QQmlEngine *, QJSEngine *)
{
    Station *station = Station::current();
    Q_ASSERT(station);
    MyApp *app = &station->app();
    QJSEngine::setObjectOwnership(app, QJSEngine::CppOwnership);
    return app;
}

QCoro::Task<> MyApp::_loadSavedLocale()
{
    QPointer<MyApp> self(this);
    std::optional<QString> saved;
    try {
        saved = co_await _store.value(SettingsStore::languageCodeKey);
    } catch (...) {
        // An unreadable store leaves the system's language in place, and says so.
        if (self)
            self->reportStoreFailure(StoreFailure::Unreadable, errorText(std::current_exception()));
        co_return;
    }
    // A language picked meanwhile wins over the one read.
    if (self && saved && !self->_locale)
        self->applyLocale(AppLocale{*saved, {}});
}

QCoro::Task<> MyApp::_setLocale(AppLocale locale)
{
    QPointer<MyApp> self(this);
    applyLocale(locale);
    QString problem;
    try {
        co_await _store.setValue(SettingsStore::languageCodeKey, canonicalLanguageCode(locale.languageCode));
    } catch (...) {
        // The language stays in effect for this run.
        problem = errorText(std::current_exception());
    }
    if (self)
        self->reportStoreFailure(StoreFailure::LanguageNotKept, problem);
}

void MyApp::applyLocale(std::optional<AppLocale> locale)
{
    _locale = std::move(locale);
    _languageCode = resolveLanguage(_locale, _systemLanguages);
    // A new catalogue object each time, so every binding that reads it re-evaluates.
    // The old one lives until the bindings have moved to the new one.
    std::unique_ptr<AppLocalizations> previous = std::exchange(
        _localizations, AppLocalizations::delegate.load(AppLocale{_languageCode, {}}));
    installToolkitTranslations();
    emit localeChanged();
    if (previous)
        previous.release()->deleteLater();
}

void MyApp::installToolkitTranslations()
{
    auto *app = QCoreApplication::instance();
    for (const auto &translator : _translators)
        if (app)
            app->removeTranslator(translator.get());
    _translators.clear();
    if (!app)
        return;
    const QString path = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString &catalogue : {QStringLiteral("qtbase_"), QStringLiteral("qtdeclarative_")}) {
        auto translator = std::make_unique<QTranslator>();
        // Qt ships no Romanian catalogues; its texts then stay English.
        if (translator->load(catalogue + _languageCode, path)) {
            app->installTranslator(translator.get());
            _translators.push_back(std::move(translator));
        }
    }
}
