#pragma once

#include "scanlog/local_timestamp.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class ScanOutcomes;
class SettingsStore;
struct ScanOutcome;

// The station as a quality gate. When the plant switches the latch on, a failed unit holds
// the station until someone acknowledges the failure: scans that arrive meanwhile are not
// checked but kept, in order, and counted; none is lost. The hold is stored, so that a
// restart does not lift it. An acknowledgement (the plant's acknowledgement code scanned, or
// the button with a reason) is written to acknowledgements.jsonl beside the settings.
// Off unless the plant switches it on: then nothing of the ordinary flow changes.
class FailLatch : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application's latch, reached through the scanner screen")
    Q_PROPERTY(bool enabled READ enabled NOTIFY settingsChanged)
    Q_PROPERTY(bool holding READ holding NOTIFY holdChanged)
    // The label of the unit that failed.
    Q_PROPERTY(QString heldLabel READ heldLabel NOTIFY holdChanged)
    Q_PROPERTY(int waitingCount READ waitingCount NOTIFY waitingChanged)
    // What an operator may give as the reason; the plant's list.
    Q_PROPERTY(QStringList reasons READ reasons NOTIFY settingsChanged)

public:
    // "true" switches the latch on; anything else, or nothing, leaves it off.
    static inline const QString enabledKey = QStringLiteral("fail_latch_enabled");
    // The text of the plant's acknowledgement barcode; without one only the button acknowledges.
    static inline const QString acknowledgementCodeKey = QStringLiteral("fail_latch_acknowledgement_code");
    // The reasons offered, one per line.
    static inline const QString reasonsKey = QStringLiteral("fail_latch_reasons");
    // The hold in effect, as JSON: {"label", "time", "waiting": [...]}; absent when none.
    static inline const QString holdKey = QStringLiteral("fail_latch_hold");
    static inline const QString acknowledgementsFileName = QStringLiteral("acknowledgements.jsonl");
    // The reason logged for the acknowledgement code.
    static inline const QString codeReason = QStringLiteral("acknowledgement code");

    FailLatch(ScanOutcomes &outcomes, SettingsStore &store, QObject *parent = nullptr);
    static FailLatch &instance();

    // Takes the plant's settings and a hold that outlived the last run.
    QCoro::Task<> load();

    bool enabled() const { return _enabled; }
    bool holding() const { return _held.has_value(); }
    QString heldLabel() const { return _held ? _held->label : QString(); }
    int waitingCount() const { return int(_waiting.size()); }
    const QStringList &waiting() const { return _waiting; }
    const QStringList &reasons() const { return _reasons; }
    const QString &acknowledgementCode() const { return _acknowledgementCode; }

    // Whether a scanned text is the plant's acknowledgement code.
    bool isAcknowledgementCode(const QString &label) const;
    // A scan that arrived during the hold: kept for after it.
    void keep(const QString &label);
    // Ends the hold: logs who acknowledged it and why, then hands over the kept scans.
    // Completes once the acknowledgement is on the disk; throws, holding on, if it cannot be.
    QCoro::Task<QStringList> acknowledge(QString reason, QString how);

signals:
    void settingsChanged();
    void holdChanged();
    void waitingChanged();

private:
    struct Hold
    {
        QString label;
        LocalTimestamp time;
    };
    void hold(const ScanOutcome &outcome);
    void storeHold();

    SettingsStore &_store;
    bool _enabled = false;
    QString _acknowledgementCode;
    QStringList _reasons;
    std::optional<Hold> _held;
    QStringList _waiting;
    // An acknowledgement is being written: the hold it removes must not be stored again.
    bool _acknowledging = false;
};
