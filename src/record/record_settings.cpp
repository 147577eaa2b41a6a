/*
 * Turns the stored texts for retention and station name into values the record can use. The
 * overloads taking the store fetch the text; the plain ones hold the fallback rules.
 */
#include "record/record_settings.h"

#include <QSysInfo>

namespace RecordSettings {

QString defaultStationName()
{
    return QSysInfo::machineHostName();
}

std::optional<int> usableRetentionDays(const QString &stored)
{
    bool ok = false;
    // toInt clears ok for empty text, for "30 days" and for a number beyond int; " 30 " gives 30.
    const int days = stored.trimmed().toInt(&ok);
    // Zero or less would empty the record at the next run: never from a slip of the keyboard.
    return ok && days > 0 ? std::optional<int>(days) : std::nullopt;
}

int retentionDays(const std::optional<QString> &stored)
{
    return (stored ? usableRetentionDays(*stored) : std::nullopt).value_or(defaultRetentionDays);
}

QString stationName(const std::optional<QString> &stored)
{
    const QString name = stored ? stored->trimmed() : QString();
    return name.isEmpty() ? defaultStationName() : name;
}

QCoro::Task<int> retentionDays(SettingsStore &store)
{
    const std::optional<QString> stored = co_await store.value(retentionDaysKey);
    co_return retentionDays(stored);
}

QCoro::Task<QString> stationName(SettingsStore &store)
{
    const std::optional<QString> stored = co_await store.value(stationNameKey);
    co_return stationName(stored);
}

QDateTime retentionCutoff(const QDateTime &now, int days)
{
    // Days are counted in UTC: 31 March 12:00 less 30 is 1 March 12:00.
    return now.toUTC().addDays(-qint64(days));
}

} // namespace RecordSettings
