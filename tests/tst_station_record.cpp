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
#include "record/record_database.h"
#include "scan/station_clock.h"
#include "record/record_settings.h"
#include "record/station_record.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

namespace {

const QString kFailing = "OV231699-C;9030-330-023;25/03;000777;450032383;100024860"; // no report

struct RecordedStation : ScreenStation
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

// A value of the record's file, read on a connection of the test's own.
QVariant valueIn(const QString &path, const QString &sql)
{
    RecordDatabase database(path);
    return database.value(sql);
}

// A record of `count` outcomes on the disk, with garbage written over three pages among its
// rows, as a failing disk leaves them; yields the damaged file's bytes.
QByteArray damagedRecord(const QString &path, int count)
{
    {
        LocalRecord record(path);
        for (int number = 0; number < count; ++number) {
            RecordedOutcome row;
            row.id = QUuid::createUuid();
            row.label =
                QStringLiteral("OV231699-C;9030-330-023;25/03;%1;450032383;100024860").arg(number, 6, 10, QChar(u'0'));
            row.timeUtc = QDateTime::currentDateTimeUtc();
            QCoro::waitFor(record.append(row));
        }
    }
    valueIn(path, "PRAGMA wal_checkpoint(TRUNCATE)");
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || file.size() < 16 * 4096)
        return {};
    file.seek(file.size() / 2 / 4096 * 4096);
    QByteArray garbage(3 * 4096, '\0');
    for (qsizetype at = 0; at < garbage.size(); ++at)
        garbage[at] = char(at * 37 + 11);
    file.write(garbage);
    file.close();
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

class TestStationRecord : public QObject
{
    Q_OBJECT

private slots:
    // Each way a label can reach the station is recorded as such, and read back.
    void eachOriginIsRecorded_data()
    {
        QTest::addColumn<QString>("origin");
        for (const char *origin : {"wedge", "typed", "paste", "serial"})
            QTest::newRow(origin) << QString(origin);
    }
    void eachOriginIsRecorded()
    {
        QFETCH(QString, origin);
        RecordedStation station;
        ManualClock clock;
        ScannerInputField &field = *station.screen->inputField();
        field.setClock(clock);
        if (origin == "wedge") {
            // A scanner's keys, all in the same instant, and its Enter.
            field.typeText(kLabel + "\n");
        } else if (origin == "typed") {
            // A hand's keys, a fifth of a second apart, and the Enter that processes them.
            for (const QChar key : kLabel) {
                clock.advance(200);
                field.userEdit(station.screen->controller()->text() + key);
            }
            QCoro::waitFor(TestAccess::processInput(*station.screen));
        } else if (origin == "paste") {
            field.paste(kLabel, 0, 0);
        } else {
            station.screen->submitScan(kLabel, ScanOrigin::Serial);
        }
        QTRY_COMPARE(station.recorded().size(), 1);
        QCOMPARE(station.recorded().first().origin, origin);
        QVERIFY(station.recorded().first().passed);
    }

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
        // A file where the record's folder should be.
        writeFile(dir.filePath("record"), QByteArray(8192, 'x'));
        const QString path = dir.filePath("record/record.sqlite");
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
        // Nothing of the file in the way was changed.
        QFile file(dir.filePath("record"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray(8192, 'x'));
    }

