#include "core/utf8_check.h"

#include <QByteArrayView>

#include <algorithm>

namespace {

// How many bytes at the end of `bytes` begin a sequence that the end cuts short: at most 3,
// and 0 when the last sequence is whole or is no sequence at all (the check then judges it).
qsizetype cutSequenceLength(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, size); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: its lead lies further back
        // Only a byte that can open a sequence waits; any other is judged now.
        const qsizetype length = byte >= 0xF5 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

} // namespace

namespace Utf8Check {

qsizetype validPrefix(const char *data, qsizetype size, bool final)
{
    QByteArrayView bytes(data, size);
    if (!final)
        bytes.chop(cutSequenceLength(bytes));
    return bytes.isValidUtf8() ? bytes.size() : -1;
}

} // namespace Utf8Check
