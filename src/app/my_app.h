#pragma once

#include "app/single_instance.h"
#include "core/detach.h"
#include "core/logging.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTranslator>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;
class SettingsStore;

// The root application: owns the user-interface language, provides the active
// message catalogue to every screen and its state.
class MyApp : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
    Q_PROPERTY(QString languageCode READ languageCode NOTIFY localeChanged)
    Q_PROPERTY(AppLocalizations *l10n READ l10n NOTIFY localeChanged)
    // What the operator must know from the start (the profile lock, a full disk), in the
    // current language; shown above every screen until the application ends.
    Q_PROPERTY(QStringList notices READ notices NOTIFY noticesChanged)

public:
    MyApp(SettingsStore &store, QStringList systemLanguages, QObject *parent = nullptr);
    ~MyApp() override;

    // The engine asks its singletons of a static function: the current Station's.
    static MyApp *create(QQmlEngine *, QJSEngine *);

    // The resolved active language: "de", "en" or "ro".
    QString languageCode() const { return _languageCode; }
    AppLocalizations *l10n() const { return _localizations.get(); }
    const std::optional<AppLocale> &locale() const { return _locale; }
    // Picks a language from the language selector; the choice is saved.
    Q_INVOKABLE void setLocale(const QString &languageCode) { detach(_setLocale(AppLocale{languageCode, {}}), lcApp); }

    // What the settings store could not do, each said in the bar until it is done or the
    // application ends.
    enum class StoreFailure {
        // The settings file could not be read at start: the station runs with its defaults.
        Unreadable,
        // The stored hold could not be read: the station holds until acknowledged.
        HoldUnreadable,
        // The hold in effect could not be stored: a restart would lift it.
        HoldNotStored,
        // The picked language could not be saved: it applies for this run only.
        LanguageNotKept,
        // The record in the roaming profile could not be moved to this PC's data folder.
        RecordNotMoved,
    };

    QStringList notices() const;
    // `reason` is the system's own words; an empty one takes the notice back.
    void reportStoreFailure(StoreFailure failure, const QString &reason);
    // This start runs without the profile's lock, for `problem`.
    void reportProfileUnguarded(const QString &lockPath, const LockProblem &problem);
    // The serial scanner is not there: unplugged from `port`, or (an empty port) none of a known
    // maker found. Taken back once it is connected.
    enum class ScannerNotice { None, Disconnected, NotFound };
    void reportSerialScanner(ScannerNotice notice, const QString &port = QString());
    // Checks the room on the settings' disk now: a full one is said at once, not at the first scan.
    void checkSettingsDisk(const QString &settingsFolder);
    // The stack light and line stop at `device` cannot be reached, for `reason` (the system's
    // words); an empty reason takes the notice back.
    void reportOutputsLost(const QString &device, const QString &reason);

signals:
    void localeChanged();
    void noticesChanged();

private:
    QCoro::Task<> _loadSavedLocale();
    QCoro::Task<> _setLocale(AppLocale locale);
    void applyLocale(std::optional<AppLocale> locale);
    void installToolkitTranslations();

    SettingsStore &_store;
    QStringList _systemLanguages;
    std::optional<AppLocale> _locale;
    QString _languageCode;
    std::unique_ptr<AppLocalizations> _localizations;
    std::vector<std::unique_ptr<QTranslator>> _translators;
    QString _unguardedLockPath;
    std::optional<LockProblem> _lockProblem;
    QString _fullSettingsFolder;
    std::map<StoreFailure, QString> _storeFailures;
    ScannerNotice _scannerNotice = ScannerNotice::None;
    QString _scannerPort;
    QString _outputsDevice;
    QString _outputsProblem;
};
