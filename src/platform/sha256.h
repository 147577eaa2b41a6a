#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

// SHA-256 from the system's own cryptography: OpenSSL's libcrypto on Linux, CNG (bcrypt) on
// Windows. Both use the processor's SHA instructions where it has them; Qt 6.4's
// QCryptographicHash does not, and at about 0.1 GB/s it made a large report's check several
// times slower than its read.
class Sha256
{
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void addData(QByteArrayView bytes);
    // The 32-byte digest of everything added; the hash is spent after it.
    QByteArray result();

    static QByteArray hash(QByteArrayView bytes);

private:
    struct State;
    std::unique_ptr<State> _state;
};
