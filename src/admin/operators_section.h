#pragma once

#include "operators/operator_session.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <utility>

class AppLocalizations;

// The administrator's operators section: the badge prefix, whether a scan needs someone signed
// in, the idle time, and the operators' PINs. A PIN is hashed here as it is set (never kept as
// typed); edits stay here until the page saves them in its one store job.
class OperatorsSection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the administrator's page")
    Q_PROPERTY(QString badgePrefix READ badgePrefix WRITE setBadgePrefix NOTIFY changed)
    Q_PROPERTY(bool required READ required WRITE setRequired NOTIFY changed)
    // Whole minutes as typed; empty or 0 for never.
    Q_PROPERTY(QString idleMinutes READ idleMinutes WRITE setIdleMinutes NOTIFY changed)
    Q_PROPERTY(QString idleMinutesProblem READ idleMinutesProblem NOTIFY changed)
    // The IDs that have a PIN, in order.
    Q_PROPERTY(QStringList operatorsWithPin READ operatorsWithPin NOTIFY changed)
    // The same as the page lists them: "4711, 0815"; empty when none has one.
    Q_PROPERTY(QString operatorsWithPinText READ operatorsWithPinText NOTIFY changed)
    // What the last PIN change did, or why it could not; empty when nothing is to say.
    Q_PROPERTY(QString pinNotice READ pinNotice NOTIFY changed)
    Q_PROPERTY(bool hashing READ hashing NOTIFY changed)

public:
    explicit OperatorsSection(QObject *parent = nullptr) : QObject(parent) {}

    const QString &badgePrefix() const { return _settings.badgePrefix; }
    void setBadgePrefix(const QString &prefix);
    bool required() const { return _settings.required; }
    void setRequired(bool required);
    const QString &idleMinutes() const { return _idleMinutes; }
    void setIdleMinutes(const QString &minutes);
    const QString &idleMinutesProblem() const { return _idleMinutesProblem; }
    QStringList operatorsWithPin() const { return _settings.pins.keys(); }
    QString operatorsWithPinText() const { return operatorsWithPin().join(QStringLiteral(", ")); }
    const QString &pinNotice() const { return _pinNotice; }
    bool hashing() const { return _hashing; }

    // Gives `operatorId` the PIN (hashed off the user-interface thread); stored with the page.
    Q_INVOKABLE void setPin(const QString &operatorId, const QString &pin);
    Q_INVOKABLE void removePin(const QString &operatorId);

    void setSession(OperatorSession *session) { _session = session; }
    void setTexts(const AppLocalizations *texts) { _texts = texts; }
    // The fields show what the station uses.
    void showRunning();
    // Whether the edits can be stored; says why not.
    bool check(const AppLocalizations &texts);
    // The keys to store, and those to remove (what is off).
    QList<std::pair<QString, QString>> values() const;
    QStringList removedKeys() const;

signals:
    void changed();

private:
    friend struct TestAccess;
    QCoro::Task<> _setPin(QString operatorId, QString pin);

    QPointer<OperatorSession> _session;
    const AppLocalizations *_texts = nullptr;
    OperatorSettings _settings;
    QString _idleMinutes;
    QString _idleMinutesProblem;
    QString _pinNotice;
    bool _hashing = false;
};
