#pragma once

#include <QByteArray>
#include <QFuture>

#include <memory>

// The SHA-256 of bytes that are read piece by piece, worked out on a thread of its own
// beside whatever else the reader does with the same pieces: a reader that checks a large
// file then never waits for its hash, and whoever needs the digest awaits the future.
//
// The pieces are shared, not copied: the reader hands over a buffer and must not write
// into it again (a write would detach it, which is correct but costs a copy); spareBuffer()
// gives back one the hash is done with. At most `kQueuedPieces` pieces wait for the hash:
// beyond that add() waits, so that a reader faster than the hash holds a bounded amount of
// memory. A file of a single piece is hashed on the reader's thread at finish(), as a
// thread of its own would cost more than the hash.
//
// Not thread-safe: one reader feeds it.
class Sha256Feed
{
public:
    static constexpr int kQueuedPieces = 16;

    Sha256Feed();
    // Without finish(), the hash is given up; its thread ends on its own.
    ~Sha256Feed();
    Sha256Feed(const Sha256Feed &) = delete;
    Sha256Feed &operator=(const Sha256Feed &) = delete;

    // Adds `length` bytes of `buffer` from `offset` on, after everything added before.
    void add(QByteArray buffer, qsizetype offset, qsizetype length);
    // A buffer whose bytes the hash has done with and nobody else holds, for the next piece;
    // a null one when there is none.
    QByteArray spareBuffer();
    // The digest of everything added; the feed takes nothing after it. The future fails
    // only when the system's cryptography itself does.
    QFuture<QByteArray> finish();

private:
    struct Piece;
    struct Shared;
    void start();

    std::shared_ptr<Shared> _shared;
    // The first piece, hashed on this thread when no second one comes.
    std::unique_ptr<Piece> _first;
    QFuture<QByteArray> _hashing;
    bool _started = false;
    bool _finished = false;
};
