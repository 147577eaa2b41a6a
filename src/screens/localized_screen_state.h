#pragma once

#include "l10n/app_localizations.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The part every screen state shares: the active message catalogue, which the view
// binds to App.l10n, for the texts the state builds itself (status lines, notices).
class LocalizedScreenState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(AppLocalizations *l10n READ l10n WRITE setL10n NOTIFY l10nChanged)

public:
    using QObject::QObject;

    AppLocalizations *l10n() const { return _l10n; }
    void setL10n(AppLocalizations *l10n);

signals:
    void l10nChanged();

protected:
    // The catalogue in effect; English until the view has bound one.
    const AppLocalizations &texts() const;

private:
    QPointer<AppLocalizations> _l10n;
};
