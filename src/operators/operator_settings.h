#pragma once

#include <QCoroTask>
#include <QMap>
#include <QString>

class SettingsStore;

// How the plant has its operators sign in: the badge's prefix, the PINs of those who have one,
// the idle time after which the station signs its operator out, and whether a scan needs
// someone signed in. All off unless the plant sets them.
struct OperatorSettings
{
    // A scanned text that starts with this is a badge; the rest of it is the operator's ID.
    // Empty: no text is a badge (IDs are typed on the sign-in card).
    static inline const QString badgePrefixKey = QStringLiteral("operator_badge_prefix");
    // One line per operator with a PIN: "<ID>=<salted hash>", the hash made as the
    // administrator's PIN is (AdminPin). An operator without a line signs in without one.
    static inline const QString pinsKey = QStringLiteral("operator_pins");
    // Whole minutes without a scan after which the operator is signed out; 0 or none: never.
    static inline const QString idleMinutesKey = QStringLiteral("operator_idle_minutes");
    // "true": no scan is checked while nobody is signed in; it is kept until someone is.
    static inline const QString requiredKey = QStringLiteral("operator_required");

    QString badgePrefix;
    // Operator ID to the stored hash of the PIN.
    QMap<QString, QString> pins;
    int idleMinutes = 0;
    bool required = false;

    // The plant's settings; what cannot be read leaves the default (off).
    static QCoro::Task<OperatorSettings> load(SettingsStore &store);
    // The text of operator_pins, and back; lines that name no ID or no hash are left out.
    static QMap<QString, QString> parsePins(const QString &text);
    static QString formatPins(const QMap<QString, QString> &pins);
    // Whether the plant uses operators at all: a badge prefix, a PIN or the need for someone.
    bool inUse() const { return !badgePrefix.isEmpty() || !pins.isEmpty() || required; }
    // The ID a badge names, trimmed; empty when the text is no badge.
    QString badgeOperator(const QString &text) const;

    bool operator==(const OperatorSettings &) const = default;
};