    // The log's entries that the record lacks (a kill between the two writes, a record of an
    // earlier version) are added at start, marked as late with the time lost; an entry the
    // record has, by its id or as a row of an earlier version, is not; and a second start, and
    // a third, add nothing.
    void missingOutcomesAreAddedOnceFromTheLog()
    {
        RecordedStation station;
        const QString path = station.dir.filePath("record.sqlite");
        station.process(kLabel);
        // Logged, the record never told: as a kill between the two writes leaves them.
        const LocalTimestamp lost = LocalTimestamp::fromDateTime(QDateTime::currentDateTime().addSecs(-90), 417);
        const QList<LogEntry> missing = {
            LogEntry(kFailing, "", false, lost),
            LogEntry(kLabel, kLabel, true, LocalTimestamp::fromDateTime(QDateTime::currentDateTime().addSecs(-60))),
        };
        for (const LogEntry &entry : missing)
            QCoro::waitFor(station.log.addLog(entry));
        // Recorded by an earlier version, with an id of its own.
        const LogEntry earlier(kFailing, "Test report", false,
                               LocalTimestamp::fromDateTime(QDateTime::currentDateTime().addSecs(-30), 5));
        QCoro::waitFor(station.log.addLog(earlier));
        RecordedOutcome earlierRow = station.record.recorder().rowFor(earlier);
        earlierRow.id = QUuid::createUuid();
        QCoro::waitFor(station.record.record().append(earlierRow));
        QCOMPARE(station.recorded().size(), 2);

        for (int start = 0; start < 3; ++start) {
            StationRecord again(station.store, station.outcomes, nullptr, path, "9.8.7");
            QCoro::waitFor(again.start());
            QVERIFY2(again.problem().isEmpty(), qPrintable(again.problem()));
            QCOMPARE(QCoro::waitFor(again.record().search(HistoryQuery())).size(), 4);
            QCOMPARE(valueIn(path, "SELECT count(*) FROM added_late").toInt(), 2);
        }
        for (const LogEntry &entry : missing) {
            const QString id = OutcomeRecorder::idOf(entry).toString(QUuid::WithoutBraces);
            HistoryQuery query;
            query.fromUtc = entry.timestamp().toDateTime();
            query.toUtc = query.fromUtc;
            const QList<RecordedOutcome> found = QCoro::waitFor(station.record.record().search(query));
            QCOMPARE(found.size(), 1);
            QCOMPARE(found.first().id, OutcomeRecorder::idOf(entry));
            QCOMPARE(found.first().label, entry.scannedText());
            QCOMPARE(found.first().passed, entry.success());
            QCOMPARE(found.first().foundText, entry.foundText());
            QCOMPARE(found.first().station, "LINE-7");
            // Added at the first start, at least as long after its verdict as it lay in the log.
            const qint64 lostMs = valueIn(path, "SELECT lost_ms FROM added_late WHERE id = '" + id + "'").toLongLong();
            const qint64 addedMs =
                valueIn(path, "SELECT added_utc_ms FROM added_late WHERE id = '" + id + "'").toLongLong();
            QCOMPARE(addedMs - lostMs, entry.timestamp().toDateTime().toMSecsSinceEpoch());
            QVERIFY2(lostMs >= 30000, qPrintable(QString::number(lostMs)));
        }
    }

    // While the record's disk is full, outcomes go into the log only; once the record keeps
    // one again, it takes every one it missed, marked as late, and says nothing more.
    void theRecordCatchesUpOnceItsDiskHasRoom()
    {
        RecordedStation station;
        const QString path = station.dir.filePath("record.sqlite");
        LocalRecord &record = station.record.record();
        const auto onRecordsConnection = [&](const QString &sql) {
            return record._run([sql](RecordDatabase &database) { return database.value(sql); }).result();
        };
        station.process(kLabel);
        const int pages = onRecordsConnection("PRAGMA page_count").toInt();
        onRecordsConnection("PRAGMA max_page_count = " + QString::number(pages));
        int refused = 0;
        for (int scan = 0; scan < 300 && refused < 3; ++scan) {
            station.process(scan % 2 ? kLabel : kFailing);
            if (!station.record.problem().isEmpty()) {
                QVERIFY2(station.record.problem().contains("Not enough disk space"),
                         qPrintable(station.record.problem()));
                ++refused;
            }
        }
        QCOMPARE(refused, 3);
        QCOMPARE(valueIn(path, "SELECT count(*) FROM added_late").toInt(), 0);

        onRecordsConnection("PRAGMA max_page_count = 1000000");
        station.process(kFailing);
        QVERIFY(station.record.problem().isEmpty());
        QTRY_COMPARE(valueIn(path, "SELECT count(*) FROM added_late").toInt(), 3);
        QCOMPARE(station.recorded().size(), station.logs().size());
        station.process(kLabel);
        QCOMPARE(station.recorded().size(), station.logs().size());
        QCOMPARE(valueIn(path, "SELECT count(*) FROM added_late").toInt(), 3);
        QVERIFY(station.record.problem().isEmpty());
    }

    // A record whose pages are damaged is set aside at start, as it was, and its new name
    // shown on the scanner screen; the station records on in a fresh file, which takes the
    // log's entries, and never writes to the damaged one.
    void aDamagedRecordIsSetAsideAndShown()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("record.sqlite");
        const QByteArray damaged = damagedRecord(path, 400);
        QVERIFY(!damaged.isEmpty());
        RecordedStation station(path);
        QTRY_VERIFY(!station.record.setAsidePath().isEmpty());
        const QString aside = QDir::fromNativeSeparators(station.record.setAsidePath());
        QVERIFY2(aside.startsWith(dir.filePath("record.damaged-")), qPrintable(aside));
        QCOMPARE(QFile(aside).size(), damaged.size());
        QVERIFY(station.english.recordSetAside(station.record.setAsidePath()).contains(station.record.setAsidePath()));

