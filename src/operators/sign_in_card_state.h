#pragma once

#include "l10n/localized_screen_state.h"

#include <QCoroTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class OperatorSession;

// The small sign-in card: an operator types the ID (and the PIN where one is set), or is
// asked for the PIN after scanning a badge; the one signed in signs out here. SignInCard.qml
// draws it; the app bar's operator button opens it.
class SignInCardState : public LocalizedScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the Station for its scanner screen")
    // Whether the plant uses operators at all: without, the app bar shows no operator button.
    Q_PROPERTY(bool inUse READ inUse NOTIFY operatorChanged)
    Q_PROPERTY(QString currentOperator READ currentOperator NOTIFY operatorChanged)
    // What the app bar shows: "Signed in: <ID>", or "Sign in" while nobody is.
    Q_PROPERTY(QString barText READ barText NOTIFY operatorChanged)
    Q_PROPERTY(bool open READ isOpen NOTIFY cardChanged)
    // The ID the card asks a PIN for (after a badge), or the one typed.
    Q_PROPERTY(QString operatorId READ operatorId NOTIFY cardChanged)
    Q_PROPERTY(bool pinNeeded READ pinNeeded NOTIFY cardChanged)
    // Why the last attempt did not sign in; empty when nothing went wrong.
    Q_PROPERTY(QString problem READ problem NOTIFY cardChanged)
    // A PIN is being checked (it takes a moment by intent).
    Q_PROPERTY(bool checking READ checking NOTIFY cardChanged)

public:
    // The station's session (Station::signInCard); none in tests of the card alone.
    explicit SignInCardState(OperatorSession *session, QObject *parent = nullptr);

    bool inUse() const;
    QString currentOperator() const;
    QString barText() const;
    bool isOpen() const { return _open; }
    const QString &operatorId() const { return _operatorId; }
    bool pinNeeded() const { return _pinNeeded; }
    const QString &problem() const { return _problem; }
    bool checking() const { return _checking; }

    Q_INVOKABLE void openCard();
    Q_INVOKABLE void close();
    // Signs in the typed ID, with the PIN when one is asked for.
    Q_INVOKABLE void submit(const QString &operatorId, const QString &pin);
    Q_INVOKABLE void signOut();

signals:
    void operatorChanged();
    void cardChanged();

private:
    friend struct TestAccess;
    QCoro::Task<> _submit(QString operatorId, QString pin);
    void askForPin(const QString &operatorId);

    QPointer<OperatorSession> _session;
    bool _open = false;
    QString _operatorId;
    bool _pinNeeded = false;
    QString _problem;
    bool _checking = false;
    // How the sign-in the card completes began: typed here, or a badge that needs its PIN.
    QString _how;
};
