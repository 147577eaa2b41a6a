/*
 * Shares one catalogue pointer, without owning it, and emits changed() when setCurrent() replaces
 * it.
 */
#include "l10n/active_catalogue.h"

ActiveCatalogue &ActiveCatalogue::instance()
{
    static ActiveCatalogue catalogue;
    return catalogue;
}

void ActiveCatalogue::setCurrent(AppLocalizations *catalogue)
{
    if (_current == catalogue)
        return;
    _current = catalogue;
    emit changed();
}
