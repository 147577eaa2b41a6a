#pragma once

#include "l10n/app_localizations.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The part every screen state shares: the active message catalogue, for the texts the
// state builds itself (status lines, notices), taken from ActiveCatalogue when the state is
// made and again at every change of language.
class LocalizedScreenState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(AppLocalizations *l10n READ l10n NOTIFY l10nChanged)

public:
    explicit LocalizedScreenState(QObject *parent = nullptr);

    AppLocalizations *l10n() const { return _l10n; }
    // A state made without a root application (in tests) is given its catalogue here.
    void setL10n(AppLocalizations *l10n);

signals:
    void l10nChanged();

protected:
    // The catalogue in effect; English until one has been handed over.
    const AppLocalizations &texts() const;

private:
    QPointer<AppLocalizations> _l10n;
};
