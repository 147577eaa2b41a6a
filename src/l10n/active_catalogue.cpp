/*
 * Keeps one process-wide pointer to the catalogue in effect and announces each change of it.
 */
#include "l10n/active_catalogue.h"

#include "core/assign_changed.h"

ActiveCatalogue &ActiveCatalogue::instance()
{
    static ActiveCatalogue catalogue;
    return catalogue;
}

void ActiveCatalogue::setCurrent(AppLocalizations *catalogue)
{
    // The QPointer turns null silently when its catalogue is destroyed, so changed() does not fire
    // then.
    if (assignChanged(_current, catalogue))
        emit changed();
}
