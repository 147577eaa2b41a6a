#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <optional>

// One change of one key of the plant's settings, as the record keeps it for an auditor. Rows are
// never changed nor removed.
struct SettingsAuditRow
{
    QString station;
    QString appVersion;
    // When it was saved (or found at start), in UTC, with the station's offset then.
    QDateTime timeUtc;
    int utcOffsetSeconds = 0;
    // The operator signed in, "administrator", or "changed outside the application".
    QString changedBy;
    QString key;
    // Unset: the key was not there. A secret shows as "changed".
    std::optional<QString> oldValue;
    std::optional<QString> newValue;

    bool operator==(const SettingsAuditRow &) const = default;
};

Q_DECLARE_METATYPE(SettingsAuditRow)
