// Every processed scan and every acknowledged failure goes into the station's record, with
// the facts of the report it was checked against; the record keeps what the log keeps, and a
// record that cannot keep an outcome says so without taking the verdict back.

#include "scanner_station.h"
#include "postgres_cluster.h"
#include "system_errors.h"
#include "core/verified_file.h"
#include "gate/fail_latch.h"
#include "platform/sha256.h"
#include "record/record_settings.h"
#include "record/station_record.h"

#include <QSignalSpy>

namespace {

const QString kFailing = "OV231699-C;9030-330-023;25/03;000777;450032383;100024860"; // no report

struct RecordedStation : Station
{
    FailLatch latch{outcomes, store};
    StationRecord record;
    QByteArray reportBytes = report("000505", "450032383", kLabel).toUtf8();

    explicit RecordedStation(const QString &recordPath = QString(), const QString &plantStore = QString())
        : record(store, outcomes, &latch, recordPath.isEmpty() ? dir.filePath("record.sqlite") : recordPath, "9.8.7")
    {
        QCoro::waitFor(store.setValue(RecordSettings::stationNameKey, "LINE-7"));
        if (!plantStore.isEmpty())
            QCoro::waitFor(store.setValue(PlantStore::plantStoreKey, plantStore));
        QCoro::waitFor(record.start());
        screen->setFailLatch(&latch);
        writeFile(reports + "/" + kReportName, reportBytes);
        chooseFolder();
    }
    QList<RecordedOutcome> recorded()
    {
        HistoryQuery everything;
        return QCoro::waitFor(record.record().search(everything));
    }
};

} // namespace

