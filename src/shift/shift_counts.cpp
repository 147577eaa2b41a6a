#include "shift/shift_counts.h"

#include "core/time_specs.h"
#include "scan/scan_outcomes.h"
#include "settings/settings_store.h"

#include <QPointer>
#include <QSet>

#include <algorithm>

namespace {

const QList<QTime> defaultStarts{QTime(6, 0), QTime(14, 0), QTime(22, 0)};

// One outcome, by the moment and label it was kept with: the record's answer and an outcome
// announced while it was read are the same outcome when these match.
QString identity(const CountedOutcome &outcome)
{
    return QString::number(outcome.time.toMSecsSinceEpoch()) + u'\n' + outcome.label;
}

} // namespace

ShiftCounts::ShiftCounts(ScanOutcomes &outcomes, SettingsStore &store, QObject *parent)
    : ShiftTally(parent), _store(store), _starts(defaultStarts)
{
    _since = currentStart();
    connect(&outcomes, &ScanOutcomes::scanProcessed, this, &ShiftCounts::outcomeKept);
    _rollOverTimer.setInterval(30 * 1000);
    connect(&_rollOverTimer, &QTimer::timeout, this, &ShiftCounts::rollOver);
    _rollOverTimer.start();
}

int ShiftCounts::yieldPercent() const
{
    return _units.isEmpty() ? -1 : int(qRound(100.0 * _firstPassUnits / _units.size()));
}

QList<QTime> ShiftCounts::parseShiftStarts(const QString &text)
{
    QList<QTime> starts;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        const QTime time = QTime::fromString(part.trimmed(), QStringLiteral("HH:mm"));
        // One bad part voids the whole list: "06:00,25:00" gives an empty one, and load then keeps
        // the defaults.
        if (!time.isValid())
            return {};
        starts.append(time);
    }
    // shiftStart relies on ascending order, both for its backward search and for taking the last
    // start.
    std::sort(starts.begin(), starts.end());
    return starts;
}

QString ShiftCounts::shiftStartsText(const QList<QTime> &starts)
{
    QStringList parts;
    for (const QTime &start : starts)
        parts.append(start.toString(QStringLiteral("HH:mm")));
    return parts.join(u',');
}

QList<QTime> ShiftCounts::defaultShiftStarts()
{
    return defaultStarts;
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
    // A reset counts only within its own shift: one at 09:15 holds until 14:00, when the next
    // start is later and takes over.
    return _resetAt.isValid() && _resetAt > start ? _resetAt : start;
}

void ShiftCounts::outcomeKept(const ScanOutcome &outcome)
{
    // Only what the record holds is counted.
    if (!outcome.recordError.isEmpty())
        return;
    const CountedOutcome counted{.label = outcome.label,
                                 .passed = outcome.passed,
                                 .repeat = outcome.passed && outcome.repeatsEarlierPass(),
                                 .time = outcome.time.toDateTime()};
    if (_recounting) {
        _keptWhileRecounting.append(counted);
        return;
    }
    rollOver();
    add(counted);
    emit countsChanged();
}

void ShiftCounts::add(const CountedOutcome &outcome)
{
    if (outcome.time < _since)
        return;
    if (!outcome.passed) {
        ++_failed;
    } else if (outcome.repeat) {
        // The unit was counted when it first passed (in this shift or an earlier one).
        ++_repeats;
        return;
    } else {
        ++_passed;
    }
    if (_units.contains(outcome.label))
        return;
    _units.insert(outcome.label, outcome.passed);
    if (outcome.passed)
        ++_firstPassUnits;
}

void ShiftCounts::clear()
{
    _passed = 0;
    _failed = 0;
    _repeats = 0;
    _firstPassUnits = 0;
    _units.clear();
}

void ShiftCounts::rollOver()
{
    const QDateTime start = currentStart();
    if (start != _since) {
        // A new shift holds none of the outcomes counted so far.
        _since = start;
        clear();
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
        // The store goes with the station: gone, the second read would reach a store no more.
        if (!self)
            co_return;
        resetAt = co_await _store.value(resetAtKey);
    } catch (...) {
        // The default shifts stand; the store's trouble is shown where it is read for the log.
    }
    if (!self)
        co_return;
    const QList<QTime> parsed = starts ? parseShiftStarts(*starts) : QList<QTime>();
    _starts = parsed.isEmpty() ? defaultStarts : parsed;
    _resetAt = resetAt ? QDateTime::fromString(*resetAt, Qt::ISODate) : QDateTime();
    co_await recountFromRecord();
}

QCoro::Task<> ShiftCounts::recountFromRecord()
{
    QPointer<ShiftCounts> self(this);
    const QDateTime since = currentStart();
    QList<CountedOutcome> recorded;
    _recounting = true;
    _keptWhileRecounting.clear();
    if (_source) {
        try {
            recorded = co_await _source(since.toUTC());
        } catch (...) {
            // What the record cannot be read for is not counted; the record says why on the screen.
        }
    }
    if (!self)
        co_return;
    _recounting = false;
    // The record's answer, oldest first, then what it was too early to hold.
    std::stable_sort(recorded.begin(), recorded.end(),
              [](const CountedOutcome &a, const CountedOutcome &b) { return a.time < b.time; });
    QSet<QString> answered;
    for (const CountedOutcome &outcome : std::as_const(recorded))
        answered.insert(identity(outcome));
    for (const CountedOutcome &kept : std::exchange(_keptWhileRecounting, {}))
        if (!answered.contains(identity(kept)))
            recorded.append(kept);
    _since = since;
    clear();
    for (const CountedOutcome &outcome : std::as_const(recorded))
        add(outcome);
    emit countsChanged();
}

QCoro::Task<> ShiftCounts::reset()
{
    QPointer<ShiftCounts> self(this);
    const QDateTime now = _clock();
    co_await _store.setValue(resetAtKey, now.toString(Qt::ISODate));
    if (!self)
        co_return;
    _resetAt = now;
    co_await recountFromRecord();
}
