#pragma once

#include "core/serial_worker.h"
#include "record/record_database.h"
#include "record/record_file.h"
#include "record/outbox.h"
#include "record/recorded_outcome.h"
#include "record/settings_audit_row.h"
#include "settings/pin_attempt_log.h"
#include "settings/settings_audit_log.h"

#include <QCoroTask>
#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QUuid>

#include <exception>
#include <memory>
#include <type_traits>


// The station's own record of every outcome and every acknowledged failure: a SQLite file
// that keeps them for years, beyond the scan log's 1000 entries, and the outbox from which
// they go to the plant's store. Every access is one job on the record's own worker thread,
// which alone holds the connection, in the order requested; callers await the results, so the UI
// thread never waits for the disk. The file is opened by the first job.
//
// Rows are only ever added: nothing here changes one, and only retention removes one, never
// while it still waits in the outbox. Every failure throws an "Exception" AppError that names
// the file and leaves every row committed before it as it was.
class LocalRecord : public QObject, public Outbox, public PinAttemptLog
{
    Q_OBJECT

public:
    explicit LocalRecord(QString filePath = defaultFilePath(), QObject *parent = nullptr);
    ~LocalRecord() override;
    LocalRecord(const LocalRecord &) = delete;
    LocalRecord &operator=(const LocalRecord &) = delete;

    // record.sqlite in the application's local data folder (RecordLocation).
    static QString defaultFilePath();
    const QString &filePath() const { return _filePath; }

    // Opens the file, creating it, checks every page of it, and brings its tables up to date;
    // any other call does the same when it comes first. A file that could not be opened is tried again by the next call.
    QCoro::Task<> open();

    // Whether rows appended from now on go into the outbox for the plant's store (the default).
    // A station whose plant has no store keeps its rows to itself: nothing would drain them.
    void setQueuesForPlant(bool queues) { _queuesForPlant = queues; }
    bool queuesForPlant() const { return _queuesForPlant; }

    // Complete once the row and its place in the outbox are committed together and on the disk.
    QCoro::Task<> append(RecordedOutcome outcome);
    QCoro::Task<> append(RecordedAcknowledgement acknowledgement);
    QCoro::Task<> append(RecordedSignIn signIn);

    // Adds the outcomes the record does not have, marked as added late at `addedUtc` with the
    // time between their verdict and then, each queued for the plant as an append would be; an
    // outcome it has (the same id, or an earlier row of the same label, verdict and
    // millisecond) is left out. Yields how many were added. One transaction: all or none.
    QCoro::Task<qint64> addLate(QList<RecordedOutcome> outcomes, QDateTime addedUtc);

    // The outcomes that match every field the query sets, newest first; a limit of zero or less
    // finds none. The label part is matched as typed (case counts), as a label is matched in a
    // report.
    QCoro::Task<QList<RecordedOutcome>> search(HistoryQuery query);

    // The newest outcome that held the station with no acknowledgement recorded after it: the
    // hold a restart must keep, whatever the settings file says now.
    QCoro::Task<std::optional<RecordedOutcome>> unacknowledgedHold();

    // The audit trail of the plant's settings (local_record_audit.cpp). Appends the rows in one
    // transaction, each with the digest of its key's new stored text (`digests`, in the same order).
    QCoro::Task<> appendAudit(QList<SettingsAuditRow> rows, QList<QByteArray> digests);
    // The newest row of each key.
    QCoro::Task<QHash<QString, SeenSetting>> lastSeenSettings();
    // The rows, newest first, at most `limit`.
    QCoro::Task<QList<SettingsAuditRow>> auditTrail(int limit);

    QCoro::Task<> recordAttempt(PinAttempt attempt) override;
    QCoro::Task<QList<PinAttempt>> attemptsSinceAccepted() override;

    // The sign-ins and sign-outs from `fromUtc` on (invalid: all), newest first, at most `limit`.
    QCoro::Task<QList<RecordedSignIn>> signIns(QDateTime fromUtc, int limit);

    // Removes the outcomes, acknowledgements and sign-ins recorded before the cutoff, except those still
    // in the outbox, in batches of retentionBatchRows with every other job requested meanwhile
    // run between two of them; yields how many went.
    QCoro::Task<qint64> removeOlderThan(QDateTime cutoffUtc);
    // A batch takes about 20 ms: the longest a verdict waits for its row meanwhile (bench_record).
    static constexpr int retentionBatchRows = 250;

    QCoro::Task<OutboxBatch> nextBatch(int limit) override;
    QCoro::Task<> markSent(QList<QUuid> ids) override;
    QCoro::Task<qint64> pendingCount() override;

    // Checks every page of the file (SQLite's quick check), as open() does; a damaged file is
    // set aside and a fresh one started.
    QCoro::Task<> check();

    // Blocks until every job requested so far has finished (tests, shutdown). Never call it from a job.
    void waitForIdle();

signals:
    // The file was found damaged and renamed to `damagedPath` (native separators); the record
    // goes on in a fresh file under its own name.
    void setAside(const QString &damagedPath);
    // After every append and markSent: how many rows are still to send.
    void pendingChanged(qint64 pending);

private:
    friend class TestLocalRecord;
    friend class TestStationRecord;

    // Runs job(RecordDatabase&), or job(RecordFile&) for a job that keeps the outbox's size, on
    // the worker; the future carries its result or its exception. A job that finds the file
    // damaged sets it aside, so that the next one starts a fresh record and nothing is ever
    // written to the damaged one.
    template <typename Job> auto _run(Job job)
    {
        return _worker.run([job = std::move(job)](RecordFile &file) mutable {
            try {
                if constexpr (std::is_invocable_v<Job &, RecordFile &>)
                    return job(file);
                else
                    return job(file.database());
            } catch (const RecordDamage &) {
                file.setAside();
                throw;
            }
        });
    }

    // Announces the outbox's size that a job yields, once it is done.
    QCoro::Task<> _announcePending(QFuture<qint64> job);

    QString _filePath;
    // Read on the UI thread when a row is appended; the job takes the value with it.
    bool _queuesForPlant = true;
    // The file and its connection, used only by the jobs; destroying the worker runs every job
    // still queued, then closes the connection there.
    SerialWorker<RecordFile> _worker;
};