        station.process(kLabel);
        QCOMPARE(station.recorded().size(), 1);
        QVERIFY(station.record.problem().isEmpty());
        QFile file(aside);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), damaged);
        // It stays shown, whatever the scans after it.
        QVERIFY(!station.record.setAsidePath().isEmpty());
    }

    void anAcknowledgementIsRecorded()
    {
        RecordedStation station;
        // Read back through the outbox, as the plant's store would receive it.
        station.record.record().setQueuesForPlant(true);
        QCoro::waitFor(station.store.setValue(FailLatch::enabledKey, "true"));
        QCoro::waitFor(station.latch.load());
        ManualClock clock;
        station.screen->setClock(clock);
        station.latch.setClock(clock);
        station.process(kFailing);
        station.process(kLabel);
        QVERIFY(station.latch.holding());
        clock.advance(ScannerScreenState::minimumHoldShownMs);
        station.screen->acknowledge("set aside");
        QTRY_VERIFY(!station.latch.holding());
        clock.advance(ScannerScreenState::acknowledgedShownMs);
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

    // A scan kept during a hold is recorded with the moment it was scanned beside the moment
    // it was checked; the log's entry keeps the moment of its check.
    void aKeptScanCarriesItsScanTimeIntoTheRecord()
    {
        RecordedStation station;
        ManualClock clock;
        station.screen->setClock(clock);
        station.latch.setClock(clock);
        QCoro::waitFor(station.store.setValue(FailLatch::enabledKey, "true"));
        QCoro::waitFor(station.latch.load());
        station.process(kFailing);
        clock.advance(200);
        const LocalTimestamp scannedAt = clock.wallTime();
        station.process(kLabel);
        clock.advance(60'000);
        station.screen->acknowledge("relabelled");
        QTRY_VERIFY(!station.latch.holding());
        clock.advance(ScannerScreenState::acknowledgedShownMs);
        const LocalTimestamp checkedAt = clock.wallTime();
        QTRY_COMPARE(station.recorded().size(), 2);

        const QList<RecordedOutcome> rows = station.recorded(); // newest first
        QCOMPARE(rows[0].label, kLabel);
        QCOMPARE(rows[0].scannedAtUtc, scannedAt.toDateTime().toUTC());
        QCOMPARE(rows[0].timeUtc, checkedAt.toDateTime().toUTC());
        QCOMPARE(rows[1].label, kFailing);
        QVERIFY(!rows[1].scannedAtUtc.isValid());
        QCOMPARE(station.logs().first().timestamp(), checkedAt);
    }

    // The record says why a pass held: the repeat's first pass and that it held as a duplicate.
    void aDuplicateLabelIsRecordedAsOne()
    {
        RecordedStation station;
        QCoro::waitFor(station.store.setValue(FailLatch::enabledKey, "true"));
        QCoro::waitFor(station.store.setValue(FailLatch::repeatIsFailureKey, "true"));
        QCoro::waitFor(station.latch.load());
        station.process(kLabel);
        station.process(kLabel);
        QVERIFY(station.latch.holding());
        QTRY_COMPARE(station.recorded().size(), 2);
        const QList<RecordedOutcome> rows = station.recorded(); // newest first
        QVERIFY(rows[0].passed);
        QVERIFY(rows[0].heldAsDuplicate);
        QVERIFY(rows[0].statusText.startsWith("Duplicate label: it passed at "));
        QCOMPARE(rows[0].earlierPassUtc, rows[1].timeUtc);
        QVERIFY(!rows[1].heldAsDuplicate);
        QVERIFY(!rows[1].earlierPassUtc.isValid());
    }

    // The station killed again and again on one record, at random moments or just after the
    // log has an outcome and before the record does: after the next start, every outcome whose
    // verdict was shown as stored is in the log and in the record, every log entry is in the
    // record once, and the file stays sound.
    void everyShownVerdictOutlivesAKill_data()
    {
        QTest::addColumn<bool>("betweenLogAndRecord");
        QTest::newRow("killed at any moment") << false;
        QTest::newRow("killed between the log and the record") << true;
    }
    void everyShownVerdictOutlivesAKill()
    {
        QFETCH(bool, betweenLogAndRecord);
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("reports"));
        QRandomGenerator random(20261216);
        QStringList shown;
        QStringList cut; // logged, then killed before the record had it
        Children children;
        constexpr int rounds = 30;
        for (int round = 0; round < rounds; ++round) {
            QProcess &child = children.start({"scan-until-killed", dir.path(), QString::number(round),
                                              betweenLogAndRecord ? "between" : "anywhere"});
            QVERIFY(child.waitForStarted());
            QCOMPARE(nextLine(child), QByteArray("scanning"));
            if (!betweenLogAndRecord) {
                // A moment somewhere within the next few scans: in a commit, between two, anywhere.
                QTest::qWait(random.bounded(10, 250));
                child.kill();
            }
            QVERIFY(child.waitForFinished(30000));
            // A child on Windows ends its lines with "\r\n".
            const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
            for (const QByteArray &line : lines) {
                if (line.startsWith("shown "))
                    shown.append(QString::fromUtf8(line.mid(6)).chopped(line.endsWith('\r') ? 1 : 0));
                else if (line.startsWith("cut "))
                    cut.append(QString::fromUtf8(line.mid(4)).chopped(line.endsWith('\r') ? 1 : 0));
            }
        }
        QVERIFY2(shown.size() >= rounds, qPrintable(QString::number(shown.size())));
        QCOMPARE(cut.size(), betweenLogAndRecord ? rounds : 0);
        qInfo("%lld verdicts shown, %lld cut off before the record, across %d kills",
              static_cast<long long>(shown.size()), static_cast<long long>(cut.size()), rounds);

        // The next start.
        QList<LogEntry> logged;
        QList<RecordedOutcome> rows;
        {
            SettingsStore store(dir.filePath("settings.ini"));
            LogService log(store);
            ScanOutcomes outcomes(log);
            StationRecord record(store, outcomes, nullptr, dir.filePath("record.sqlite"), "9.8.7");
            QCoro::waitFor(record.start());
            QVERIFY2(record.problem().isEmpty(), qPrintable(record.problem()));
            logged = QCoro::waitFor(log.getLogs());
            HistoryQuery everything;
            everything.limit = 1000000;
            rows = QCoro::waitFor(record.record().search(everything));
        }
        QVERIFY2(logged.size() < LogService::maxEntries, "the log has let its oldest entries go");
        QSet<QString> inLog, inRecord;
        for (const LogEntry &entry : std::as_const(logged))
            inLog.insert(entry.scannedText());
        QSet<QUuid> ids;
        for (const RecordedOutcome &row : std::as_const(rows)) {
            inRecord.insert(row.label);
            ids.insert(row.id);
        }
        for (const QString &label : std::as_const(shown) + cut) {
            QVERIFY2(inLog.contains(label), qPrintable(label));
            QVERIFY2(inRecord.contains(label), qPrintable(label));
        }
        for (const LogEntry &entry : std::as_const(logged))
            QVERIFY2(ids.contains(OutcomeRecorder::idOf(entry)), qPrintable(entry.toLogString()));
        QCOMPARE(rows.size(), logged.size());

        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "integrity");
            db.setDatabaseName(dir.filePath("record.sqlite"));
            QVERIFY(db.open());
            QSqlQuery check(db);
            QVERIFY(check.exec("PRAGMA integrity_check"));
            QVERIFY(check.next());
            QCOMPARE(check.value(0).toString(), "ok");
            QVERIFY(check.exec("SELECT count(*) FROM added_late"));
            QVERIFY(check.next());
            // Those cut off, and any a random kill cut off.
            QVERIFY2(check.value(0).toInt() >= cut.size(), qPrintable(check.value(0).toString()));
        }
        QSqlDatabase::removeDatabase("integrity");
    }
};

