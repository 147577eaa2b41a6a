// The operator on every row of the record: outcomes, acknowledgements and the sign-ins
// themselves, in the station's SQLite file and in the plant's PostgreSQL store (a server of
// the test's own, tests/postgres_cluster.h), each taken from the schema a station has today
// over rows that are already there; those rows name nobody, and read and export as "(none)".

#include "await_helpers.h"
#include "outbox_samples.h"
#include "postgres_cluster.h"

#include "record/history_export.h"
#include "record/local_record.h"
#include "record/plant_schema.h"
#include "record/plant_store.h"
#include "record/record_database.h"
#include "record/record_rows.h"
#include "record/record_schema.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// Runs the task to its end through awaitValue and hands back the bare value. It returns a T, so
// QCOMPARE and QVERIFY cannot be used in it, as they leave the function with a plain return. A
// failed task therefore ends the whole test program with its error text. Use it only where failure
// is not what the test is about; waitForError gives the error back to be compared.
template <typename T> T valueOf(QCoro::Task<T> task)
{
    QString error;
    std::optional<T> value = awaitValue(std::move(task), error);
    if (!value)
        qFatal("%s", qPrintable(error));
    return *value;
}

// Each call makes a new id, so two calls with the same arguments are two different rows. A test
// that compares a row later has to keep the one it recorded.
RecordedSignIn sampleSignIn(const QString &station, const QString &operatorId, bool in)
{
    RecordedSignIn signIn;
    signIn.id = QUuid::createUuid();
    signIn.station = station;
    signIn.appVersion = QStringLiteral("1.1.0");
    // A sign-in lies 10 s after firstScan and a sign-out 20 s after it, so the pair has a fixed
    // order in time whichever is appended first.
    signIn.timeUtc = firstScan.addSecs(in ? 10 : 20);
    signIn.utcOffsetSeconds = 3600;
    signIn.operatorId = operatorId;
    signIn.event = in ? RecordedSignIn::signInEvent : RecordedSignIn::signOutEvent;
    signIn.how = in ? QStringLiteral("badge") : QStringLiteral("idle");
    return signIn;
}

// The schema a station had before operators were recorded: the step that adds them taken away.
constexpr int versionBeforeOperators = 5;

