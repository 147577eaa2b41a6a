/*
 * Holds a catalogue pointer that follows ActiveCatalogue through its changed signal, and gives
 * subclasses texts from it or from built-in English.
 */
#include "l10n/localized_screen_state.h"

#include "core/assign_changed.h"
#include "l10n/active_catalogue.h"
#include "l10n/app_localizations_en.h"

LocalizedScreenState::LocalizedScreenState(QObject *parent) : QObject(parent)
{
    ActiveCatalogue &active = ActiveCatalogue::instance();
    if (AppLocalizations *catalogue = active.current()) {
        _l10n = catalogue;
        // Connected only if a catalogue existed at construction; otherwise it has to come through
        // setL10n.
        connect(&active, &ActiveCatalogue::changed, this, [this, &active] {
            if (active.current())
                setL10n(active.current());
        });
    }
}

void LocalizedScreenState::setL10n(AppLocalizations *l10n)
{
    if (assignChanged(_l10n, l10n))
        emit l10nChanged();
}

const AppLocalizations &LocalizedScreenState::texts() const
{
    static const AppLocalizationsEn fallback;
    // QPointer turns null when the catalogue is destroyed, so English also covers that case.
    if (_l10n)
        return *_l10n;
    return fallback;
}
