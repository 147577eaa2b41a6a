// Entries of any content, as our writer stores them, read back equal: texts with any
// UTF-16 unit (quotes, backslashes, control characters, lone surrogates), both results,
// and any timestamp the log's text form can hold.
#include "fuzz_text.h"
#include "scanlog/stored_logs.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

QString anyText(FuzzedDataProvider &input)
{
    QString text;
    const int length = input.ConsumeIntegralInRange(0, 40);
    for (int i = 0; i < length && input.remaining_bytes() > 0; ++i) {
        // Mostly the characters that escaping is about, so that the rare ones come up often.
        text.append(input.ConsumeBool() ? QChar(input.ConsumeIntegral<char16_t>())
                                        : QChar(input.ConsumeIntegralInRange<char16_t>(0, 0x7f)));
    }
    return text;
}

LocalTimestamp anyTimestamp(FuzzedDataProvider &input)
{
    const QDate date(input.ConsumeIntegralInRange(1, 9999), input.ConsumeIntegralInRange(1, 12),
                     input.ConsumeIntegralInRange(1, 28) + input.ConsumeIntegralInRange(0, 3));
    const QTime time(input.ConsumeIntegralInRange(0, 23), input.ConsumeIntegralInRange(0, 59),
                     input.ConsumeIntegralInRange(0, 59), input.ConsumeIntegralInRange(0, 999));
    return LocalTimestamp(date.isValid() ? date : QDate(2024, 2, 29), time, input.ConsumeIntegralInRange(0, 999));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    QList<LogEntry> entries;
    while (input.remaining_bytes() > 0) {
        QString scannedText = anyText(input);
        QString foundText = anyText(input);
        const bool success = input.ConsumeBool();
        entries.append(LogEntry(std::move(scannedText), std::move(foundText), success, anyTimestamp(input)));
    }
    const std::optional<QList<LogEntry>> read = StoredLogs::decode(StoredLogs::encode(entries));
    FUZZ_ASSERT(read.has_value());
    FUZZ_ASSERT(*read == entries);
    return 0;
}
