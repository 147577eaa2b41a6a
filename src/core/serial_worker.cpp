/*
 * Keeps one process-wide atomic flag that, once set, is never cleared.
 */
#include "core/serial_worker.h"

#include <atomic>

namespace {
std::atomic<bool> s_abandoned{false};
} // namespace

bool SerialWorkers::anyAbandoned()
{
    return s_abandoned;
}

void SerialWorkers::noteAbandoned()
{
    s_abandoned = true;
}
