#pragma once

#include <QString>

// The plant administrator's PIN, kept only as a salted, slow hash (PBKDF2-HMAC-SHA256), one
// text that names its own method and cost:
//   pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>
// Whoever reads the settings file learns no PIN from it, and two stations with the same PIN
// store different texts. The cost travels with each hash, so that new hashes can be made
// dearer while the stored ones still open.
class AdminPin
{
public:
    static inline const QString hashKey = QStringLiteral("admin_pin_hash");
    // About half a second on a station PC of 2024: nothing for one try, much for a guesser.
    static constexpr int defaultIterations = 200'000;
    static constexpr int saltBytes = 16;
    static constexpr int hashBytes = 32;
    static constexpr int minimumLength = 4;

    // Long enough, and without spaces at its ends, which nobody sees while typing.
    static bool isAcceptable(const QString &pin);
    // The stored text of `pin`, with a salt of its own from the system's random source.
    static QString hash(const QString &pin, int iterations = defaultIterations);
    // Whether a stored text is one this class can check a PIN against.
    static bool isReadable(const QString &stored);
    // Whether `pin` is the one `stored` was made from. A damaged or unknown text opens for no PIN.
    // Slow by intent: never on the user-interface thread.
    static bool matches(const QString &pin, const QString &stored);
};
