#pragma once

#include "core/time_specs.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

#include <optional>

// A local wall-clock date and time to the microsecond, without a zone, as the scan log
// records it. It is kept as wall-clock fields rather than an instant so that its text form
// reads back to the same value even in the hour a daylight-saving change repeats.
class LocalTimestamp
{
public:
    LocalTimestamp() = default;
    // time carries the milliseconds; microsecond is the part within the millisecond (0..999).
    LocalTimestamp(QDate date, QTime time, int microsecond = 0) : _date(date), _time(time), _microsecond(microsecond) {}

    // The current local time, microseconds included.
    static LocalTimestamp now();
    static LocalTimestamp fromDateTime(const QDateTime &dateTime, int microsecond = 0);

    // Reads an ISO-8601 date-time: "2024-03-05T08:04:09.007120" and its shorter forms (down to
    // the date alone), "T", "t" or a blank before the time, any number of fraction digits
    // (beyond six they are cut off). A zone ("Z", "+01:00") is converted to local time; a
    // conversion that leaves the years 0001 to 9999 is rejected, as its year has no text form.
    static std::optional<LocalTimestamp> fromString(QStringView text);

    // "yyyy-MM-ddTHH:mm:ss.zzz", plus three microsecond digits when they are not zero.
    QString toString() const;
    void appendTo(QString &out) const;

    QDate date() const { return _date; }
    // Millisecond precision; see microsecond() for the rest.
    QTime time() const { return _time; }
    int microsecond() const { return _microsecond; }
    // The same moment as a local QDateTime (millisecond precision).
    QDateTime toDateTime() const { return QDateTime(_date, _time, TimeSpecs::localTime()); }

    bool isValid() const { return _date.isValid() && _time.isValid(); }
    bool operator==(const LocalTimestamp &) const = default;

private:
    QDate _date;
    QTime _time;
    int _microsecond = 0;
};
