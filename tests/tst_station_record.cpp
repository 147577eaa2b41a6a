// Every processed scan and every acknowledged failure goes into the station's record, with
// the facts of the report it was checked against; the record keeps what the log keeps, and a
// record that cannot keep an outcome says so without taking the verdict back.

#include "scanner_station.h"
#include "child_process.h"
#include "postgres_cluster.h"
#include "system_errors.h"
#include "core/verified_file.h"
#include "gate/fail_latch.h"
#include "platform/sha256.h"
#include "record/record_settings.h"
#include "record/station_record.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>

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
            QCOMPARE(row.reportPath, QDir::toNativeSeparators(station.reports + "/" + kReportName));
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

    // However the folder is spelled in settings.ini (the folder dialog's '/', the '\\' of a
    // hand edit on Windows, a separator at its end), the record holds the report's path in the
    // platform's one form, as the operator sees it.
    void reportPathIsRecordedInThePlatformsForm_data()
    {
        QTest::addColumn<QString>("spelling");
        QTest::newRow("as the dialog gives it") << "dialog";
        QTest::newRow("in the platform's form") << "native";
        QTest::newRow("with a separator at its end") << "trailing";
    }
    void reportPathIsRecordedInThePlatformsForm()
    {
        QFETCH(QString, spelling);
        RecordedStation station;
        const QString folder = spelling == "native"     ? QDir::toNativeSeparators(station.reports)
                               : spelling == "trailing" ? QDir::toNativeSeparators(station.reports + "/")
                                                        : station.reports;
        QCoro::waitFor(station.store.setValue(SettingsStore::csvDirectoryKey, folder));
        ScannerScreenState restarted(station.store, station.outcomes);
        QTRY_COMPARE(restarted.selectedDirectory(), folder);
        restarted.controller()->setText(kLabel);
        QCoro::waitFor(TestAccess::processInput(restarted));

        const QList<RecordedOutcome> rows = station.recorded();
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows.first().passed);
        QCOMPARE(rows.first().reportPath, QDir::toNativeSeparators(station.reports + "/" + kReportName));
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

    // The station killed at random moments, again and again, on one record: every outcome whose
    // verdict was shown as stored is in the record, and the file stays sound.
    void everyShownVerdictOutlivesAKill()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("reports"));
        QRandomGenerator random(20261216);
        QStringList shown;
        Children children;
        for (int round = 0; round < 30; ++round) {
            QProcess &child = children.start({"scan-until-killed", dir.path(), QString::number(round)});
            QVERIFY(child.waitForStarted());
            QCOMPARE(nextLine(child), QByteArray("scanning"));
            // A moment somewhere within the next few scans: in a commit, between two, anywhere.
            QTest::qWait(random.bounded(10, 250));
            child.kill();
            QVERIFY(child.waitForFinished(30000));
            // A child on Windows ends its lines with "\r\n".
            const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
            for (const QByteArray &line : lines)
                if (line.startsWith("shown "))
                    shown.append(QString::fromUtf8(line.mid(6)).chopped(line.endsWith('\r') ? 1 : 0));
        }
        QVERIFY2(shown.size() >= 30, qPrintable(QString::number(shown.size())));
        qInfo("%lld verdicts shown across 30 kills", static_cast<long long>(shown.size()));

        QSet<QString> recorded;
        {
            LocalRecord record(dir.filePath("record.sqlite"));
            HistoryQuery everything;
            everything.limit = 1000000;
            for (const RecordedOutcome &row : QCoro::waitFor(record.search(everything)))
                recorded.insert(row.label);
        }
        for (const QString &label : std::as_const(shown))
            QVERIFY2(recorded.contains(label), qPrintable(label));

        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "integrity");
            db.setDatabaseName(dir.filePath("record.sqlite"));
            QVERIFY(db.open());
            QSqlQuery check(db);
            QVERIFY(check.exec("PRAGMA integrity_check"));
            QVERIFY(check.next());
            QCOMPARE(check.value(0).toString(), "ok");
        }
        QSqlDatabase::removeDatabase("integrity");
    }
};

// The child of everyShownVerdictOutlivesAKill: a station on the folder's settings, record and
// reports, scanning unit after unit until it is killed. A line "shown <label>" follows each
// verdict once the card no longer marks it as being saved.
static int scanUntilKilled(const QString &folder, int round)
{
    limitChildLifetime();
    QDir().mkpath(folder + "/reports");
    auto *store = new SettingsStore(folder + "/settings.ini");
    QCoro::waitFor(store->setValue(SettingsStore::csvDirectoryKey, folder + "/reports"));
    auto *log = new LogService(*store);
    auto *outcomes = new ScanOutcomes(*log);
    auto *record = new StationRecord(*store, *outcomes, nullptr, folder + "/record.sqlite", "9.8.7");
    QCoro::waitFor(record->start());
    auto *english = new AppLocalizationsEn;
    auto *screen = new ScannerScreenState(*store, *outcomes);
    screen->setL10n(english);
    if (!QTest::qWaitFor([&] { return !screen->selectedDirectory().isEmpty(); }, 60000))
        return 2;
    tellParent("scanning");
    for (int unit = 0;; ++unit) {
        const QString serial = QStringLiteral("%1%2").arg(round, 2, 10, QLatin1Char('0')).arg(unit, 4, 10, QLatin1Char('0'));
        const QString label = "OV231699-C;9030-330-023;25/03;" + serial + ";450032383;100024860";
        // Every other unit has its report and passes.
        if (unit % 2 == 0) {
            QFile file(folder + "/reports/Report_" + serial + "_450032383_PASS.csv");
            if (file.open(QIODevice::WriteOnly))
                file.write(report(serial, "450032383", label).toUtf8());
        }
        screen->controller()->setText(label);
        QCoro::waitFor(TestAccess::processInput(*screen));
        if (screen->statusLabel() == label && !screen->savingEntry())
            tellParent("shown " + label.toUtf8());
    }
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc == 4 && QByteArrayView(argv[1]) == "scan-until-killed")
        return scanUntilKilled(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    TestStationRecord test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_station_record.moc"
