#pragma once

#include "l10n/app_localizations.h"

#include <QObject>
#include <QPointer>

// The message catalogue of the language in effect, for the states that build texts themselves.
// The Station puts each new catalogue here; the states follow it from here, so that no feature
// reaches up to the application for its texts. One for the process because the toolkit makes
// some states itself, with no arguments (the camera screen's), and they must find it.
class ActiveCatalogue : public QObject
{
    Q_OBJECT

public:
    static ActiveCatalogue &instance();

    // None until the application has handed one over (and again once it is gone).
    AppLocalizations *current() const { return _current; }
    void setCurrent(AppLocalizations *catalogue);

signals:
    void changed();

private:
    QPointer<AppLocalizations> _current;
};
