// The stored scan log as the settings file may hold it after any edit or damage: reading
// never fails badly, and whatever reads as a log is written back to a text that reads again
// to the same entries, timestamps included.
#include "fuzz_text.h"
#include "scanlog/stored_logs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QList<LogEntry>> entries = StoredLogs::decode(fuzzText(data, size));
    if (!entries)
        return 0;
    for (const LogEntry &entry : *entries)
        FUZZ_ASSERT(entry.timestamp().isValid());
    const QString written = StoredLogs::encode(*entries);
    const std::optional<QList<LogEntry>> readAgain = StoredLogs::decode(written);
    FUZZ_ASSERT(readAgain.has_value());
    FUZZ_ASSERT(*readAgain == *entries);
    FUZZ_ASSERT(StoredLogs::encode(*readAgain) == written);
    return 0;
}
