#pragma once

#include "shift/shift_counts.h"

class LocalRecord;

// The shift counts' source: the station's record, which keeps every outcome.
ShiftCounts::Source shiftOutcomesIn(LocalRecord &record);
