/*
 * Keeps what the sign-in card shows and passes its input to the operator session. The card opens
 * empty for typing, or through askForPin() with an ID already filled in; both record in _how which
 * way the sign-in began. _submit() then settles what it can by itself, awaits the session for the
 * rest and turns the result into a closed card or a problem text. Operator changes are relayed
 * from the session through operatorChanged, while the card's own fields are announced by
 * cardChanged.
 */
#include "operators/sign_in_card_state.h"

#include "core/detach.h"
#include "operators/operator_logging.h"
#include "operators/operator_session.h"

SignInCardState::SignInCardState(OperatorSession *session, QObject *parent)
    : LocalizedScreenState(parent), _session(session)
{
    // barText is translated but notifies through operatorChanged, so a language change has to
    // raise that too.
    connect(this, &LocalizedScreenState::l10nChanged, this, &SignInCardState::operatorChanged);
    if (!_session)
        return;
    connect(_session, &OperatorGate::operatorChanged, this, &SignInCardState::operatorChanged);
    connect(_session, &OperatorSession::pinRequested, this, &SignInCardState::askForPin);
    // The settings come after the card is made: whether it is in use may change then.
    connect(_session, &OperatorSession::settingsChanged, this, &SignInCardState::operatorChanged);
}

bool SignInCardState::inUse() const
{
    // Someone still signed in keeps the card in use even when the settings are off, so they can
    // sign out.
    return _session && (_session->settings().inUse() || _session->signedIn());
}

QString SignInCardState::currentOperator() const
{
    return _session ? _session->currentOperator() : QString();
}

QString SignInCardState::barText() const
{
    const QString id = currentOperator();
    return id.isEmpty() ? texts().signIn() : texts().signedInAs(id);
}

void SignInCardState::openCard()
{
    // Overwrites the "badge" left by an earlier PIN request, which would otherwise be recorded for
    // a typed ID.
    _how = OperatorSession::byTyping;
    _open = true;
    _operatorId.clear();
    _pinNeeded = false;
    _problem.clear();
    emit cardChanged();
}

void SignInCardState::close()
{
    _open = false;
    _operatorId.clear();
    _pinNeeded = false;
    _problem.clear();
    emit cardChanged();
}

void SignInCardState::askForPin(const QString &operatorId)
{
    _how = OperatorSession::byBadge;
    _open = true;
    _operatorId = operatorId;
    _pinNeeded = true;
    _problem = texts().operatorPinNeeded();
    emit cardChanged();
}

void SignInCardState::submit(const QString &operatorId, const QString &pin)
{
    detach(_submit(operatorId, pin), lcOperators);
}

void SignInCardState::signOut()
{
    if (_session)
        _session->signOut(OperatorSession::byButton);
    close();
}

// The strings are taken by value because the coroutine outlives the references submit() was given.
QCoro::Task<> SignInCardState::_submit(QString operatorId, QString pin)
{
    QPointer<SignInCardState> self(this);
    // While a PIN is being checked, a further submit is dropped.
    if (!_session || _checking)
        co_return;
    operatorId = operatorId.trimmed();
    // A badge scanned into the card (or a PIN asked for after one) signs in as a badge does.
    QString how = _how;
    if (_session->isBadge(operatorId)) {
        operatorId = _session->settings().badgeOperator(operatorId);
        how = OperatorSession::byBadge;
    }
    // Also reached when the text was a badge that names no ID.
    if (operatorId.isEmpty()) {
        _problem = texts().enterOperatorId();
        emit cardChanged();
        co_return;
    }
    _operatorId = operatorId;
    const bool pinAsked = _session->needsPin(operatorId);
    if (pinAsked && pin.isEmpty()) {
        // Asked for in the same card: the ID stays as typed.
        _pinNeeded = true;
        _problem = texts().operatorPinNeeded();
        emit cardChanged();
        co_return;
    }
    _checking = pinAsked;
    emit cardChanged();
    // Kept out of the awaited expression: GCC 12 mishandles a temporary of a conditional there.
    std::optional<QString> givenPin;
    // Text in the PIN field is passed on only for an operator who has a PIN.
    if (pinAsked)
        givenPin = pin;
    QCoro::Task<OperatorSession::SignInResult> signingIn =
        _session->signIn(operatorId, how, givenPin);
    const OperatorSession::SignInResult result = co_await std::move(signingIn);
    // The card may be destroyed during the wait; no member may be touched then.
    if (!self)
        co_return;
    // Cleared before close(), which leaves _checking alone but emits the signal that announces it.
    _checking = false;
    switch (result) {
    case OperatorSession::SignInResult::SignedIn:
    case OperatorSession::SignInResult::SignedOut:
        close();
        co_return;
    case OperatorSession::SignInResult::WrongPin:
        _problem = texts().wrongOperatorPin();
        break;
    case OperatorSession::SignInResult::PinNeeded:
        _pinNeeded = true;
        _problem = texts().operatorPinNeeded();
        break;
    case OperatorSession::SignInResult::NoOperator:
        _problem = texts().enterOperatorId();
        break;
    case OperatorSession::SignInResult::LockedOut:
        // The session can be gone after the wait too, as _session is a guarded pointer.
        _problem = texts().pinLockedOut(_session ? _session->pinSecondsLeft() : 0);
        break;
    }
    emit cardChanged();
}
