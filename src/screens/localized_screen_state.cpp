/*
 * Announces only a real change of catalogue; one that is unset or destroyed leaves the QPointer
 * null, so English returns.
 */
#include "screens/localized_screen_state.h"

#include "l10n/app_localizations_en.h"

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
