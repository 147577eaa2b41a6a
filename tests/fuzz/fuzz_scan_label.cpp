// Any scanned text: a label has fields 4 and 5 of its ";"-separated fields exactly as
// written, and a text with fewer than five fields is a format error, nothing worse.
#include "fuzz_text.h"
#include "core/app_error.h"
#include "scan/scan_result.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzText(data, size);
    const QStringList fields = text.split(u';');
    try {
        const ScanResult result = ScanResult::fromText(text);
        FUZZ_ASSERT(fields.size() >= 5);
        FUZZ_ASSERT(result.serialNumber() == fields[3]);
        FUZZ_ASSERT(result.orderNumber() == fields[4]);
    } catch (const AppError &error) {
        FUZZ_ASSERT(fields.size() < 5);
        FUZZ_ASSERT(error.kind() == QStringLiteral("FormatException"));
    }
    return 0;
}
