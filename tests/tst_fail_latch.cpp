// The fail latch: a failed unit holds the station until it is acknowledged; scans made
// meanwhile are kept, never checked and never lost.

#include "scanner_station.h"
#include "gate/fail_latch.h"
#include "scan/station_clock.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace {

const QString kFailing = "OV231699-C;9030-330-023;25/03;000777;450032383;100024860"; // no report
const QString kOther = "OV231699-C;9030-330-023;25/03;000506;450032383;100024861";
const QString kCode = "ACK-LINE-7";

// A station whose screen goes through a latch on the same store, on a clock the test moves.
struct GatedStation : ScreenStation
{
    ManualClock clock;
    FailLatch latch{outcomes, store};

    explicit GatedStation(bool enabled = true)
    {
        screen->setClock(clock);
        latch.setClock(clock);
        if (enabled) {
            QCoro::waitFor(store.setValue(FailLatch::enabledKey, "true"));
            QCoro::waitFor(store.setValue(FailLatch::acknowledgementCodeKey, kCode));
        }
        QCoro::waitFor(latch.load());
        screen->setFailLatch(&latch);
        writeFile(reports + "/" + kReportName, report("000505", "450032383", kLabel).toUtf8());
        writeFile(reports + "/Report_000506_450032383_PASS.csv", report("000506", "450032383", kOther).toUtf8());
        chooseFolder();
    }

    // The operator looks at the failure, then the code is read; the confirmation stands, then
    // the kept scans are checked.
    void acknowledgeByCode()
    {
        clock.advance(ScannerScreenState::minimumHoldShownMs);
        process(kCode);
        clock.advance(ScannerScreenState::acknowledgedShownMs);
    }

    QStringList loggedLabels()
    {
        QStringList labels;
        for (const LogEntry &entry : logs())
            labels.append(entry.scannedText());
        return labels;
    }
    QList<QJsonObject> acknowledgements()
    {
        QList<QJsonObject> lines;
        QFile file(QDir(dir.path()).filePath(FailLatch::acknowledgementsFileName));
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (const QByteArray &line : file.readAll().split('\n'))
            if (!line.isEmpty())
                lines.append(QJsonDocument::fromJson(line).object());
        return lines;
    }
};

} // namespace

