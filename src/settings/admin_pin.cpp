/*
 * Turns a PIN into a storable text and checks later attempts against it. hash draws a fresh salt,
 * runs the key derivation and joins method, cost, salt and result with dollar signs; matches takes
 * that text apart again through parse and repeats the derivation with the salt and cost found
 * there. Both go through derive, so a change to it makes every stored text unmatchable.
 */
#include "settings/admin_pin.h"

#include <QCryptographicHash>
#include <QList>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <optional>

namespace {

const QString kMethod = QStringLiteral("pbkdf2-sha256");
// Above this a damaged count would hold the page for minutes; no station needs more.
constexpr int kMaximumIterations = 100'000'000;

struct StoredHash
{
    int iterations;
    QByteArray salt;
    QByteArray hash;
};

std::optional<QByteArray> fromBase64(const QString &text)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Empty text decodes without error to no bytes, so it needs its own test; otherwise a missing
    // salt would pass as valid.
    if (!decoded || text.isEmpty())
        return std::nullopt;
    return decoded.decoded;
}

std::optional<StoredHash> parse(const QString &stored)
{
    const QStringList parts = stored.trimmed().split(u'$');
    // The base64 alphabet has no dollar sign, so a well-formed text splits into exactly four
    // parts.
    if (parts.size() != 4 || parts[0] != kMethod)
        return std::nullopt;
    bool isNumber = false;
    const int iterations = parts[1].toInt(&isNumber);
    if (!isNumber || iterations < 1 || iterations > kMaximumIterations)
        return std::nullopt;
    const std::optional<QByteArray> salt = fromBase64(parts[2]);
    const std::optional<QByteArray> hash = fromBase64(parts[3]);
    // derive yields hashBytes bytes, so a hash of another length could match no PIN.
    if (!salt || !hash || hash->size() != AdminPin::hashBytes)
        return std::nullopt;
    return StoredHash{iterations, *salt, *hash};
}

QByteArray derive(const QString &pin, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, pin.toUtf8(), salt, iterations,
                                              AdminPin::hashBytes);
}

// Looks at every byte whatever the first difference, so that the time taken tells nothing
// of how much of a guess was right.
bool equalInConstantTime(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

bool AdminPin::isAcceptable(const QString &pin)
{
    return pin.size() >= minimumLength && pin == pin.trimmed();
}

QString AdminPin::hash(const QString &pin, int iterations)
{
    // The generator fills 32-bit words: 16 salt bytes take 4 of them.
    QList<quint32> words(saltBytes / sizeof(quint32));
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray salt(reinterpret_cast<const char *>(words.constData()), saltBytes);
    return kMethod + u'$' + QString::number(iterations) + u'$' + QString::fromLatin1(salt.toBase64()) + u'$' +
           QString::fromLatin1(derive(pin, salt, iterations).toBase64());
}

bool AdminPin::isReadable(const QString &stored)
{
    return parse(stored).has_value();
}

bool AdminPin::matches(const QString &pin, const QString &stored)
{
    const std::optional<StoredHash> parsed = parse(stored);
    // An unreadable text ends here as false, before any derivation is paid for.
    return parsed && equalInConstantTime(derive(pin, parsed->salt, parsed->iterations), parsed->hash);
}
