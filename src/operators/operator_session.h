#pragma once

#include "operators/operator_settings.h"
#include "scan/operator_gate.h"
#include "scan/station_clock.h"
#include "scanlog/local_timestamp.h"

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <optional>

class SettingsStore;

// One sign-in or sign-out, as the record keeps it.
struct OperatorEvent
{
    enum class Kind { SignIn, SignOut };
    LocalTimestamp time;
    QString operatorId;
    Kind kind = Kind::SignIn;
    // "badge", "typed" (the sign-in card), "idle" (the idle time ran out) or "button".
    QString how;
};

// Who is signed in at the station. An operator signs in by scanning a badge (a text that
// starts with the plant's prefix) or by typing the ID on the sign-in card, with a PIN where
// the plant set one; the same badge scanned again signs out, as does the idle time. Every
// sign-in and sign-out is announced (eventRecorded) for the station's record.
// Nothing changes for a plant that sets none of its keys.
class OperatorSession : public OperatorGate
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The station's operator session")

public:
    // How the hand-typed way and the others are named in the record.
    static inline const QString byBadge = QStringLiteral("badge");
    static inline const QString byTyping = QStringLiteral("typed");
    static inline const QString byIdleTime = QStringLiteral("idle");
    static inline const QString byButton = QStringLiteral("button");
    // Wrong operator PINs in a row at this station, then no PIN is checked for a while: as at
    // the administrator's page, so that the PINs cannot be tried one after another.
    static constexpr int allowedWrongPinsInARow = 5;
    static constexpr int pinLockoutMs = 30 * 1000;

    enum class SignInResult {
        SignedIn,
        // The badge of the one signed in: now nobody is.
        SignedOut,
        // The operator has a PIN and none was given: the card asks for it.
        PinNeeded,
        WrongPin,
        // No ID was given (an empty badge, an empty field).
        NoOperator,
        // Too many wrong PINs in a row: none is checked until pinSecondsLeft() runs out.
        LockedOut,
    };
    Q_ENUM(SignInResult)

    explicit OperatorSession(SettingsStore &store, QObject *parent = nullptr);

    // The clock of the idle time and of the events' times; the standard one unless set (tests).
    void setClock(StationClock &clock);
    // Takes the plant's settings; a store that cannot be read leaves them off, and throws.
    QCoro::Task<> load();
    void setSettings(const OperatorSettings &settings);
    const OperatorSettings &settings() const { return _settings; }

    QString currentOperator() const override { return _operator; }
    bool admitsScans() const override { return !_settings.required || !_operator.isEmpty(); }
    bool isBadge(const QString &text) const override;
    void takeBadge(const QString &text) override;
    void noteActivity() override;
    // Whether the operator must give a PIN to sign in.
    bool needsPin(const QString &operatorId) const;
    // Whole seconds until a PIN is checked again, rounded up; 0 when one is now.
    int pinSecondsLeft() const;

    // Signs `operatorId` in, `how` ("badge" or "typed"). The badge of the one signed in signs
    // out; another operator's takes the station over (the first is signed out). A PIN is
    // checked off the user-interface thread (the hash is slow by intent).
    QCoro::Task<SignInResult> signIn(QString operatorId, QString how, std::optional<QString> pin = std::nullopt);
    // Signs the operator out, `how` ("badge", "idle" or "button"); nothing when nobody is in.
    void signOut(const QString &how);

signals:
    // Once per sign-in and sign-out, after currentOperator changed.
    void eventRecorded(const OperatorEvent &event);
    // The plant's settings were taken.
    void settingsChanged();
    // A badge named an operator with a PIN: the sign-in card asks for it.
    void pinRequested(const QString &operatorId);

private:
    void setOperator(const QString &operatorId, OperatorEvent::Kind kind, const QString &how);
    void restartIdleTime();

    SettingsStore &_store;
    StationClock *_clock;
    OperatorSettings _settings;
    QString _operator;
    ClockTimer _idle;
    int _wrongPinsInARow = 0;
    // When PINs are checked again, on the station's clock; none while they are.
    std::optional<qint64> _pinsLockedUntil;
};

Q_DECLARE_METATYPE(OperatorEvent)
