#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// One changed key of the plant's settings as the audit trail keeps it: the value before and
// after as an auditor may read it (a secret shows only as changed), and the digest of the
// stored text after, by which the next start tells whether the file changed meanwhile.
struct SettingChange
{
    QString key;
    // Unset: the key was not there.
    std::optional<QString> oldValue;
    std::optional<QString> newValue;
    // SHA-256 of the stored text; empty when the key is gone.
    QByteArray newDigest;

    bool operator==(const SettingChange &) const = default;
};

// What the record last saw of a key: its value as shown, and the digest of its stored text.
struct SeenSetting
{
    std::optional<QString> value;
    QByteArray digest;
};

// Where the changes of the plant's settings are kept for good (the station's record, record/).
// The administrator's page and the check at start know only this.
class SettingsAuditLog
{
public:
    virtual ~SettingsAuditLog() = default;
    // Completes once the changes are kept, all of them or, when it throws, none.
    virtual QCoro::Task<> recordChanges(QList<SettingChange> changes, QString changedBy) = 0;
    // The newest row of each key the record has seen.
    virtual QCoro::Task<QHash<QString, SeenSetting>> lastSeen() = 0;
};
