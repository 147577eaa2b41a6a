// Every source of a scan goes through the screen's one way in, and its outcome says where it
// came from; a serial scanner's line leaves the operator's text in the field alone.

#include "scanner_station.h"

#include <QSignalSpy>
#include <QtTest>

// Puts the enum into Qt's type system, so that the test table can hold it in a column and QFETCH
// can read it back.
Q_DECLARE_METATYPE(ScanOrigin)

class TestScanSources : public QObject
{
    Q_OBJECT

private slots:
    void everyOutcomeNamesItsSource_data()
    {
        QTest::addColumn<ScanOrigin>("origin");
        // The row names are expected values too: the test compares scanOriginName(origin) with the
        // name of the running row, so a row cannot be renamed on its own.
        QTest::newRow("wedge") << ScanOrigin::Wedge;
        QTest::newRow("typed") << ScanOrigin::Typed;
        QTest::newRow("paste") << ScanOrigin::Paste;
        QTest::newRow("camera") << ScanOrigin::Camera;
        QTest::newRow("serial") << ScanOrigin::Serial;
    }
    void everyOutcomeNamesItsSource()
    {
        QFETCH(ScanOrigin, origin);
        ScreenStation station;
        // The folder holds a report for kLabel, so each route can end in a pass and the rows
        // differ in the origin alone.
        writeFile(station.reports + "/" + kReportName, report("000505", "450032383", kLabel).toUtf8());
        station.chooseFolder();
        // Attached before the scan starts, because a spy records just the signals emitted after
        // its creation.
        QSignalSpy decided(&station.outcomes, &ScanOutcomes::scanDecided);
        ScannerInputField &field = *station.screen->inputField();
        switch (origin) {
        case ScanOrigin::Wedge:
            field.typeText(kLabel + "\n");
            break;
        case ScanOrigin::Typed:
            // A text in the field that no scanner typed, and the Enter or the button that processes it.
            station.process(kLabel);
            break;
        case ScanOrigin::Paste:
            field.paste(kLabel, 0, 0);
            break;
        case ScanOrigin::Camera: {
            DialogChannel *camera = station.screen->qrScreen();
            // Connected before scanQrCode runs, since waitFor does not return until that coroutine
            // has finished. The zero timer lets the emission of openRequested return first and
            // then answers the dialog from the event loop.
            connect(camera, &DialogChannel::openRequested, this,
                    [camera] { QTimer::singleShot(0, camera, [camera] { camera->accept(kLabel); }); });
            QCoro::waitFor(TestAccess::scanQrCode(*station.screen));
            break;
        }
        case ScanOrigin::Serial:
            station.screen->submitScan(kLabel, ScanOrigin::Serial);
            break;
        }
        // Runs the event loop until the outcome arrives, since a route may return before its scan
        // has been decided.
        QTRY_COMPARE(decided.size(), 1);
        const ScanOutcome outcome = decided.first().first().value<ScanOutcome>();
        QCOMPARE(outcome.origin, origin);
        QVERIFY(outcome.passed);
        QCOMPARE(scanOriginName(origin), QString(QTest::currentDataTag()));
    }

    void aSerialScanLeavesTheFieldsTextAlone()
    {
        ScreenStation station;
        writeFile(station.reports + "/" + kReportName, report("000505", "450032383", kLabel).toUtf8());
        station.chooseFolder();
        ScannerInputField &field = *station.screen->inputField();
        field.userEdit("half typed");
        QCoro::waitFor(TestAccess::submitScan(*station.screen, kLabel, ScanOrigin::Serial));
        QCOMPARE(station.screen->statusMessage(), QString("Validation successful! Text found in file."));
        // Waits past the clearing delay, so that a clearing set off by the serial scan would show
        // in the text compared next.
        QTest::qWait(ScannerScreenState::clearDelayMs + 100);
        QCOMPARE(station.screen->controller()->text(), QString("half typed"));
        // The typed text is still the operator's to process.
        QCoro::waitFor(TestAccess::processInput(*station.screen));
        // One entry comes from the serial scan and one from the typed text.
        QTRY_COMPARE(station.logs().size(), 2);
        QStringList labels;
        for (const LogEntry &entry : station.logs())
            labels << entry.scannedText();
        // Sorting makes the comparison independent of the order of the log entries; the capital O
        // comes before the small h.
        labels.sort();
        QCOMPARE(labels, QStringList({"OV231699-C;9030-330-023;25/03;000505;450032383;100024860", "half typed"}));
    }

    void aFlawedScanIsRedWithItsReasonAndLogged_data()
    {
        // The flaw travels as an int, which needs no registration, and is cast back to ScanFlaw
        // where the scan is submitted.
        QTest::addColumn<int>("flaw");
        QTest::addColumn<QString>("status");
        QTest::newRow("incomplete") << int(ScanFlaw::Incomplete) << "Incomplete scan — scan the unit again";
        QTest::newRow("not text") << int(ScanFlaw::NotText)
                                  << "The scan holds bytes that are not text (shown as \\xNN) — scan the unit again";
        QTest::newRow("too long") << int(ScanFlaw::TooLong)
                                  << "The scan goes on past 4096 characters and was cut — scan the unit again";
    }
    void aFlawedScanIsRedWithItsReasonAndLogged()
    {
        QFETCH(int, flaw);
        QFETCH(QString, status);
        ScreenStation station;
        // Even a label whose report passes: a flawed scan is never checked.
        writeFile(station.reports + "/" + kReportName, report("000505", "450032383", kLabel).toUtf8());
        station.chooseFolder();
        QCoro::waitFor(TestAccess::submitScan(*station.screen, kLabel, ScanOrigin::Serial, ScanFlaw(flaw)));
        QCOMPARE(station.screen->statusMessage(), status);
        QCOMPARE(station.screen->verdict(), ScannerScreenState::Verdict::Error);
        // The refused scan still has to leave one log entry, marked as failed.
        QTRY_COMPARE(station.logs().size(), 1);
        QVERIFY(!station.logs().first().success());
    }
};

QTEST_MAIN(TestScanSources)
#include "tst_scan_sources.moc"