// The plant's schema as the stations had it before operators: the script up to its version 3.
QString plantScriptBeforeOperators()
{
    // The script comes from the Qt resources built into the program. Both failures, a resource
    // that does not open and a marker that is not found, give an empty string, which the caller
    // has to check before running it.
    QFile file(QStringLiteral(":/record/plant-store.sql"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QString script = QString::fromUtf8(file.readAll());
    // The cut drops everything from the marker on, the end of the script included, so a COMMIT is
    // put back. PostgreSQL rolls back a transaction still open when its session ends, and the
    // tables would be gone with it. The marker is matched as text: rewording that comment in the
    // script makes this function return nothing.
    const qsizetype cut = script.indexOf(QStringLiteral("-- Version 3"));
    return cut < 0 ? QString() : script.left(cut) + QStringLiteral("\nCOMMIT;\n");
}

} // namespace

// Qt Test runs each private slot as a test of its own. The two station tests work in a temporary
// directory of their own; the cluster is a member, started only by the plant's test.
class TestOperatorRecord : public QObject
{
    Q_OBJECT

    PostgresCluster _cluster;

private slots:
    // A record kept before operators: its next open takes the step, its rows stay as they were
    // and name nobody, and the rows made from then on name theirs.
    void stationRecordTakesTheOperatorOverItsRows()
    {
        // Declared before the database and the record, so it is destroyed after them and the
        // directory is removed only once they are gone.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("record.sqlite"));
        RecordedOutcome before = sampleOutcome(QStringLiteral("L7"), 1);
        RecordedAcknowledgement acknowledgedBefore = sampleAcknowledgement(QStringLiteral("L7"), 1);
        {
            // The block ends this database object before LocalRecord opens the same path, so the
            // record meets a file left at the old version with its rows in place.
            RecordDatabase database(path);
            // Given a version, migrate stops there. The inserts below must come before any later
            // step, or the step would not be tested over existing rows.
            RecordSchema::migrate(database, versionBeforeOperators);
            QCOMPARE(RecordSchema::version(database), versionBeforeOperators);
            // The rows as that version wrote them: without the operator's column.
            const QString outcomeColumns = QString(RecordRows::outcomeColumns).remove(QStringLiteral(", operator_id"));
            // Values are bound by position, so their order must be that of outcomeColumns, and the
            // 19 marks must equal the columns left once operator_id is taken out. A negative
            // reportSize goes in as NULL.
            database.exec(QStringLiteral("INSERT INTO outcomes (%1) VALUES (%2)")
                              .arg(outcomeColumns, QStringList(19, QStringLiteral("?")).join(u',')),
                          {RecordRows::idText(before.id), before.station, before.appVersion, before.label,
                           before.serialNumber, before.orderNumber, before.passed ? 1 : 0, before.statusText,
                           before.foundText, RecordRows::timeValue(before.timeUtc), before.utcOffsetSeconds,
                           before.reportPath, before.reportSize >= 0 ? QVariant(before.reportSize) : QVariant(),
                           RecordRows::timeValue(before.reportModifiedUtc), before.reportSha256, QVariant(),
                           QVariant(), 0, QStringLiteral("wedge")});
            const QString acknowledgementColumns =
                QString(RecordRows::acknowledgementColumns).remove(QStringLiteral(", operator_id"));
            // The same by position here: ten columns without the operator, ten marks, ten values.
            database.exec(QStringLiteral("INSERT INTO acknowledgements (%1) VALUES (%2)")
                              .arg(acknowledgementColumns, QStringList(10, QStringLiteral("?")).join(u',')),
                          {RecordRows::idText(acknowledgedBefore.id), acknowledgedBefore.station,
                           acknowledgedBefore.appVersion, RecordRows::timeValue(acknowledgedBefore.timeUtc),
                           acknowledgedBefore.utcOffsetSeconds, acknowledgedBefore.failedLabel,
                           RecordRows::timeValue(acknowledgedBefore.failedAtUtc), acknowledgedBefore.reason,
                           acknowledgedBefore.by, acknowledgedBefore.waitingScans});
            // Only the acknowledgement is queued for the plant. The old outcome gets no outbox
            // row, which is why the batch further down holds the old acknowledgement but not the
            // old outcome.
            database.exec(QStringLiteral("INSERT INTO outbox (id) VALUES (?)"), {RecordRows::idText(acknowledgedBefore.id)});
        }

        LocalRecord record(path);
        RecordedOutcome signedIn = sampleOutcome(QStringLiteral("L7"), 2);
        signedIn.operatorId = QStringLiteral("0815");
        RecordedOutcome nobody = sampleOutcome(QStringLiteral("L7"), 3);
        RecordedAcknowledgement acknowledged = sampleAcknowledgement(QStringLiteral("L7"), 2);
        acknowledged.operatorId = QStringLiteral("0815");
        const RecordedSignIn in = sampleSignIn(QStringLiteral("L7"), QStringLiteral("0815"), true);
        const RecordedSignIn out = sampleSignIn(QStringLiteral("L7"), QStringLiteral("0815"), false);
        QCOMPARE(waitForError(record.append(signedIn)), QString());
        QCOMPARE(waitForError(record.append(nobody)), QString());
        QCOMPARE(waitForError(record.append(acknowledged)), QString());
        QCOMPARE(waitForError(record.append(in)), QString());
        QCOMPARE(waitForError(record.append(out)), QString());

        // A query with nothing set filters nothing, so the old row comes back beside the two new
        // ones.
        const QList<RecordedOutcome> all = valueOf(record.search(HistoryQuery{}));
        QCOMPARE(all.size(), 3);
        // Newest first.
        QCOMPARE(all.at(0), nobody);
        QCOMPARE(all.at(1), signedIn);
        QCOMPARE(all.at(2).id, before.id);
        // A null and an empty QString compare equal, so this holds for either form of "nobody".
        QCOMPARE(all.at(2).operatorId, QString());
        QCOMPARE(all.at(2).label, before.label);

        // History finds an operator's outcomes and no other.
        HistoryQuery byOperator;
        byOperator.operatorId = QStringLiteral("0815");
        const QList<RecordedOutcome> found = valueOf(record.search(byOperator));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().id, signedIn.id);
        // "081" is the beginning of "0815": a search that matched prefixes or parts would find the
        // row here.
        byOperator.operatorId = QStringLiteral("081");
        QVERIFY(valueOf(record.search(byOperator)).isEmpty());

        // The export's last column: the operator, or "(none)".
        const QStringList lines = HistoryExport::asCsv(all).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(lines.first().endsWith(QLatin1String(",report_sha256,origin,operator")));
        QVERIFY(lines.at(1).endsWith(QLatin1String(",(none)")));
        QVERIFY(lines.at(2).endsWith(QLatin1String(",0815")));
        QVERIFY(lines.at(3).endsWith(QLatin1String(",(none)")));

        // Every kind of row goes to the plant, the one from before too, oldest first.
        const OutboxBatch batch = valueOf(record.nextBatch(100));
        // Six rows are queued, well under the limit of 100, so one batch holds them all.
        QCOMPARE(batch.outcomes, (QList<RecordedOutcome>{signedIn, nobody}));
        QCOMPARE(batch.acknowledgements.size(), 2);
        QCOMPARE(batch.acknowledgements.at(0).id, acknowledgedBefore.id);
        QCOMPARE(batch.acknowledgements.at(0).operatorId, QString());
        QCOMPARE(batch.acknowledgements.at(1), acknowledged);
        QCOMPARE(batch.signIns, (QList<RecordedSignIn>{in, out}));
        // The list of sign-ins is newest first, the sign-out at 20 s before the sign-in at 10 s,
        // the reverse of the batch.
        QCOMPARE(valueOf(record.signIns(QDateTime(), 10)), (QList<RecordedSignIn>{out, in}));
        record.waitForIdle();
    }

    // A sign-in is never changed once recorded, as no other row is.
    void aRecordedSignInNeverChanges()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("record.sqlite"));
        {
            LocalRecord record(path);
            // The UPDATE below needs a row to meet; on an empty table it would change nothing and
            // prove nothing.
            QCOMPARE(waitForError(record.append(sampleSignIn(QStringLiteral("L7"), QStringLiteral("0815"), true))),
                     QString());
            record.waitForIdle();
        }
        RecordDatabase database(path);
        QString error;
        try {
            // This goes straight to the file and past LocalRecord, so the refusal cannot come from
            // there. If nothing is thrown, error stays empty and the check below fails.
            database.exec(QStringLiteral("UPDATE sign_ins SET operator_id = '4711'"));
        } catch (...) {
            error = errorText(std::current_exception());
        }
        QVERIFY2(error.contains(QLatin1String("never changed")), qPrintable(error));
    }

    // The plant's store as the stations made it before operators, with rows in it: the next
    // station brings it to the new version, and the old rows name nobody.
    void plantStoreTakesTheOperatorOverItsRows()
    {
        // A machine without a usable PostgreSQL skips this test; a server that is there but does
        // not start fails it.
        if (!_cluster.unavailableReason().isEmpty())
            QSKIP(qPrintable(_cluster.unavailableReason()));
        QVERIFY2(_cluster.start(), qPrintable(_cluster.error()));
        const QString database = QStringLiteral("operators_test");
        QCOMPARE(_cluster.createDatabase(database), QString());
        QTemporaryDir dir;
        const QString script = dir.filePath(QStringLiteral("plant-store-1.sql"));
        {
            // The block closes the file, which writes out what is buffered, before runScript reads
            // it by its path.
            QFile file(script);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QString text = plantScriptBeforeOperators();
            QVERIFY(!text.isEmpty());
            file.write(text.toUtf8());
        }
        QCOMPARE(_cluster.runScript(script, database), QString());
        QCOMPARE(_cluster.scalar(QStringLiteral("SELECT max(version) FROM ostrevan_schema_version"), database).toInt(), 2);
        const RecordedOutcome before = sampleOutcome(QStringLiteral("L7"), 1);
        // The time is written out here, not taken from the sample. It has to be earlier than the
        // times of the outcomes sent later, because the search at the end expects this row last.
        QCOMPARE(_cluster.execute(QStringLiteral("INSERT INTO outcomes (id, station, app_version, label, serial_number,"
                                                 " order_number, passed, status_text, found_text, time_utc,"
                                                 " utc_offset_seconds, report_path) VALUES ('%1', 'L7', '1.0.0',"
                                                 " '%2', '%3', '%4', true, 'ok', '', '2025-03-14T06:00:00Z', 3600, '')")
                                      .arg(RecordRows::idText(before.id), before.label, before.serialNumber,
                                           before.orderNumber),
                                  database),
                 QString());
        QCOMPARE(_cluster.execute(QStringLiteral("INSERT INTO acknowledgements (id, station, app_version, time_utc,"
                                                 " utc_offset_seconds, failed_label, reason, acknowledged_by,"
                                                 " waiting_scans) VALUES (gen_random_uuid(), 'L7', '1.0.0',"
                                                 " '2025-03-14T06:01:00Z', 3600, 'x', 'relabelled', 'code', 0)"),
                                  database),
                 QString());

        PlantStore store(_cluster.connectOptions(database));
        QCOMPARE(waitForError(store.ensureSchema()), QString());
        // Compared with the bundled version and not a fixed number, so the test still holds when
        // the schema gets further versions.
        QCOMPARE(_cluster.scalar(QStringLiteral("SELECT max(version) FROM ostrevan_schema_version"), database).toInt(),
                 PlantSchema::bundled().version);
        OutboxBatch batch;
        RecordedOutcome signedIn = sampleOutcome(QStringLiteral("L7"), 2);
        signedIn.operatorId = QStringLiteral("0815");
        batch.outcomes = {signedIn, sampleOutcome(QStringLiteral("L7"), 3)};
        RecordedAcknowledgement acknowledged = sampleAcknowledgement(QStringLiteral("L7"), 2);
        acknowledged.operatorId = QStringLiteral("0815");
        batch.acknowledgements = {acknowledged};
        batch.signIns = {sampleSignIn(QStringLiteral("L7"), QStringLiteral("0815"), true),
                         sampleSignIn(QStringLiteral("L7"), QStringLiteral("0815"), false)};
        QCOMPARE(waitForError(store.send(batch)), QString());
        // Sent again (a commit whose answer was lost): each row once.
        QCOMPARE(waitForError(store.send(batch)), QString());

        // Both sends carried the same ids. Had the second one added rows, this would count 4 and
        // not 2.
        QCOMPARE(_cluster.scalar(QStringLiteral("SELECT count(*) FROM sign_ins WHERE operator_id = '0815'"), database)
                     .toInt(),
                 2);
        // string_agg leaves out nulls, so without coalesce the old row would vanish from the
        // result and only "0815" would remain.
        QCOMPARE(_cluster.scalar(QStringLiteral("SELECT string_agg(coalesce(operator_id, '(null)'), ',' ORDER BY"
                                                " time_utc) FROM acknowledgements"),
                                 database)
                     .toString(),
                 QStringLiteral("(null),0815"));
        QString error;
        HistoryQuery byOperator;
        byOperator.operatorId = QStringLiteral("0815");
        const auto found = awaitValue(store.search(byOperator), error);
        // Checked before found is dereferenced: on an error QCOMPARE leaves the test here.
        QCOMPARE(error, QString());
        QCOMPARE(found->size(), 1);
        QCOMPARE(found->first().id, signedIn.id);
        QCOMPARE(found->first().operatorId, QStringLiteral("0815"));
        HistoryQuery all;
        const auto everything = awaitValue(store.search(all), error);
        // One old outcome and two sent ones; the repeated send added none.
        QCOMPARE(everything->size(), 3);
        QCOMPARE(everything->last().id, before.id);
        QCOMPARE(everything->last().operatorId, QString());
        // trimmed takes off the line end, so that endsWith sees the last column of the only row.
        QVERIFY(HistoryExport::asCsv({everything->last()}).trimmed().endsWith(QLatin1String(",(none)")));
    }
};

// Makes a main with a QCoreApplication, which gives the awaited tasks an event loop without
// needing a display. The .moc include after it is needed because the Q_OBJECT class is defined in
// this .cpp.
QTEST_GUILESS_MAIN(TestOperatorRecord)
#include "tst_operator_record.moc"
