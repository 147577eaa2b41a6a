#pragma once

#include "record/recorded_outcome.h"

#include <QCoroTask>
#include <QList>
#include <QUuid>

// Rows written locally and not yet in the plant's store. The local record is one; the
// sender drains it in batches, and a row leaves it only once the plant's store has it.
class Outbox
{
public:
    virtual ~Outbox() = default;
    // The oldest rows still to send, at most `limit` of them.
    virtual QCoro::Task<OutboxBatch> nextBatch(int limit) = 0;
    // The plant's store has these rows (outcomes' and acknowledgements' ids).
    virtual QCoro::Task<> markSent(QList<QUuid> ids) = 0;
    // How many rows are still to send.
    virtual QCoro::Task<qint64> pendingCount() = 0;
};
