#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

class Outbox;
class PlantStore;
class RetryTimer;

// Drains the station's outbox into the plant store in the background, batch by batch:
// the oldest rows, sent in one transaction, then marked sent; again until the outbox is empty.
// A row leaves the outbox only once the store has committed it, so an error (the network or
// the server down, a login refused) never loses one: the sender says what went wrong and tries
// again after a wait that doubles from one second to a minute. A row the store already has
// (the answer to a commit was lost) is kept there once.
//
// Wake it with start() when the application starts (rows the last run left) and rowAdded()
// for each row added. The outbox and the store outlive the sender.
class OutboxSender : public QObject
{
    Q_OBJECT
    // Rows in the outbox not yet in the plant store.
    Q_PROPERTY(qint64 pending READ pending NOTIFY pendingChanged)
    // What went wrong with the last attempt; empty once a drain succeeds.
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)

public:
    static constexpr int defaultBatchSize = 500;
    static constexpr int firstRetryMs = 1000;
    static constexpr int longestRetryMs = 60000;

    // `retryTimer` becomes the sender's; without one it waits on a QTimer.
    OutboxSender(Outbox &outbox, PlantStore &store, RetryTimer *retryTimer = nullptr, QObject *parent = nullptr);

    qint64 pending() const { return _pending; }
    const QString &lastError() const { return _lastError; }
    int batchSize() const { return _batchSize; }
    void setBatchSize(int rows) { _batchSize = rows; }
    // The wait after the next error.
    int retryDelay() const { return _retryDelay; }

public slots:
    void start();
    // A row was added (or the outbox's count changed): sent at once, unless the sender is
    // waiting to retry after an error.
    void rowAdded();

signals:
    void pendingChanged();
    void lastErrorChanged();
    // The outbox was found empty: everything it held is in the plant store.
    void drained();

private:
    void _wake();
    QCoro::Task<> _drain();
    QCoro::Task<> _readPending();
    QCoro::Task<> _refreshPending();
    void _failed(const QString &error);
    void _setPending(qint64 rows);
    void _setLastError(const QString &error);

    Outbox &_outbox;
    PlantStore &_store;
    RetryTimer *_retryTimer;
    int _batchSize = defaultBatchSize;
    int _retryDelay = firstRetryMs;
    qint64 _pending = 0;
    quint64 _pendingAsked = 0;
    QString _lastError;
    bool _schemaReady = false;
    bool _draining = false;
    // Woken while draining: look once more when the outbox seems empty.
    bool _again = false;
};
