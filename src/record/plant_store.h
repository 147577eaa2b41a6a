#pragma once

#include "core/serial_worker.h"
#include "record/recorded_outcome.h"

#include <QCoroTask>
#include <QFuture>
#include <QList>
#include <QString>

#include <chrono>
#include <memory>
#include <type_traits>

class PlantConnection;
class SettingsStore;

// The plant-wide store: every station's outcomes and acknowledgements in the plant's
// PostgreSQL, so that a quality engineer at any station finds a unit scanned at another.
// Rows reach it from each station's outbox (OutboxSender); nothing is lost while the network
// or the server is down, because a row leaves the outbox only once the store has it, and a
// row sent twice is kept once.
//
// One connection on one worker thread of its own, its jobs one after another in the order
// issued; callers on the UI thread await them. A failed job drops the connection, and the
// next one connects anew, so a restarted server or a mended network needs nothing else.
// Jobs still queued when the store is destroyed run before it is gone.
class PlantStore
{
public:
    // libpq's connection options, without a password (see PlantConnection), for example
    // "service=ostrevan" or "host=db.plant dbname=quality user=station07 sslmode=verify-full".
    // Unset or empty: the station keeps its record to itself.
    static inline const QString plantStoreKey = QStringLiteral("plant_store");
    // Rows per INSERT: one statement's text stays moderate (about half a megabyte of ordinary
    // rows), however large the batch.
    static constexpr int rowsPerStatement = 1000;

    // The longest a job (a send, a search, the schema's check) may wait for the server before
    // it fails and its connection is given up: a stopped server is seen in seconds.
    static constexpr std::chrono::milliseconds defaultJobLimit{std::chrono::seconds(15)};

    explicit PlantStore(QString connectOptions, std::chrono::milliseconds jobLimit = defaultJobLimit);
    // Runs what is queued (each job within its limit); after cancel(), waits a moment at most
    // for the worker and otherwise leaves it behind (SerialWorkers::anyAbandoned()).
    ~PlantStore();
    PlantStore(const PlantStore &) = delete;
    PlantStore &operator=(const PlantStore &) = delete;

    // The store the settings name; nullptr when they name none. Throws AppError when the
    // setting holds a password or is not a text of options.
    static QCoro::Task<std::unique_ptr<PlantStore>> fromSettings(SettingsStore &settings);

    // Creates the tables, or brings them to this version, when the login may; with the
    // tables already at this version it needs no right but to read the version. Two
    // stations doing it at once take turns.
    QCoro::Task<> ensureSchema();
    // Every row of the batch, in one transaction, each kept once whatever was sent before.
    // Completes once committed.
    QCoro::Task<> send(OutboxBatch batch);
    // Outcomes of every station, newest first.
    QCoro::Task<QList<RecordedOutcome>> search(HistoryQuery query);

    // For the station's close: the running statement's link is cut at once, and every job
    // still to come fails without touching the network. Rows unsent stay in the outbox.
    void cancel();

private:
    struct Shared;
    // Runs job(PlantConnection&) on the worker; the future carries its result or its error.
    template <typename Job> auto run(Job job) -> QFuture<std::invoke_result_t<Job, PlantConnection &>>;
    // One thread for the store's life with what its jobs use (a Qt SQL connection belongs to
    // the thread that opened it). Left running, with what it holds, when its job is caught in
    // the network at the close.
    SerialWorker<Shared> _worker;
};