// The child of everyShownVerdictOutlivesAKill: a station on the folder's settings, record and
// reports, scanning unit after unit until it is killed. A line "shown <label>" follows each
// verdict once the card no longer marks it as being saved. "between": the child ends itself,
// at once and closing nothing, as soon as the log has its few-th unit and before the record
// is asked to keep it, after a line "cut <label>".
static int scanUntilKilled(const QString &folder, int round, bool betweenLogAndRecord)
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
    if (betweenLogAndRecord) {
        QObject::connect(log, &LogService::entryAdded, log,
                         [cutAt = 1 + round % 5, seen = 0](const LogEntry &entry) mutable {
                             if (++seen < cutAt)
                                 return;
                             tellParent("cut " + entry.scannedText().toUtf8());
                             std::_Exit(9);
                         });
    }
    // At most 32 units a round: the parent's 30 rounds then stay below the log's 1000 entries,
    // all of which it checks (a fast machine scanned past them before its kill). A child that
    // has scanned them waits for its kill.
    constexpr int mostUnits = 32;
    for (int unit = 0;; ++unit) {
        if (unit == mostUnits) {
            for (;;)
                QThread::msleep(50);
        }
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
    if (argc == 5 && QByteArrayView(argv[1]) == "scan-until-killed")
        return scanUntilKilled(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(),
                               QByteArrayView(argv[4]) == "between");
    TestStationRecord test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_station_record.moc"
