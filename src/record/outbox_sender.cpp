/*
 * Moves rows from the outbox to the plant store with one drain running at a time. start(),
 * rowAdded() and the retry timer all lead to _wake(), which begins a drain or, if one is running,
 * asks it through _again to look once more. A drain that succeeds resets the wait and emits
 * drained(); one that fails goes to _failed(), which arms the timer for the next try. The sender
 * may be destroyed while a coroutine is suspended, so its members are touched after an await only
 * once a QPointer has shown it is still there.
 */
#include "record/outbox_sender.h"

#include "core/app_error.h"
#include "core/assign_changed.h"
#include "core/detach.h"
#include "record/outbox.h"
#include "record/plant_logging.h"
#include "record/plant_store.h"
#include "record/record_logging.h"
#include "record/retry_timer.h"

#include <QPointer>

#include <algorithm>

OutboxSender::OutboxSender(Outbox &outbox, PlantStore &store, RetryTimer *retryTimer, QObject *parent)
    : QObject(parent)
    , _outbox(outbox)
    , _store(store)
    , _retryTimer(retryTimer ? retryTimer : new SystemRetryTimer(this))
{
    // A timer handed in is taken over here, so it is deleted with the sender.
    _retryTimer->setParent(this);
    connect(_retryTimer, &RetryTimer::timeout, this, &OutboxSender::_wake);
}

void OutboxSender::start()
{
    _wake();
}

// While waiting to retry, only the count is refreshed. During a drain the count is refreshed and
// _again is set as well. When idle, the new drain reads the count itself.
void OutboxSender::rowAdded()
{
    // While the store is failing, every scan trying again would only add load to it.
    if (_retryTimer->isActive() || _draining)
        detach(_refreshPending(), lcRecord);
    if (!_retryTimer->isActive())
        _wake();
}

QCoro::Task<> OutboxSender::_refreshPending()
{
    try {
        co_await _readPending();
    } catch (...) {
        // The outbox's own failures are the drain's to report.
    }
}

QCoro::Task<> OutboxSender::_readPending()
{
    QPointer<OutboxSender> self(this);
    // Counts come back in the order asked; one overtaken by a later one is stale.
    const quint64 asked = ++_pendingAsked;
    const qint64 rows = co_await _outbox.pendingCount();
    if (self && asked == _pendingAsked)
        _setPending(rows);
}

void OutboxSender::_wake()
{
    if (_draining) {
        _again = true;
        return;
    }
    // A start() during the wait drains at once; stopping the timer keeps its timeout from waking
    // the sender again for nothing.
    _retryTimer->stop();
    detach(_drain(), lcRecord);
}

QCoro::Task<> OutboxSender::_drain()
{
    QPointer<OutboxSender> self(this);
    _draining = true;
    QString error;
    do {
        // Cleared before the pass, so that a wake arriving during it leads to another one.
        _again = false;
        try {
            co_await _readPending();
            if (!self)
                co_return;
            // Asked until it succeeds once: an error leaves the flag false, and the next drain
            // tries again.
            if (!_schemaReady) {
                co_await _store.ensureSchema();
                if (!self)
                    co_return;
                _schemaReady = true;
            }
            for (;;) {
                OutboxBatch batch = co_await _outbox.nextBatch(_batchSize);
                if (!self)
                    co_return;
                if (batch.isEmpty())
                    break;
                // The ids are collected first because the batch is moved into send().
                QList<QUuid> ids;
                ids.reserve(batch.outcomes.size() + batch.acknowledgements.size() + batch.signIns.size());
                for (const RecordedOutcome &outcome : std::as_const(batch.outcomes))
                    ids.append(outcome.id);
                for (const RecordedAcknowledgement &acknowledgement : std::as_const(batch.acknowledgements))
                    ids.append(acknowledgement.id);
                for (const RecordedSignIn &signIn : std::as_const(batch.signIns))
                    ids.append(signIn.id);
                // Each task is made before it is awaited: g++ 12 destroys an argument made
                // inside a co_await expression twice.
                QCoro::Task<> sending = _store.send(std::move(batch));
                co_await sending;
                if (!self)
                    co_return;
                // Marking must follow the send. If it fails, the same rows are sent again, which
                // relies on the store keeping each id once.
                QCoro::Task<> marking = _outbox.markSent(std::move(ids));
                co_await marking;
                if (!self)
                    co_return;
                co_await _readPending();
                if (!self)
                    co_return;
            }
        } catch (...) {
            // An error ends the loop even when _again is set; the remaining rows wait for the
            // timer.
            error = errorText(std::current_exception());
        }
    } while (self && error.isEmpty() && _again);
    if (!self)
        co_return;
    // Cleared before any signal goes out, so that a slot adding a row can start a new drain.
    _draining = false;
    if (!error.isEmpty()) {
        _failed(error);
        co_return;
    }
    _retryDelay = firstRetryMs;
    _setLastError(QString());
    emit drained();
}

void OutboxSender::_failed(const QString &error)
{
    qCWarning(lcPlantStore).noquote() << QStringLiteral("Übertragung an den Werksspeicher fehlgeschlagen, "
                                                        "neuer Versuch in %1 s: %2")
                                             .arg(_retryDelay / 1000.0)
                                             .arg(error);
    _setLastError(error);
    _retryTimer->start(_retryDelay);
    // The waits run 1000, 2000, 4000 and so on to 32000 ms, then stay at 60000, since 64000 is
    // over the limit.
    _retryDelay = std::min(_retryDelay * 2, longestRetryMs);
}

void OutboxSender::_setPending(qint64 rows)
{
    if (assignChanged(_pending, rows))
        emit pendingChanged();
}

void OutboxSender::_setLastError(const QString &error)
{
    if (assignChanged(_lastError, error))
        emit lastErrorChanged();
}
