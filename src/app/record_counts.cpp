#include "app/record_counts.h"

#include "record/local_record.h"

#include <algorithm>
#include <limits>

namespace {

QCoro::Task<QList<CountedOutcome>> outcomesSince(LocalRecord &record, QDateTime fromUtc)
{
    HistoryQuery query;
    query.fromUtc = fromUtc;
    // Every outcome of the shift: a shift at one unit every few seconds makes thousands.
    query.limit = std::numeric_limits<int>::max();
    const QList<RecordedOutcome> rows = co_await record.search(query);
    QList<CountedOutcome> counted;
    counted.reserve(rows.size());
    // The search gives the newest first.
    for (auto row = rows.crbegin(); row != rows.crend(); ++row)
        counted.append({.label = row->label,
                        .passed = row->passed,
                        .repeat = row->passed && row->earlierPassUtc.isValid(),
                        .time = row->timeUtc});
    co_return counted;
}

} // namespace

ShiftCounts::Source shiftOutcomesIn(LocalRecord &record)
{
    return [&record](QDateTime fromUtc) { return outcomesSince(record, std::move(fromUtc)); };
}
