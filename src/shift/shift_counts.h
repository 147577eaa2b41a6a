#pragma once

#include "scanlog/log_entry.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QTime>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>

class LogService;
class SettingsStore;

// Passes, fails and yield of the current shift, counted from the scan log itself: at start
// from the stored entries, then from each entry the log announces. So the counts always equal
// what the log holds for the shift, and a restart finds them again.
class ShiftCounts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application's counts, reached through the scanner screen")
    Q_PROPERTY(int passed READ passed NOTIFY countsChanged)
    Q_PROPERTY(int failed READ failed NOTIFY countsChanged)
    // Passes among all outcomes, in percent; -1 while nothing was scanned.
    Q_PROPERTY(int yieldPercent READ yieldPercent NOTIFY countsChanged)
    // Counted since: the shift's start, or a later reset. "HH:mm".
    Q_PROPERTY(QString sinceText READ sinceText NOTIFY countsChanged)

public:
    using Clock = std::function<QDateTime()>;

    // The shifts' starts, "HH:mm" separated by commas; 06:00, 14:00 and 22:00 unless set.
    static inline const QString shiftStartsKey = QStringLiteral("shift_starts");
    // When the administrator last reset the counts (ISO 8601, local time); absent when never.
    static inline const QString resetAtKey = QStringLiteral("shift_counts_reset_at");

    ShiftCounts(LogService &log, SettingsStore &store, QObject *parent = nullptr);
    static ShiftCounts &instance();

    // The local wall clock unless replaced (tests).
    void setClock(Clock clock) { _clock = std::move(clock); }

    int passed() const { return _passed; }
    int failed() const { return _failed; }
    int yieldPercent() const;
    const QDateTime &since() const { return _since; }
    QString sinceText() const { return _since.toString(QStringLiteral("HH:mm")); }
    const QList<QTime> &shiftStarts() const { return _starts; }

    // Reads the shifts and the reset, and counts the stored log.
    QCoro::Task<> load();
    // Counts from now on; the moment is stored.
    QCoro::Task<> reset();
    // A shift that has begun since the last look starts its count at zero.
    void rollOver();

    // The start of the shift that `now` lies in: the latest of the starts at or before it,
    // on this day or the day before.
    static QDateTime shiftStart(const QDateTime &now, const QList<QTime> &starts);
    // "06:00,14:00,22:00" as times, sorted; nothing when any part is not a time.
    static QList<QTime> parseShiftStarts(const QString &text);
    // The starts as they are stored: "06:00,14:00,22:00".
    static QString shiftStartsText(const QList<QTime> &starts);
    // The starts used while none are stored, or none that can be used.
    static QList<QTime> defaultShiftStarts();

signals:
    void countsChanged();

private:
    QDateTime currentStart() const;
    void count(const LogEntry &entry);
    void recount(const QList<LogEntry> &entries);
    QCoro::Task<> recountFromLog();

    LogService &_log;
    SettingsStore &_store;
    Clock _clock = [] { return QDateTime::currentDateTime(); };
    QList<QTime> _starts;
    QDateTime _resetAt;
    QDateTime _since;
    int _passed = 0;
    int _failed = 0;
    // Looks for a new shift now and then, so that the strip turns over without a scan.
    QTimer _rollOverTimer;
};
