#pragma once

#include <QDateTime>
#include <QTimeZone>

// UTC and local time as QDateTime takes them on every Qt this builds with. Qt 6.5 gave
// QTimeZone light forms of both, and Qt 6.8 deprecates the Qt::TimeSpec overloads that
// Debian 12's Qt 6.4 offers alone. Either way a QDateTime made with these reports
// Qt::UTC or Qt::LocalTime as its timeSpec(), as before.
namespace TimeSpecs {

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
using Spec = QTimeZone;
inline Spec utc() { return QTimeZone(QTimeZone::UTC); }
inline Spec localTime() { return QTimeZone(QTimeZone::LocalTime); }
// The zone or offset a date-time is in, for another date-time in the same.
inline Spec of(const QDateTime &dateTime) { return dateTime.timeRepresentation(); }
#else
using Spec = Qt::TimeSpec;
inline Spec utc() { return Qt::UTC; }
inline Spec localTime() { return Qt::LocalTime; }
inline Spec of(const QDateTime &dateTime) { return dateTime.timeSpec(); }
#endif

} // namespace TimeSpecs