class TestStationRecord : public QObject
{
    Q_OBJECT

private slots:
    void eachOutcomeIsRecordedWithItsReport_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<bool>("hasReport");
        QTest::addColumn<QString>("serial");
        QTest::newRow("pass") << kLabel << true << true << "000505";
        QTest::newRow("no report") << kFailing << false << false << "000777";
        QTest::newRow("label without its fields") << "OV1;9030" << false << false << "";
    }
    void eachOutcomeIsRecordedWithItsReport()
    {
        QFETCH(QString, label);
        QFETCH(bool, passed);
        QFETCH(bool, hasReport);
        QFETCH(QString, serial);
        RecordedStation station;
        station.process(label);

        const QList<RecordedOutcome> rows = station.recorded();
        QCOMPARE(rows.size(), 1);
        const RecordedOutcome &row = rows.first();
        const LogEntry logged = station.logs().first();
        QVERIFY(!row.id.isNull());
        QCOMPARE(row.station, "LINE-7");
        QCOMPARE(row.appVersion, "9.8.7");
        QCOMPARE(row.label, label);
        QCOMPARE(row.serialNumber, serial);
        QCOMPARE(row.orderNumber, serial.isEmpty() ? QString() : QString("450032383"));
        QCOMPARE(row.passed, passed);
        QCOMPARE(row.statusText, station.screen->statusMessage());
        QCOMPARE(row.foundText, logged.foundText());
        // The same moment as the log's, in UTC with the offset it had.
        const QDateTime local = logged.timestamp().toDateTime();
        QCOMPARE(row.timeUtc, local.toUTC());
        QCOMPARE(row.utcOffsetSeconds, local.offsetFromUtc());
        if (hasReport) {
            QCOMPARE(row.reportPath, station.reports + "/" + kReportName);
            QCOMPARE(row.reportSize, station.reportBytes.size());
            QCOMPARE(row.reportSha256, Sha256::hash(station.reportBytes));
            QCOMPARE(row.reportModifiedUtc,
                     QFileInfo(row.reportPath).fileTime(QFileDevice::FileModificationTime).toUTC());
        } else {
            QVERIFY(row.reportPath.isEmpty());
            QVERIFY(row.reportSha256.isEmpty());
        }
        QVERIFY(station.record.problem().isEmpty());
        // No plant store is named: nothing waits to be sent, nothing holds off retention.
        QCOMPARE(QCoro::waitFor(station.record.record().pendingCount()), 0);
        QCOMPARE(station.record.unsent(), 0);
    }

    // With the plant's store named, every outcome also arrives there, once; while the server
    // is down they wait, counted, with the reason, and go when it is back.
    void outcomesGoToThePlantsStore()
    {
        PostgresCluster cluster;
        if (!cluster.unavailableReason().isEmpty())
            QSKIP(qPrintable(cluster.unavailableReason()));
        QVERIFY2(cluster.start(), qPrintable(cluster.error()));
        const QString database = "station_record";
        QVERIFY2(cluster.createDatabase(database).isEmpty(), qPrintable(cluster.error()));
        auto plantRows = [&] { return cluster.scalar("SELECT count(DISTINCT id) FROM outcomes", database).toInt(); };

        RecordedStation station(QString(), cluster.connectOptions(database));
        QVERIFY(station.record.plantStore());
        station.process(kLabel);
        station.process(kFailing);
        QTRY_COMPARE(station.record.unsent(), 0);
        QTRY_COMPARE(plantRows(), 2);

        QVERIFY(cluster.stop());
        station.process(kLabel);
        QTRY_VERIFY(!station.record.sendError().isEmpty());
        QCOMPARE(station.record.unsent(), 1);
        QVERIFY(cluster.start());
        // The sender tries again after a wait that doubles from a second.
        QTRY_COMPARE_WITH_TIMEOUT(station.record.unsent(), 0, 30000);
        QTRY_COMPARE(plantRows(), 3);
        QCOMPARE(cluster.scalar("SELECT count(*) FROM outcomes", database).toInt(), 3);
        QTRY_COMPARE(station.record.sendError(), QString());
    }

    // A password in the settings is refused before anything reaches a server; the station
    // records on, locally, and says why nothing goes to the plant.
    void aPasswordInTheSettingsIsRefused()
    {
        RecordedStation station(QString(), "host=db.plant dbname=quality user=station07 password=secret");
        QVERIFY(!station.record.plantStore());
        QVERIFY2(station.record.problem().contains("password"), qPrintable(station.record.problem()));
        station.process(kLabel);
        QCOMPARE(station.recorded().size(), 1);
    }

    // A pass the log could not store stands as failed, and so it is recorded.
    void theRecordKeepsWhatTheLogKeeps()
    {
        RecordedStation station;
        VerifiedFile::injectFault(VerifiedFile::Fault{VerifiedFile::Step::Write, diskFullError, 100, false});
        station.process(kLabel);
        const QList<RecordedOutcome> rows = station.recorded();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().passed, false);
        QCOMPARE(station.logs().first().success(), false);
    }

    // A record that cannot keep the outcome: the verdict stands (the log has it), the card is
    // no longer marked as saving, and the station says what went wrong until a scan is kept.
    void aRecordThatCannotKeepTheOutcomeSaysSo()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("record.sqlite");
        writeFile(path, QByteArray(8192, 'x')); // no database
        RecordedStation station(path);
        QVERIFY(!station.record.problem().isEmpty());
        QSignalSpy processed(&station.outcomes, &ScanOutcomes::scanProcessed);
        station.process(kLabel);

        QCOMPARE(processed.count(), 1);
        const auto outcome = processed.first().first().value<ScanOutcome>();
        QVERIFY(outcome.passed);
        QVERIFY(outcome.storeError.isEmpty());
        QVERIFY2(outcome.recordError.contains(QDir::toNativeSeparators(path)), qPrintable(outcome.recordError));
        QCOMPARE(station.screen->verdict(), ScannerScreenState::Verdict::Success);
        QVERIFY(!station.screen->savingEntry());
        QCOMPARE(station.record.problem(), outcome.recordError);
        QCOMPARE(station.logs().first().success(), true);
        // Nothing of the damaged file was changed.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray(8192, 'x'));
    }

    void anAcknowledgementIsRecorded()
    {
        RecordedStation station;
        // Read back through the outbox, as the plant's store would receive it.
        station.record.record().setQueuesForPlant(true);
        QCoro::waitFor(station.store.setValue(FailLatch::enabledKey, "true"));
        QCoro::waitFor(station.latch.load());
        station.process(kFailing);
        station.process(kLabel);
        QVERIFY(station.latch.holding());
        station.screen->acknowledge("set aside");
        QTRY_VERIFY(!station.latch.holding());
        QTRY_COMPARE(QCoro::waitFor(station.record.record().nextBatch(10)).acknowledgements.size(), 1);
        const RecordedAcknowledgement row = QCoro::waitFor(station.record.record().nextBatch(10)).acknowledgements.first();
        QCOMPARE(row.failedLabel, kFailing);
        QCOMPARE(row.reason, "set aside");
        QCOMPARE(row.by, "button");
        QCOMPARE(row.waitingScans, 1);
        QCOMPARE(row.station, "LINE-7");
        QVERIFY(row.failedAtUtc.isValid() && row.timeUtc >= row.failedAtUtc);
        // The failed unit and the kept scan, checked after the hold: two outcomes.
        QTRY_COMPARE(station.recorded().size(), 2);
    }
};

QTEST_MAIN(TestStationRecord)
#include "tst_station_record.moc"
