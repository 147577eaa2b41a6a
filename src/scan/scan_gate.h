#pragma once

#include "scanlog/local_timestamp.h"

#include <QCoroTask>
#include <QObject>
#include <QList>
#include <QStringList>

#include <optional>
#include <QtQml/qqmlregistration.h>

// A scan that arrived during a hold, with the moment it was scanned: it is checked later, and
// its record keeps both moments.
struct KeptScan
{
    QString label;
    LocalTimestamp scannedAt;

    bool operator==(const KeptScan &) const = default;
};

// The failure a hold is for, as its card showed it: after a restart the card shows it again.
struct HeldFailure
{
    QString label;
    LocalTimestamp time;
    QString message;
    // The beginning of its report as the card showed it; empty when none was read.
    QString report;
    bool reportCut = false;
    // The hold came back from the station's record at start, not from the settings: the card
    // says so instead of the failure's own message.
    bool foundInRecord = false;
};

// One ended hold: who ended it, how and why, and for which failed unit.
struct GateAcknowledgement
{
    LocalTimestamp time;
    QString failedLabel;
    LocalTimestamp failedAt;
    QString reason;
    // "code", "button" or "administrator".
    QString by;
    int waitingScans = 0;
    // The operator signed in when the hold ended; empty when nobody was.
    QString operatorId;
    // The scans kept during the hold, in the order they came: whoever checks scans takes them.
    QList<KeptScan> keptScans;
};

struct ScanOutcome;

// What may stand between a scan and its check: a gate that, while it holds, takes the
// station's scans instead of letting them be checked. The scanner screen knows only this;
// the plant's fail latch (gate/) is one.
class ScanGate : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application's gate, reached through the scanner screen")
    Q_PROPERTY(bool holding READ holding NOTIFY holdChanged)
    // The label of the unit the hold is for.
    Q_PROPERTY(QString heldLabel READ heldLabel NOTIFY holdChanged)
    Q_PROPERTY(int waitingCount READ waitingCount NOTIFY waitingChanged)
    // What an operator may give as the reason for ending a hold.
    Q_PROPERTY(QStringList reasons READ reasons NOTIFY settingsChanged)

public:
    // The reason given when the acknowledgement code ends a hold.
    static inline const QString codeReason = QStringLiteral("acknowledgement code");
    // The reason, and the one who gave it, when the administrator switches the latch off during a hold.
    static inline const QString latchOffReason = QStringLiteral("latch switched off");
    static inline const QString byAdministrator = QStringLiteral("administrator");

    using QObject::QObject;

    virtual bool holding() const = 0;
    virtual QString heldLabel() const = 0;
    // The failure held, as its card showed it; unset while nothing is held.
    virtual std::optional<HeldFailure> heldFailure() const = 0;
    virtual int waitingCount() const = 0;
    virtual const QStringList &reasons() const = 0;

    // Whether the plant counts a pass of a label that passed before as a failure (a duplicate
    // label) that holds the station.
    virtual bool repeatIsFailure() const { return false; }
    // Whether the outcome, about to be announced, will hold the station.
    virtual bool holdsOn(const ScanOutcome &) const { return false; }
    // Whether a hold is in effect is not known yet (the station's record has not answered):
    // scans are kept, not checked, until decided().
    virtual bool deciding() const { return false; }
    // The record's answer at start: the failure it holds without an acknowledgement, if any,
    // or why it could not tell.
    virtual void recordAnswered(const std::optional<HeldFailure> &held, const QString &problem)
    {
        Q_UNUSED(held);
        Q_UNUSED(problem);
    }
    // Whether a scanned text is the code that ends a hold.
    virtual bool isAcknowledgementCode(const QString &label) const = 0;
    // A scan that arrived during the hold: kept for after it, with the moment it was scanned.
    virtual void keep(const KeptScan &scan) = 0;
    // Ends the hold, for `reason`, given by `how` ("code", "button" or "administrator"), and
    // hands over the labels of the scans kept meanwhile, in order; `acknowledged` carries them
    // with their times. Throws, holding on, when the end cannot be recorded.
    virtual QCoro::Task<QStringList> acknowledge(QString reason, QString how) = 0;

signals:
    // Once an acknowledgement is on the disk and the hold has ended.
    void acknowledged(const GateAcknowledgement &acknowledgement);
    void holdChanged();
    void waitingChanged();
    void settingsChanged();
    // deciding() has ended: holding() says what was decided.
    void decided();
};
