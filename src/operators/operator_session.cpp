/*
 * Tracks who is signed in at the station and ends that by badge, by request or after idle time. A
 * scanned badge goes through takeBadge into signIn, which checks the PIN on a worker thread if one
 * is stored for that operator. Each change of operator ends in setOperator, which updates the idle
 * timer and emits the signals. The coroutines hold the session through a QPointer, because it may
 * be destroyed while they wait.
 */
#include "operators/operator_session.h"

#include "core/detach.h"
#include "operators/operator_logging.h"
#include "settings/admin_pin.h"

#include <QPointer>
#include <QCoroFuture>
#include <QtConcurrent>

OperatorSession::OperatorSession(SettingsStore &store, QObject *parent)
    : OperatorGate(parent), _store(store), _clock(&StationClock::standard())
{
    _idle.setClock(*_clock);
    connect(&_idle, &ClockTimer::timeout, this, [this] { signOut(byIdleTime); });
}

void OperatorSession::setClock(StationClock &clock)
{
    _clock = &clock;
    _idle.setClock(clock);
}

QCoro::Task<> OperatorSession::load()
{
    QPointer<OperatorSession> self(this);
    const OperatorSettings settings = co_await OperatorSettings::load(_store);
    if (self)
        setSettings(settings);
}

void OperatorSession::setSettings(const OperatorSettings &settings)
{
    // Taken before the new settings apply: they can change whether scans are admitted while the
    // operator stays the same, and listeners then need operatorChanged as well.
    const bool admitted = admitsScans();
    _settings = settings;
    if (_operator.isEmpty() || _settings.idleMinutes <= 0)
        _idle.stop();
    else
        restartIdleTime();
    emit settingsChanged();
    if (admitted != admitsScans())
        emit operatorChanged();
}

bool OperatorSession::isBadge(const QString &text) const
{
    // Every string starts with an empty prefix, so without the first test each scan would count as
    // a badge.
    return !_settings.badgePrefix.isEmpty() && text.startsWith(_settings.badgePrefix);
}

void OperatorSession::takeBadge(const QString &text)
{
    // The lambda captures nothing: the pointer and the id are parameters, which the coroutine
    // frame keeps across its waits.
    detach([](QPointer<OperatorSession> self, QString id) -> QCoro::Task<> {
        QCoro::Task<SignInResult> signingIn = self->signIn(id, byBadge);
        const SignInResult result = co_await std::move(signingIn);
        if (self && result == SignInResult::PinNeeded)
            emit self->pinRequested(id);
    }(this, _settings.badgeOperator(text)), lcOperators);
}

void OperatorSession::noteActivity()
{
    if (!_operator.isEmpty())
        restartIdleTime();
}

bool OperatorSession::needsPin(const QString &operatorId) const
{
    return _settings.pins.contains(operatorId);
}

QCoro::Task<OperatorSession::SignInResult> OperatorSession::signIn(QString operatorId, QString how,
                                                                   std::optional<QString> pin)
{
    QPointer<OperatorSession> self(this);
    operatorId = operatorId.trimmed();
    if (operatorId.isEmpty())
        co_return SignInResult::NoOperator;
    // Scanning the signed-in operator's own badge again signs out, before any PIN is asked for.
    if (how == byBadge && operatorId == _operator) {
        signOut(byBadge);
        co_return SignInResult::SignedOut;
    }
    if (const auto stored = _settings.pins.constFind(operatorId); stored != _settings.pins.cend()) {
        if (!pin)
            co_return SignInResult::PinNeeded;
        // Tested before the hash, so even the right PIN is refused during a lockout. The lock and
        // the count of wrong PINs are shared by all operators.
        if (pinSecondsLeft() > 0)
            co_return SignInResult::LockedOut;
        QFuture<bool> checking =
            QtConcurrent::run([pin = *pin, hash = *stored] { return AdminPin::matches(pin, hash); });
        const bool matches = co_await checking;
        if (!self)
            co_return SignInResult::WrongPin;
        if (!matches) {
            if (++_wrongPinsInARow >= allowedWrongPinsInARow) {
                _wrongPinsInARow = 0;
                _pinsLockedUntil = _clock->now() + pinLockoutMs;
            }
            co_return SignInResult::WrongPin;
        }
        _wrongPinsInARow = 0;
    }
    if (operatorId == _operator)
        co_return SignInResult::SignedIn;
    // One operator answers for the station at a time: the next one takes it over.
    if (!_operator.isEmpty())
        setOperator(QString(), OperatorEvent::Kind::SignOut, how);
    setOperator(operatorId, OperatorEvent::Kind::SignIn, how);
    co_return SignInResult::SignedIn;
}

int OperatorSession::pinSecondsLeft() const
{
    if (!_pinsLockedUntil)
        return 0;
    const qint64 left = *_pinsLockedUntil - _clock->now();
    // Rounds up, so 1 ms left gives 1 second and 1500 ms gives 2; zero means that PINs are
    // accepted again.
    return left > 0 ? int((left + 999) / 1000) : 0;
}

void OperatorSession::signOut(const QString &how)
{
    if (_operator.isEmpty())
        return;
    setOperator(QString(), OperatorEvent::Kind::SignOut, how);
}

void OperatorSession::setOperator(const QString &operatorId, OperatorEvent::Kind kind, const QString &how)
{
    // Built before _operator is overwritten, because a sign-out must name the operator who is
    // leaving.
    OperatorEvent event{_clock->wallTime(), kind == OperatorEvent::Kind::SignIn ? operatorId : _operator, kind, how};
    _operator = operatorId;
    if (_operator.isEmpty())
        _idle.stop();
    else
        restartIdleTime();
    emit operatorChanged();
    emit eventRecorded(event);
}

void OperatorSession::restartIdleTime()
{
    if (_settings.idleMinutes <= 0) {
        _idle.stop();
        return;
    }
    // Minutes become milliseconds: 5 gives 300000.
    _idle.setInterval(_settings.idleMinutes * 60 * 1000);
    _idle.start();
}
