#include "l10n/localized_screen_state.h"

#include "app/my_app.h"
#include "l10n/app_localizations_en.h"

LocalizedScreenState::LocalizedScreenState(QObject *parent) : QObject(parent)
{
    if (MyApp *app = MyApp::instance()) {
        _l10n = app->l10n();
        connect(app, &MyApp::localeChanged, this, [this, app] { setL10n(app->l10n()); });
    }
}

void LocalizedScreenState::setL10n(AppLocalizations *l10n)
{
    if (_l10n == l10n)
        return;
    _l10n = l10n;
    emit l10nChanged();
}

const AppLocalizations &LocalizedScreenState::texts() const
{
    static const AppLocalizationsEn fallback;
    if (_l10n)
        return *_l10n;
    return fallback;
}
