#pragma once

#include "settings/settings_store.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <optional>

// The record's settings, in the settings store beside the station's others.
namespace RecordSettings {

// How many days a row stays in the station's record; a row still to be sent stays longer.
inline const QString retentionDaysKey = QStringLiteral("record_retention_days");
constexpr int defaultRetentionDays = 3650;

// The name every row of this station carries.
inline const QString stationNameKey = QStringLiteral("station_name");

// The host name: what a station is called until the plant names it.
QString defaultStationName();

// The stored values read as the record uses them: a value that is missing, blank or not usable
// (a retention that is not a whole number of days above zero) gives the default.
int retentionDays(const std::optional<QString> &stored);
// A stored retention as the record can use it; nothing when it is not a whole number above zero.
std::optional<int> usableRetentionDays(const QString &stored);
QString stationName(const std::optional<QString> &stored);
QCoro::Task<int> retentionDays(SettingsStore &store);
QCoro::Task<QString> stationName(SettingsStore &store);

// Rows recorded before this are due for removal.
QDateTime retentionCutoff(const QDateTime &now, int days);

} // namespace RecordSettings
