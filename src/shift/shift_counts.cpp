#include "shift/shift_counts.h"

#include "core/time_specs.h"

#include "scanlog/log_service.h"
#include "settings/settings_store.h"

#include <QPointer>

#include <algorithm>

namespace {

const QList<QTime> defaultStarts{QTime(6, 0), QTime(14, 0), QTime(22, 0)};

} // namespace

ShiftCounts::ShiftCounts(LogService &log, SettingsStore &store, QObject *parent)
    : QObject(parent), _log(log), _store(store), _starts(defaultStarts)
{
    _since = currentStart();
    connect(&_log, &LogService::entryAdded, this, &ShiftCounts::count);
    connect(&_log, &LogService::logsCleared, this, [this] { recount({}); });
    _rollOverTimer.setInterval(30 * 1000);
    connect(&_rollOverTimer, &QTimer::timeout, this, &ShiftCounts::rollOver);
    _rollOverTimer.start();
}

ShiftCounts &ShiftCounts::instance()
{
    static ShiftCounts counts(LogService::instance(), SettingsStore::instance());
    return counts;
}

int ShiftCounts::yieldPercent() const
{
    const int all = _passed + _failed;
    return all == 0 ? -1 : int(qRound(100.0 * _passed / all));
}

QList<QTime> ShiftCounts::parseShiftStarts(const QString &text)
{
    QList<QTime> starts;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        const QTime time = QTime::fromString(part.trimmed(), QStringLiteral("HH:mm"));
        if (!time.isValid())
            return {};
        starts.append(time);
    }
    std::sort(starts.begin(), starts.end());
    return starts;
}

QDateTime ShiftCounts::shiftStart(const QDateTime &now, const QList<QTime> &starts)
{
    const QList<QTime> &times = starts.isEmpty() ? defaultStarts : starts;
    for (auto it = times.crbegin(); it != times.crend(); ++it)
        if (*it <= now.time())
            return QDateTime(now.date(), *it, TimeSpecs::of(now));
    // Before the day's first start: the last shift of yesterday is still on.
    return QDateTime(now.date().addDays(-1), times.last(), TimeSpecs::of(now));
}

QDateTime ShiftCounts::currentStart() const
{
    const QDateTime start = shiftStart(_clock(), _starts);
    return _resetAt.isValid() && _resetAt > start ? _resetAt : start;
}

void ShiftCounts::count(const LogEntry &entry)
{
    rollOver();
    if (entry.timestamp().toDateTime() < _since)
        return;
    ++(entry.success() ? _passed : _failed);
    emit countsChanged();
}

void ShiftCounts::recount(const QList<LogEntry> &entries)
{
    _since = currentStart();
    _passed = 0;
    _failed = 0;
    for (const LogEntry &entry : entries)
        if (entry.timestamp().toDateTime() >= _since)
            ++(entry.success() ? _passed : _failed);
    emit countsChanged();
}

void ShiftCounts::rollOver()
{
    const QDateTime start = currentStart();
    if (start != _since) {
        // A new shift holds none of the entries counted so far.
        _since = start;
        _passed = 0;
        _failed = 0;
        emit countsChanged();
    }
}

QCoro::Task<> ShiftCounts::load()
{
    QPointer<ShiftCounts> self(this);
    std::optional<QString> starts;
    std::optional<QString> resetAt;
    try {
        starts = co_await _store.value(shiftStartsKey);
        resetAt = co_await _store.value(resetAtKey);
    } catch (...) {
        // The default shifts stand; the store's trouble is shown where it is read for the log.
    }
    if (!self)
        co_return;
    const QList<QTime> parsed = starts ? parseShiftStarts(*starts) : QList<QTime>();
    _starts = parsed.isEmpty() ? defaultStarts : parsed;
    _resetAt = resetAt ? QDateTime::fromString(*resetAt, Qt::ISODate) : QDateTime();
    co_await recountFromLog();
}

QCoro::Task<> ShiftCounts::recountFromLog()
{
    QPointer<ShiftCounts> self(this);
    QList<LogEntry> entries;
    try {
        entries = co_await _log.getLogs();
    } catch (...) {
        // Nothing the log can be read for is counted.
    }
    if (self)
        recount(entries);
}

QCoro::Task<> ShiftCounts::reset()
{
    QPointer<ShiftCounts> self(this);
    const QDateTime now = _clock();
    co_await _store.setValue(resetAtKey, now.toString(Qt::ISODate));
    if (!self)
        co_return;
    _resetAt = now;
    co_await recountFromLog();
}