class TestFailLatch : public QObject
{
    Q_OBJECT

private slots:
    void aFailureHoldsAndLaterScansWaitUnchecked_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("latch on") << true;
        QTest::newRow("latch off (the default)") << false;
    }
    void aFailureHoldsAndLaterScansWaitUnchecked()
    {
        QFETCH(bool, enabled);
        GatedStation station(enabled);
        station.process(kLabel);
        QVERIFY(!station.latch.holding()); // a pass never holds

        station.process(kFailing);
        QCOMPARE(station.latch.holding(), enabled);
        QCOMPARE(station.screen->verdict(), ScannerScreenState::Verdict::Error);
        station.process(kLabel);
        station.process(kOther);
        if (!enabled) {
            QCOMPARE(station.loggedLabels(), (QStringList{kOther, kLabel, kFailing, kLabel}));
            return;
        }
        // Kept in order and counted; the card still shows the failed unit.
        QCOMPARE(station.latch.waiting(), (QStringList{kLabel, kOther}));
        QCOMPARE(station.latch.waitingCount(), 2);
        QCOMPARE(station.latch.heldLabel(), kFailing);
        QCOMPARE(station.loggedLabels(), (QStringList{kFailing, kLabel}));
        QCOMPARE(station.screen->verdict(), ScannerScreenState::Verdict::Error);
        QCOMPARE(station.screen->statusLabel(), kFailing);
        // The first key of the next scan leaves the failure on the card.
        station.screen->inputField()->userEdit("O");
        QCOMPARE(station.screen->phase(), ScannerScreenState::Phase::Done);
    }

    // Until the record has said whether it holds a failure without its acknowledgement, scans
    // are kept, not checked; then they are checked in the order they came, or wait for the
    // acknowledgement of the failure it found (even with the latch switched off meanwhile).
    void scansWaitForTheRecordsAnswer_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("nothing held") << "none";
        QTest::newRow("a failure held") << "held";
        QTest::newRow("no answer in time") << "late";
        QTest::newRow("the record failed") << "failed";
    }
    void scansWaitForTheRecordsAnswer()
    {
        QFETCH(QString, answer);
        GatedStation station(false);
        station.latch.awaitRecord(5000);
        QVERIFY(station.latch.deciding());
        station.process(kLabel);
        station.process(kOther);
        QCOMPARE(station.loggedLabels(), QStringList());
        if (answer == "late") {
            station.clock.advance(5000);
        } else if (answer == "held") {
            HeldFailure found;
            found.label = kFailing;
            found.time = station.clock.wallTime();
            station.latch.recordAnswered(found, QString());
        } else {
            station.latch.recordAnswered(std::nullopt, answer == "failed" ? "disk gone" : QString());
        }
        QVERIFY(!station.latch.deciding());
        if (answer != "held") {
            QTRY_COMPARE(station.loggedLabels(), (QStringList{kOther, kLabel}));
            QVERIFY(!station.latch.holding());
            return;
        }
        QVERIFY(station.latch.holding());
        QTRY_COMPARE(station.latch.waiting(), (QStringList{kLabel, kOther}));
        QCOMPARE(station.loggedLabels(), QStringList());
        QCOMPARE(station.screen->statusMessage(), QString("A held failure was found in the record without its acknowledgement"));
        QCOMPARE(station.screen->statusLabel(), kFailing);
        // The settings hold it from now on, marked as the record's.
        station.store.waitForIdle();
        QVERIFY(QCoro::waitFor(station.store.value(FailLatch::holdKey)).value_or(QString()).contains("\"foundInRecord\":true"));
        station.clock.advance(ScannerScreenState::minimumHoldShownMs);
        station.screen->acknowledge("relabelled");
        QTRY_VERIFY(!station.latch.holding());
        station.clock.advance(ScannerScreenState::acknowledgedShownMs);
        QTRY_COMPARE(station.loggedLabels(), (QStringList{kOther, kLabel}));
    }

    // The code and the button each end the hold, log who and why, and the kept scans are
    // then checked in the order they came.
    void anAcknowledgementEndsTheHoldAndChecksTheKeptScans_data()
    {
        QTest::addColumn<bool>("byCode");
        QTest::newRow("acknowledgement code") << true;
        QTest::newRow("button with a reason") << false;
    }
    void anAcknowledgementEndsTheHoldAndChecksTheKeptScans()
    {
        QFETCH(bool, byCode);
        GatedStation station;
        station.process(kFailing);
        station.process(kLabel);
        station.process(kOther);
        QVERIFY(station.latch.holding());

        station.clock.advance(ScannerScreenState::minimumHoldShownMs);
        if (byCode)
            station.process("  " + kCode + " ");
        else
            station.screen->acknowledge("relabelled");
        QTRY_VERIFY(!station.latch.holding());
        // Confirmed on the card before anything else is checked.
        QCOMPARE(station.screen->acknowledgedMessage(),
                 byCode ? "Acknowledged: acknowledgement code \u2014 2 scans waiting"
                        : "Acknowledged: relabelled \u2014 2 scans waiting");
        QCOMPARE(station.loggedLabels(), QStringList{kFailing});
        station.clock.advance(ScannerScreenState::acknowledgedShownMs);
        QVERIFY(station.screen->acknowledgedMessage().isEmpty());
        QTRY_COMPARE(station.loggedLabels(), (QStringList{kOther, kLabel, kFailing}));
        QCOMPARE(station.latch.waitingCount(), 0);
        QCOMPARE(station.screen->verdict(), ScannerScreenState::Verdict::Success);
        QCOMPARE(station.screen->statusLabel(), kOther);

        const QList<QJsonObject> acknowledged = station.acknowledgements();
        QCOMPARE(acknowledged.size(), 1);
        QCOMPARE(acknowledged[0]["failedLabel"].toString(), kFailing);
        QCOMPARE(acknowledged[0]["reason"].toString(), byCode ? FailLatch::codeReason : QString("relabelled"));
        QCOMPARE(acknowledged[0]["by"].toString(), byCode ? "code" : "button");
        QCOMPARE(acknowledged[0]["waitingScans"].toInt(), 2);
        QVERIFY(!acknowledged[0]["time"].toString().isEmpty());
        // The code itself is no scan: it is neither logged nor kept.
        QVERIFY(!station.loggedLabels().contains(kCode));
        station.store.waitForIdle();
        QCOMPARE(QCoro::waitFor(station.store.value(FailLatch::holdKey)), std::nullopt);
    }

    // A kept scan that fails holds the station again; the scans after it wait once more.
    void aKeptScanThatFailsHoldsAgain()
    {
        GatedStation station;
        station.process(kFailing);
        station.process(kLabel);
        station.process(kFailing + "-2");
        station.process(kOther);
        station.acknowledgeByCode();
        QTRY_COMPARE(station.latch.heldLabel(), kFailing + "-2");
        QVERIFY(station.latch.holding());
        QCOMPARE(station.latch.waiting(), QStringList{kOther});
        QCOMPARE(station.loggedLabels(), (QStringList{kFailing + "-2", kLabel, kFailing}));
    }

    void aHoldOutlivesARestart()
    {
        GatedStation station;
        station.process(kFailing);
        station.process(kLabel);
        station.store.waitForIdle();

        FailLatch restarted(station.outcomes, station.store);
        QCoro::waitFor(restarted.load());
        QVERIFY(restarted.holding());
        QCOMPARE(restarted.heldLabel(), kFailing);
        QCOMPARE(restarted.waiting(), QStringList{kLabel});
        // And a damaged hold still holds: damage never lifts a failure.
        QCoro::waitFor(station.store.setValue(FailLatch::holdKey, "{not json"));
        FailLatch damaged(station.outcomes, station.store);
        QCoro::waitFor(damaged.load());
        QVERIFY(damaged.holding());
    }

    // The code read twice, 0.3 s apart, with a second failure waiting: the first read releases
    // the failure that was shown, the second finds nothing held, and the second failure takes
    // over after the confirmation and stays until it has been seen.
    void aDoubleReadReleasesOnlyTheFailureShown()
    {
        GatedStation station;
        const QString second = kFailing + "-2";
        station.process(kFailing);
        station.process(second);
        station.process(kLabel);
        station.clock.advance(ScannerScreenState::minimumHoldShownMs);
        station.process(kCode);
        QVERIFY(!station.latch.holding());
        station.clock.advance(300);
        station.process(kCode);
        QCOMPARE(station.screen->gateNotice(), "Nothing to acknowledge");
        station.clock.advance(ScannerScreenState::acknowledgedShownMs - 300);
        QTRY_VERIFY(station.latch.holding());
        QCOMPARE(station.latch.heldLabel(), second);
        QCOMPARE(station.latch.waiting(), QStringList{kLabel});
        QCOMPARE(station.screen->verdict(), ScannerScreenState::Verdict::Error);
        QCOMPARE(station.screen->statusLabel(), second);
        // A read in the first second of the new failure is turned away, and the card says so.
        station.clock.advance(300);
        station.process(kCode);
        QVERIFY(station.latch.holding());
        QCOMPARE(station.screen->gateNotice(),
                 "Read again at once \u2014 look at this failure first, then acknowledge");
        QCOMPARE(station.acknowledgements().size(), 1);
        QCOMPARE(station.loggedLabels(), (QStringList{second, kFailing}));
    }

    // The code with nothing held is no unit: not checked, logged, counted nor held on.
    void theCodeWithNothingHeldIsNoUnit_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("latch on") << true;
        QTest::newRow("latch off, code still set") << false;
    }
    void theCodeWithNothingHeldIsNoUnit()
    {
        QFETCH(bool, enabled);
        GatedStation station(enabled);
        if (!enabled) {
            QCoro::waitFor(station.store.setValue(FailLatch::acknowledgementCodeKey, kCode));
            QCoro::waitFor(station.latch.load());
        }
        QSignalSpy decided(&station.outcomes, &ScanOutcomes::scanDecided);
        station.process(kCode);
        QCOMPARE(station.screen->gateNotice(), "Nothing to acknowledge");
        QCOMPARE(decided.size(), 0);
        QVERIFY(!station.latch.holding());
        QVERIFY(station.loggedLabels().isEmpty());
        QCOMPARE(station.screen->verdict(), ScannerScreenState::Verdict::None);
        // For a moment only.
        station.clock.advance(ScannerScreenState::gateNoticeMs);
        QVERIFY(station.screen->gateNotice().isEmpty());
    }

    // During a hold, a text with too few fields to be a label is turned away, never kept: a
    // near miss of the code would otherwise fail after the acknowledgement and hold again.
    void nearMissesOfTheCodeAreNotKept_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("lower case") << "ack-line-7";
        QTest::newRow("Caps Lock on") << "aCK-lINE-7";
        QTest::newRow("another line's code") << "ACK-LINE-8";
        QTest::newRow("a short read of a label") << "OV231699-C;9030-330-023;25/03";
    }
    void nearMissesOfTheCodeAreNotKept()
    {
        QFETCH(QString, text);
        GatedStation station;
        station.process(kFailing);
        station.process(text);
        QCOMPARE(station.screen->gateNotice(), "Not the acknowledgement code");
        QCOMPARE(station.latch.waitingCount(), 0);
        QCOMPARE(station.screen->statusLabel(), kFailing);
        station.acknowledgeByCode();
        QVERIFY(!station.latch.holding());
        QCOMPARE(station.loggedLabels(), QStringList{kFailing});
    }

    // A restart during a hold shows the held failure whole: its message, label, time and the
    // report it was checked against.
    void aRestartShowsTheHeldFailureWhole()
    {
        GatedStation station;
        writeFile(station.reports + "/Report_000777_450032383_PASS.csv",
                  report("000777", "450032383", "another unit's lines").toUtf8());
        station.process(kFailing);
        station.process(kLabel);
        QVERIFY(station.latch.holding());
        const QString message = station.screen->statusMessage();
        const QString time = station.screen->statusTime();
        const QString content = station.screen->fileContent();
        QVERIFY(!content.isEmpty());
        QCOMPARE(message, station.english.textNotFound());
        station.store.waitForIdle();

        FailLatch restarted(station.outcomes, station.store);
        QCoro::waitFor(restarted.load());
        ScannerScreenState screen(station.store, station.outcomes);
        screen.setL10n(&station.english);
        screen.setClock(station.clock);
        screen.setFailLatch(&restarted);
        QCOMPARE(screen.verdict(), ScannerScreenState::Verdict::Error);
        QCOMPARE(screen.statusMessage(), message);
        QCOMPARE(screen.statusLabel(), kFailing);
        QCOMPARE(screen.statusTime(), time);
        QCOMPARE(screen.fileContent(), content);
        QVERIFY(!screen.savingEntry());
        QCOMPARE(restarted.keptScans(), station.latch.keptScans());
    }

    // With `repeat_is_failure` on, a label that passed before is a failure (a duplicate label)
    // and holds; its log entry stays a success. Off (the default), a repeat is a pass.
    void aRepeatHoldsWhenThePlantCountsItAFailure_data()
    {
        QTest::addColumn<bool>("repeatIsFailure");
        QTest::newRow("repeat_is_failure on") << true;
        QTest::newRow("off, the default") << false;
    }
    void aRepeatHoldsWhenThePlantCountsItAFailure()
    {
        QFETCH(bool, repeatIsFailure);
        GatedStation station;
        if (repeatIsFailure) {
            QCoro::waitFor(station.store.setValue(FailLatch::repeatIsFailureKey, "true"));
            QCoro::waitFor(station.latch.load());
        }
        QCOMPARE(station.latch.repeatIsFailure(), repeatIsFailure);
        station.process(kLabel);
        QVERIFY(!station.latch.holding());
        station.process(kLabel);
        QCOMPARE(station.latch.holding(), repeatIsFailure);
        QCOMPARE(station.screen->verdict(),
                 repeatIsFailure ? ScannerScreenState::Verdict::Error : ScannerScreenState::Verdict::Success);
        QCOMPARE(station.screen->statusMessage().startsWith("Duplicate label: it passed at "), repeatIsFailure);
        QVERIFY(!station.screen->repeatNotice().isEmpty());
        QCOMPARE(station.player.played.last(), repeatIsFailure ? Cue::Fail : Cue::Repeat);
        const QList<LogEntry> logged = station.logs();
        QCOMPARE(logged.size(), 2);
        QVERIFY(logged[0].success() && logged[1].success());
    }

    // The plant's list of reasons, one per line; the defaults when it has none.
    void reasonsComeFromTheSettings()
    {
        GatedStation station;
        QCOMPARE(station.latch.reasons(), (QStringList{"relabelled", "set aside", "rescanned"}));
        QCoro::waitFor(station.store.setValue(FailLatch::reasonsKey, "reworked\n\n  scrapped \n"));
        QCoro::waitFor(station.latch.load());
        QCOMPARE(station.latch.reasons(), (QStringList{"reworked", "scrapped"}));
    }
};

QTEST_GUILESS_MAIN(TestFailLatch)
#include "tst_fail_latch.moc"
