#pragma once

#include "record/recorded_outcome.h"

#include <QCoroTask>
#include <QList>

// A record the history screen searches: the station's own or the plant's. The screen takes
// each through this, so that it works on either, and tests hand it fakes.
class OutcomeSearch
{
public:
    virtual ~OutcomeSearch() = default;
    // The outcomes that match every field the query sets, newest first, at most its limit.
    // A failure throws an AppError whose text the screen shows.
    virtual QCoro::Task<QList<RecordedOutcome>> search(HistoryQuery query) = 0;
};

// Any record with a search of that shape (LocalRecord, PlantStore) as an OutcomeSearch; the
// record itself must outlive it.
template <typename Record> class OutcomeSearchOf final : public OutcomeSearch
{
public:
    explicit OutcomeSearchOf(Record &record) : _record(record) {}
    QCoro::Task<QList<RecordedOutcome>> search(HistoryQuery query) override
    {
        return _record.search(std::move(query));
    }

private:
    Record &_record;
};
