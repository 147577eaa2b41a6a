/*
 * Computes SHA-256 through CNG on Windows and libcrypto elsewhere, behind one interface. The
 * constructor starts a hash in State, addData() feeds it piece by piece, and result() finishes it;
 * hash() does all three for a single buffer. A failing library call becomes a std::runtime_error
 * through fail().
 */
#include "platform/sha256.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#include <bcrypt.h>
#else
#include <openssl/evp.h>
#endif

#include <stdexcept>

namespace {

[[noreturn]] void fail(const char *what)
{
    // Only when the system's cryptography itself is broken: nothing a report can cause.
    throw std::runtime_error(what);
}

} // namespace

#ifdef Q_OS_WIN

// Owns the CNG handle. It stays null until BCryptCreateHash succeeds, so the destructor checks it:
// State is also destroyed when the Sha256 constructor throws.
struct Sha256::State
{
    BCRYPT_HASH_HANDLE hash = nullptr;
    ~State()
    {
        if (hash)
            BCryptDestroyHash(hash);
    }
};

namespace {

// Opened once and kept for the process: opening a provider is the slow part of CNG.
BCRYPT_ALG_HANDLE sha256Provider()
{
    // Initialising a function-local static is thread-safe, and if opening throws, the next call
    // tries again.
    static const BCRYPT_ALG_HANDLE provider = [] {
        BCRYPT_ALG_HANDLE opened = nullptr;
        if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&opened, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
            fail("BCryptOpenAlgorithmProvider(SHA-256) failed");
        return opened;
    }();
    return provider;
}

} // namespace

Sha256::Sha256() : _state(std::make_unique<State>())
{
    if (!BCRYPT_SUCCESS(BCryptCreateHash(sha256Provider(), &_state->hash, nullptr, 0, nullptr, 0, 0)))
        fail("BCryptCreateHash(SHA-256) failed");
}

void Sha256::addData(QByteArrayView bytes)
{
    // CNG takes at most 4 GiB at once.
    constexpr qsizetype chunk = 1 << 30;
    // Feeds at most 1 GiB per call, so that each length fits a ULONG: 2.5 GiB goes in as 1, 1 and
    // 0.5 GiB. Empty input makes no call.
    for (qsizetype at = 0; at < bytes.size(); at += chunk) {
        const auto length = static_cast<ULONG>(std::min(chunk, bytes.size() - at));
        // CNG's parameter is not const, though the input is only read.
        auto *data = reinterpret_cast<PUCHAR>(const_cast<char *>(bytes.data() + at));
        if (!BCRYPT_SUCCESS(BCryptHashData(_state->hash, data, length, 0)))
            fail("BCryptHashData failed");
    }
}

QByteArray Sha256::result()
{
    QByteArray digest(32, Qt::Uninitialized);
    if (!BCRYPT_SUCCESS(BCryptFinishHash(_state->hash, reinterpret_cast<PUCHAR>(digest.data()), 32, 0)))
        fail("BCryptFinishHash failed");
    return digest;
}

#else

struct Sha256::State
{
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    ~State() { EVP_MD_CTX_free(context); }
};

Sha256::Sha256() : _state(std::make_unique<State>())
{
    if (!_state->context || EVP_DigestInit_ex(_state->context, EVP_sha256(), nullptr) != 1)
        fail("EVP_DigestInit_ex(SHA-256) failed");
}

void Sha256::addData(QByteArrayView bytes)
{
    // An empty view may carry a null pointer, so it is not passed on; the digest is the same
    // without it.
    if (!bytes.isEmpty() && EVP_DigestUpdate(_state->context, bytes.data(), static_cast<size_t>(bytes.size())) != 1)
        fail("EVP_DigestUpdate failed");
}

QByteArray Sha256::result()
{
    // Sized for the largest digest the library knows, then cut to the length it reports, 32 bytes
    // for SHA-256.
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(_state->context, reinterpret_cast<unsigned char *>(digest.data()), &length) != 1)
        fail("EVP_DigestFinal_ex failed");
    digest.resize(length);
    return digest;
}

#endif

// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares that type.
Sha256::~Sha256() = default;

QByteArray Sha256::hash(QByteArrayView bytes)
{
    Sha256 sha;
    sha.addData(bytes);
    return sha.result();
}
