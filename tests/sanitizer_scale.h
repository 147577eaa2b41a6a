#pragma once

// How much of a heavy test runs: all of it, or a tenth under the sanitizers, which slow every
// step several times over. A tenth still shows what such a test is for (many rows, many scans),
// and the sanitized suite stays within its time.
constexpr int scaledForSanitizers(int count)
{
#ifdef OSTREVAN_SANITIZED
    return count / 10;
#else
    return count;
#endif
}
