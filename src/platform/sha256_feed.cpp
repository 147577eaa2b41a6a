#include "platform/sha256_feed.h"

#include "platform/sha256.h"

#include <QThreadPool>
#include <QtConcurrent>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace {

// A pool of its own: a hash never waits for a thread that its own reader occupies.
Q_GLOBAL_STATIC(QThreadPool, hashingPool)

} // namespace

struct Sha256Feed::Piece
{
    QByteArray buffer;
    qsizetype offset = 0;
    qsizetype length = 0;

    QByteArrayView bytes() const { return QByteArrayView(buffer).sliced(offset, length); }
};

struct Sha256Feed::Shared
{
    std::mutex mutex;
    // Signalled when a piece is queued, the feed ends, or the hash takes a piece or stops.
    std::condition_variable changed;
    std::deque<Piece> queued;
    std::vector<QByteArray> spares;
    bool ended = false;
    bool abandoned = false;
    // The hash stopped (done, given up or failed): nothing waits for room any more.
    bool stopped = false;
};

Sha256Feed::Sha256Feed() : _shared(std::make_shared<Shared>()) {}

Sha256Feed::~Sha256Feed()
{
    if (!_started || _finished)
        return;
    const std::lock_guard lock(_shared->mutex);
    _shared->ended = true;
    _shared->abandoned = true;
    _shared->queued.clear();
    _shared->changed.notify_all();
}

void Sha256Feed::add(QByteArray buffer, qsizetype offset, qsizetype length)
{
    Q_ASSERT(!_finished);
    if (length == 0)
        return;
    Piece piece{std::move(buffer), offset, length};
    if (!_started && !_first) {
        _first = std::make_unique<Piece>(std::move(piece));
        return;
    }
    if (!_started)
        start();
    std::unique_lock lock(_shared->mutex);
    _shared->changed.wait(lock, [this] {
        return _shared->stopped || _shared->queued.size() < std::size_t(kQueuedPieces);
    });
    if (_shared->stopped)
        return; // the hash failed; finish() says so
    _shared->queued.push_back(std::move(piece));
    _shared->changed.notify_all();
}

QByteArray Sha256Feed::spareBuffer()
{
    if (!_started)
        return {};
    const std::lock_guard lock(_shared->mutex);
    while (!_shared->spares.empty()) {
        QByteArray spare = std::move(_shared->spares.back());
        _shared->spares.pop_back();
        // Still held by the reader as its current piece: no spare yet.
        if (spare.isDetached())
            return spare;
    }
    return {};
}

void Sha256Feed::start()
{
    _started = true;
    {
        const std::lock_guard lock(_shared->mutex);
        _shared->queued.push_back(std::move(*_first));
    }
    _first.reset();
    std::shared_ptr<Shared> shared = _shared;
    // The future is taken by finish(); the task runs to its end whether or not it is taken.
    _hashing = QtConcurrent::run(hashingPool(), [shared] {
        const auto stop = [&shared] {
            const std::lock_guard lock(shared->mutex);
            shared->stopped = true;
            shared->queued.clear();
            shared->changed.notify_all();
        };
        try {
            Sha256 hash;
            for (;;) {
                Piece piece;
                {
                    std::unique_lock lock(shared->mutex);
                    shared->changed.wait(lock, [&shared] { return shared->ended || !shared->queued.empty(); });
                    if (shared->abandoned || shared->queued.empty())
                        break;
                    piece = std::move(shared->queued.front());
                    shared->queued.pop_front();
                    shared->changed.notify_all();
                }
                hash.addData(piece.bytes());
                const std::lock_guard lock(shared->mutex);
                if (shared->spares.size() < std::size_t(kQueuedPieces))
                    shared->spares.push_back(std::move(piece.buffer));
            }
            stop();
            return shared->abandoned ? QByteArray() : hash.result();
        } catch (...) {
            stop();
            throw;
        }
    });
}

QFuture<QByteArray> Sha256Feed::finish()
{
    Q_ASSERT(!_finished);
    _finished = true;
    if (!_started) {
        // Nothing or a single piece: hashed here and now.
        Sha256 hash;
        if (_first)
            hash.addData(_first->bytes());
        _first.reset();
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        return QtFuture::makeReadyValueFuture(hash.result());
#else
        return QtFuture::makeReadyFuture(hash.result());
#endif
    }
    {
        const std::lock_guard lock(_shared->mutex);
        _shared->ended = true;
        _shared->changed.notify_all();
    }
    return _hashing;
}
