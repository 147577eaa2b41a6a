#pragma once

#include "scan/scan_outcome.h"

#include <QCoroTask>

// Where every outcome is kept for good, beside the scan log's newest 1000: the station's
// traceability record (record/). ScanOutcomes knows only this.
class OutcomeRecord
{
public:
    virtual ~OutcomeRecord() = default;
    // Completes once the outcome is kept; throws, keeping nothing, when it cannot be.
    virtual QCoro::Task<> keep(ScanOutcome outcome) = 0;
};
