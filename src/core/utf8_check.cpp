#include "core/utf8_check.h"

#include <cstdint>
#include <cstring>

namespace Utf8Check {

qsizetype validPrefix(const char *data, qsizetype size, bool final)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    qsizetype i = 0;
    while (i < size) {
        // Reports are mostly ASCII: eight bytes at a time while no high bit is set.
        if (size - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The length of the sequence and the range its second byte must lie in.
        qsizetype length;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0; // overlong below U+0800
            else if (lead == 0xED)
                high = 0x9F; // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90; // overlong below U+10000
            else if (lead == 0xF4)
                high = 0x8F; // above U+10FFFF
        } else {
            return -1;
        }
        for (qsizetype k = 1; k < length; ++k) {
            if (i + k >= size)
                return final ? -1 : i;
            const unsigned char next = bytes[i + k];
            if (k == 1 ? (next < low || next > high) : (next & 0xC0) != 0x80)
                return -1;
        }
        i += length;
    }
    return i;
}

} // namespace Utf8Check
