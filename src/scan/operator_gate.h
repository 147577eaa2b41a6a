#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Who answers for the scans: an operator signed in by badge or by a typed ID. The scanner
// screen knows only this; the station's operator session (operators/) is one. With none, or
// with nobody required, every scan is checked as it comes.
class OperatorGate : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The station's operator session, reached through the scanner screen")
    // The operator's ID; empty while nobody is signed in.
    Q_PROPERTY(QString currentOperator READ currentOperator NOTIFY operatorChanged)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY operatorChanged)
    // Whether a scan may be checked now: someone is signed in, or the plant needs nobody.
    Q_PROPERTY(bool admitsScans READ admitsScans NOTIFY operatorChanged)

public:
    using QObject::QObject;

    virtual QString currentOperator() const = 0;
    bool signedIn() const { return !currentOperator().isEmpty(); }
    virtual bool admitsScans() const = 0;
    // Whether a scanned text is an operator's badge: never a unit, never in the scan log.
    virtual bool isBadge(const QString &text) const = 0;
    // A badge was scanned: signs its operator in (asking for a PIN where one is set), or out
    // when it is the badge of the one signed in.
    virtual void takeBadge(const QString &text) = 0;
    // A scan came: the idle time starts again.
    virtual void noteActivity() = 0;

signals:
    // Someone signed in or out.
    void operatorChanged();
};
