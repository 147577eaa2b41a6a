// Timestamps as a hand-edited log may hold them: a timestamp that reads is written in the
// log's own form, 23 or 26 characters, and that text reads again to the same value.
#include "fuzz_text.h"
#include "scanlog/local_timestamp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<LocalTimestamp> read = LocalTimestamp::fromString(fuzzText(data, size));
    if (!read)
        return 0;
    FUZZ_ASSERT(read->isValid());
    FUZZ_ASSERT(read->microsecond() >= 0 && read->microsecond() <= 999);
    const QString written = read->toString();
    FUZZ_ASSERT(written.size() == (read->microsecond() ? 26 : 23));
    const std::optional<LocalTimestamp> readAgain = LocalTimestamp::fromString(written);
    FUZZ_ASSERT(readAgain.has_value());
    FUZZ_ASSERT(*readAgain == *read);
    return 0;
}
