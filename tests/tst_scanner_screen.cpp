/*
 * Checks the scanner screen's state object from input to result, without any QML. A typical test
 * puts a report into a folder, chooses that folder and processes a label. It then compares the
 * status line, verdict and shown report with the log entries, the announced outcome and the cues
 * played. The verdict appears first, the entry is stored next, and only then is the outcome
 * announced. Since runs are coroutines, tests wait for them with QCoro::waitFor(), and use QTRY
 * macros or fixed waits for what happens later.
 */
#include "scanner_station.h"
#include "system_errors.h"
#include "core/verified_file.h"
#include "l10n/app_localizations_de.h"
#include "l10n/app_localizations_en.h"
#include "scan/scan_outcomes.h"
#include "scan/scanner_screen_state.h"
#include "scanlog/log_service.h"
#include "settings/settings_store.h"
#include "sound/sound_cues.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>


// Holds no fields: each test function builds its own station or parts, so folders, logs and
// settings don't carry over from one test or row to the next.
class TestScannerScreen : public QObject
{
    Q_OBJECT

private slots:
    // foundText is what the log entry must hold: the label on success, the start of the report
    // when the label is missing, a short reason for a bad structure, and nothing when no report
    // could be used.
    void everyOutcomeShowsItsStatusAndLogsOnce_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("status"); // a prefix of the status line
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("reportShown");
        QTest::addColumn<QString>("foundText");

        const QString content = report("Serial: 000505", "Order: 450032383", kLabel + "\n");
        QTest::newRow("success") << kReportName << content.toUtf8() << kLabel
                                 << "Validation successful! Text found in file." << true << true << kLabel;
        // Tab, line break and no-break space around the label are all removed before the search.
        QTest::newRow("success, input trimmed") << kReportName << content.toUtf8() << " \t" + kLabel + "\r\n\u00a0"
                                                << "Validation successful!" << true << true << kLabel;
        // A misprinted label occurs in the report only inside the right unit's longer one.
        const QString misprinted = kLabel.chopped(1);
        QTest::newRow("label without its last digit")
            << kReportName << content.toUtf8() << misprinted << "Text not found in file!" << false << true
            << content.left(100) + "...";
        QTest::newRow("label without its first character")
            << kReportName << content.toUtf8() << kLabel.mid(1) << "Text not found in file!" << false << true
            << content.left(100) + "...";
        QTest::newRow("label behind \"Label: \"")
            << kReportName << report("Serial: 000505", "Order: 450032383", "Label: " + kLabel).toUtf8() << kLabel
            << "Validation successful!" << true << true << kLabel;
        // Four fields are one short of the five needed, so the run ends without a report to show.
        QTest::newRow("format error") << kReportName << content.toUtf8() << "a;b;c;000505"
                                      << "Error: FormatException: Invalid format: Text must contain at least 5 "
                                         "semicolon-separated values"
                                      << false << false << "";
        // The name differs from a findable one in the lower-case "pass": the match on "PASS" is
        // case-sensitive.
        QTest::newRow("no matching report")
            << "Report_000505_450032383_pass.csv" << content.toUtf8() << kLabel
            << "No file found with serial number: 000505, order number: 450032383 and \"PASS\" in name" << false
            << false << "";
        // Byte E4 opens a three-byte UTF-8 sequence, but "r" can't continue it, so decoding has to
        // fail instead of showing a damaged text.
        QTest::newRow("report not UTF-8") << kReportName << QByteArray("Test\nx\n000505\n450032383\nM\xe4rz\n")
                                          << kLabel << "Error: Exception: Error reading file: " << false << false << "";
        QTest::newRow("line 3 without serial")
            << kReportName << report("Serial: 999", "Order: 450032383", kLabel).toUtf8() << kLabel
            << "CSV validation failed! Serial number or order number not found at expected position (line 3/4)."
            << false << true << "Invalid CSV structure";
        const QString head = report("000505", "450032383", "");
        // Pads the report to exactly 100 characters, the most a log entry quotes in full. This one
        // is logged as it is; with one more character the entry holds the first 100 and "...".
        const QString hundred = head + QString(100 - head.size(), 'x');
        QTest::newRow("text not found, 100 characters")
            << kReportName << hundred.toUtf8() << kLabel << "Text not found in file!" << false << true << hundred;
        const QString longer = hundred + "y";
        QTest::newRow("text not found, 101 characters")
            << kReportName << longer.toUtf8() << kLabel << "Text not found in file!" << false << true
            << hundred + "...";
    }
    // Runs one input through a fresh station and checks that screen and log tell the same story,
    // with one entry for failures as well as for successes.
    void everyOutcomeShowsItsStatusAndLogsOnce()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(QString, input);
        QFETCH(QString, status);
        QFETCH(bool, success);
        QFETCH(bool, reportShown);
        QFETCH(QString, foundText);

        ScreenStation station;
        writeFile(station.reports + "/" + fileName, content);
        station.chooseFolder();
        // Created after the folder is chosen, so it counts only the focus requests of the run
        // itself.
        QSignalSpy focus(station.screen.get(), &ScannerScreenState::focusRequested);
        station.process(input);

        ScannerScreenState &screen = *station.screen;
        QVERIFY2(screen.statusMessage().startsWith(status), qPrintable(screen.statusMessage()));
        QCOMPARE(screen.verdict(), success ? ScannerScreenState::Verdict::Success : ScannerScreenState::Verdict::Error);
        // When no report could be used, the shown content must be empty.
        QCOMPARE(screen.fileContent(), reportShown ? QString::fromUtf8(content) : QString());
        QVERIFY(!screen.isProcessing());

        const QList<LogEntry> logs = station.logs();
        QCOMPARE(logs.size(), 1);
        // The entry holds the input without its surrounding white space, in every row.
        QCOMPARE(logs[0].scannedText(), input.trimmed());
        QCOMPARE(logs[0].foundText(), foundText);
        QCOMPARE(logs[0].success(), success);

        // The input is emptied and the focus asked for once the run is over.
        QTRY_COMPARE(screen.controller()->text(), QString());
        QCOMPARE(focus.count(), 1);
    }

    // Early stops are inputs that never become a scan. The blank row includes U+FEFF, which
    // QString::trimmed() leaves in place, so the screen must treat it as blank on its own account.
    void earlyStopsNeitherLogNorClear_data()
    {
        QTest::addColumn<bool>("folderChosen");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("status");
        QTest::newRow("empty input") << true << ""
                                     << "Please enter text or scan a QR code";
        QTest::newRow("blank input") << true << " \n\t\ufeff "
                                     << "Please enter text or scan a QR code";
        QTest::newRow("no folder") << false << kLabel << "Please select a folder first";
    }
    // Every processed scan is announced once, after its entry is stored, with what the card
    // shows, and heard as one cue; nothing else is announced or heard.
    void eachProcessedScanIsAnnouncedOnce_data()
    {
        // passedBefore means that kLabel was processed successfully before the run under test,
        // which is what turns a green into a repeat.
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("passedBefore");
        QTest::addColumn<int>("announced");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QList<Cue>>("cues");
        QTest::newRow("green") << kLabel << false << 1 << true << QList{Cue::Pass};
        QTest::newRow("repeat of a green") << kLabel << true << 1 << true << QList{Cue::Repeat};
        // Serial 999999 has no report in the folder, so this well-formed label ends red.
        QTest::newRow("red: no report") << "OV1;9030;25/03;999999;450032383;1" << false << 1 << false
                                        << QList{Cue::Fail};
        // Two fields are too few for a label, yet the text was processed, so it is announced and
        // heard like any other red.
        QTest::newRow("red: label without its fields") << "OV1;9030" << false << 1 << false << QList{Cue::Fail};
        // Repeats are matched on the whole label: with ";extra" added it is a different one, and
        // the report doesn't contain it, so the cue is Fail and not Repeat.
        QTest::newRow("red after a green of another label") << kLabel + ";extra" << true << 1 << false
                                                            << QList{Cue::Fail};
        QTest::newRow("empty input") << "  " << false << 0 << false << QList<Cue>();
    }
    void eachProcessedScanIsAnnouncedOnce()
    {
        QFETCH(QString, input);
        QFETCH(bool, passedBefore);
        QFETCH(int, announced);
        QFETCH(bool, passed);
        QFETCH(QList<Cue>, cues);
        ScreenStation station;
        writeFile(station.reports + "/" + kReportName, report("000505", "450032383", kLabel).toUtf8());
        station.chooseFolder();
        if (passedBefore)
            station.process(kLabel);
        // Drops the cue of the preparatory run; the spy below starts just as late, so both count
        // only the run under test.
        station.player.played.clear();
        QSignalSpy outcomes(&station.outcomes, &ScanOutcomes::scanProcessed);
        // Listeners learn of it only once the log holds it.
        qsizetype storedWhenAnnounced = -1;
        connect(&station.outcomes, &ScanOutcomes::scanProcessed, this,
                [&] { storedWhenAnnounced = station.logs().size(); });
        // The cue is asked for before the event loop can draw the verdict's first frame.
        std::optional<qsizetype> cuesWhenDrawable;
        // The status changes more than once per run, as when the saving mark goes. Only the first
        // change that carries a verdict starts the timer, which fires as soon as control is back
        // in the event loop.
        bool verdictSeen = false;
        connect(station.screen.get(), &ScannerScreenState::statusChanged, this, [&] {
            if (station.screen->verdict() == ScannerScreenState::Verdict::None || verdictSeen)
                return;
            verdictSeen = true;
            QTimer::singleShot(0, this, [&] { cuesWhenDrawable = station.player.played.size(); });
        });

        station.process(input);
        // Lets the zero timer fire before its result is read.
        QTest::qWait(0);
        QCOMPARE(outcomes.count(), announced);
        if (announced) {
            const auto outcome = outcomes.first().first().value<ScanOutcome>();
            QCOMPARE(outcome.label, input.trimmed());
            QCOMPARE(outcome.passed, passed);
            // A red is no repeat, even if another label passed earlier.
            QCOMPARE(outcome.repeatsEarlierPass(), passedBefore && passed);
            QCOMPARE(outcome.statusText, station.screen->statusMessage());
            QCOMPARE(outcome.time.time().toString("HH:mm:ss"), station.screen->statusTime());
            QVERIFY(outcome.storeError.isEmpty());
            // The log lists the newest entry first, so first() is the one this run has just
            // stored.
            QCOMPARE(station.logs().first(), outcome.logEntry());
            // Two entries when a green came before, otherwise one: the slot already saw the final
            // number.
            QCOMPARE(storedWhenAnnounced, station.logs().size());
            QCOMPARE(cuesWhenDrawable, std::optional<qsizetype>(1));
            // A repeat is known, and shown, with the verdict itself.
            QCOMPARE(station.screen->repeatNotice().isEmpty(), !outcome.repeatsEarlierPass());
        }

        // Nor is a change of language, leaving the screen or a re-read of the folder a scan.
        AppLocalizationsDe german;
        station.screen->setL10n(&german);
        station.screen->markVerdictEarlier();
        station.chooseFolder();
        QTest::qWait(0);
        QCOMPARE(outcomes.count(), announced);
        // Compares the complete list, so an extra cue from the language change or the re-read
        // folder would show up here.
        QCOMPARE(station.player.played, cues);
    }

    // An early stop must leave everything from the previous run alone: the report stays on screen,
    // the log keeps its single entry and the input isn't cleared.
    void earlyStopsNeitherLogNorClear()
    {
        QFETCH(bool, folderChosen);
        QFETCH(QString, input);
        QFETCH(QString, status);
        ScreenStation station;
        writeFile(station.reports + "/" + kReportName, report("000505", "450032383", kLabel).toUtf8());
        station.chooseFolder();
        // A successful run first: its report stays on screen after the early stop.
        station.process(kLabel);
        const QString shown = station.screen->fileContent();
        QVERIFY(!shown.isEmpty());
        // Waits out the first run's delayed clear, which could otherwise fall into the second run
        // and blur the check on the input.
        QTRY_COMPARE(station.screen->controller()->text(), QString());

        // The station above already has a folder, so this row needs a fresh one on which none was
        // chosen.
        if (!folderChosen) {
            ScreenStation fresh;
            fresh.process(input);
            QCOMPARE(fresh.screen->statusMessage(), status);
            QCOMPARE(fresh.logs().size(), 0);
            return;
        }
        station.process(input);
        QCOMPARE(station.screen->statusMessage(), status);
        QVERIFY(station.screen->verdict() != ScannerScreenState::Verdict::Success);
        QCOMPARE(station.screen->fileContent(), shown);
        QCOMPARE(station.logs().size(), 1);
        // Waiting 100 ms beyond the clear delay shows that no clear was scheduled; checking at
        // once would prove nothing.
        QTest::qWait(ScannerScreenState::clearDelayMs + 100);
        QCOMPARE(station.screen->controller()->text(), input);
    }

    // The verdict names an earlier success of the same label, worked out from the log.
    void repeatNoticeNamesTheFirstSuccess_data()
    {
        QTest::addColumn<bool>("firstPasses");
        QTest::addColumn<bool>("noticeOnSecond");
        QTest::newRow("first scan, then a repeat") << true << true;
        QTest::newRow("a repeat after a failure") << false << false;
    }
    // The first scan passes or fails depending on whether the report is already there. The file is
    // then written in either case, so the second scan passes and only the history differs.
    void repeatNoticeNamesTheFirstSuccess()
    {
        QFETCH(bool, firstPasses);
        QFETCH(bool, noticeOnSecond);
        ScreenStation station;
        station.chooseFolder();
        const QString path = station.reports + "/" + kReportName;
        if (firstPasses)
            writeFile(path, report("000505", "450032383", kLabel).toUtf8());
        station.process(kLabel);
        QCOMPARE(station.screen->verdict() == ScannerScreenState::Verdict::Success, firstPasses);
        // A first scan has no earlier success to name, whether it passed or failed.
        QCOMPARE(station.screen->repeatNotice(), QString());
        QCOMPARE(station.screen->statusLabel(), kLabel);
        QVERIFY(!station.screen->statusTime().isEmpty());

        writeFile(path, report("000505", "450032383", kLabel).toUtf8());
        station.process(kLabel);
        QVERIFY(station.screen->verdict() == ScannerScreenState::Verdict::Success);
        // The newest entry comes first, so last() is the very first scan, whose time the notice
        // must give.
        const LogEntry first = station.logs().last();
        const QString expected = noticeOnSecond
            ? "Already checked successfully on " + first.timestamp().toDateTime().toString("yyyy-MM-dd HH:mm:ss")
            : QString();
        QCOMPARE(station.screen->repeatNotice(), expected);

        // A third scan still names the first success, not the second.
        station.process(kLabel);
        // After a failed first scan, the second scan is the first success. With three entries,
        // newest first, it stands at index 1.
        if (noticeOnSecond)
            QCOMPARE(station.screen->repeatNotice(), expected);
        else
            QVERIFY(station.screen->repeatNotice().contains(station.logs()[1].timestamp().toDateTime().toString("yyyy-MM-dd HH:mm:ss")));
    }

    // The folder line shows the platform's separators, whichever the folder was saved with.
    void shownFolderUsesThePlatformsSeparators_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("shown");
#ifdef Q_OS_WIN
        QTest::newRow("Qt's form") << "C:/Berichte/Linie 3" << "C:\\Berichte\\Linie 3";
        QTest::newRow("mixed") << "C:\\Berichte/Linie 3" << "C:\\Berichte\\Linie 3";
        QTest::newRow("network share") << "//server/berichte" << "\\\\server\\berichte";
#else
        QTest::newRow("POSIX") << "/srv/berichte/linie 3" << "/srv/berichte/linie 3";
        QTest::newRow("a backslash is part of a name") << "/srv/a\\b" << "/srv/a\\b";
#endif
    }
    // Sets the folder directly, so the paths needn't exist. Only the shown form is converted;
    // selectedDirectory() keeps the saved spelling, since that is the path the program works with.
    // Outside Windows a backslash is an ordinary character in a name and must survive.
    void shownFolderUsesThePlatformsSeparators()
    {
        QFETCH(QString, folder);
        QFETCH(QString, shown);
        ScreenStation station;
        TestAccess::setSelectedDirectory(*station.screen, folder);
        QCOMPARE(station.screen->shownDirectory(), shown);
        QCOMPARE(station.screen->selectedDirectory(), folder);
    }

    // Unlike an early stop, this run counts as a scan: it gets its own log entry and removes the
    // previous report from the screen.
    void aVanishedFolderIsReportedAndLogged()
    {
        ScreenStation station;
        writeFile(station.reports + "/" + kReportName, report("000505", "450032383", kLabel).toUtf8());
        station.chooseFolder();
        station.process(kLabel);
        QVERIFY(station.screen->verdict() == ScannerScreenState::Verdict::Success);
        QVERIFY(QDir(station.reports).removeRecursively());

        station.process(kLabel);
        // The folder as the operator sees it, with backslashes on Windows.
        QCOMPARE(station.screen->statusMessage(),
                 "Error: Exception: Directory does not exist: " + QDir::toNativeSeparators(station.reports));
        QCOMPARE(station.screen->fileContent(), QString());
        const QList<LogEntry> logs = station.logs();
        QCOMPARE(logs.size(), 2);
        // Nothing was read, so the entry quotes nothing. Index 0 is the newer of the two entries.
        QCOMPARE(logs[0].foundText(), QString());
        QVERIFY(!logs[0].success());
    }

    void chosenFolderIsStoredBeforeItShowsAndRestored()
    {
        ScreenStation station;
        QSignalSpy shown(station.screen.get(), &ScannerScreenState::selectedDirectoryChanged);
        // The slot runs inside the signal's emission, so it sees the store as it is at that very
        // moment. A failed QCOMPARE leaves only the lambda but still marks the test as failed.
        connect(station.screen.get(), &ScannerScreenState::selectedDirectoryChanged, this, [&station] {
            // Whenever the folder changes on screen, the store already holds it.
            const auto stored = QCoro::waitFor(station.store.value(SettingsStore::csvDirectoryKey));
            QCOMPARE(stored.value_or(QString()), station.screen->selectedDirectory());
        });
        station.chooseFolder();
        QCOMPARE(station.screen->selectedDirectory(), station.reports);

        // A second state on the same store stands in for a restart. It loads the folder
        // asynchronously, hence the retrying comparison.
        ScannerScreenState restarted(station.store, station.outcomes);
        QTRY_COMPARE(restarted.selectedDirectory(), station.reports);
    }

    // Builds the parts by hand because the dialog has to be answered with a rejection. Neither the
    // shown folder nor the store may change.
    void cancellingTheFolderDialogChangesNothing()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("settings.ini"));
        LogService log(store);
        ScanOutcomes outcomes(log);
        ScannerScreenState screen(store, outcomes);
        // The zero timer lets openRequested return to its emitter first, so the rejection arrives
        // from the event loop, as an operator's click would.
        connect(screen.folderDialog(), &DialogChannel::openRequested, this,
                [&screen] { QTimer::singleShot(0, &screen, [&screen] { screen.folderDialog()->reject(); }); });
        QSignalSpy changed(&screen, &ScannerScreenState::selectedDirectoryChanged);
        // The load at start-up signals once even though nothing is stored. Waiting for it here
        // keeps it from being counted as an effect of the dialog.
        QTRY_COMPARE(changed.count(), 1); // the initial load
        QCoro::waitFor(TestAccess::selectDirectory(screen));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(QCoro::waitFor(store.value(SettingsStore::csvDirectoryKey)), std::nullopt);
    }

    // A verdict is shown at once, marked as saving until its entry is on the disk. When the disk
    // is full the entry is not stored, the green never stands unmarked, and the card says why.
    void aVerdictIsMarkedUntilItsEntryIsStored_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("entry stored") << false;
        QTest::newRow("disk full") << true;
    }
    // Records every state the card passes through, since the final state alone couldn't show that
    // an unmarked green had appeared for a moment.
    void aVerdictIsMarkedUntilItsEntryIsStored()
    {
        QFETCH(bool, diskFull);
        ScreenStation station;
        writeFile(station.reports + "/" + kReportName, report("000505", "450032383", kLabel).toUtf8());
        station.chooseFolder();
        ScannerScreenState &screen = *station.screen;
        // One pair per status change: the verdict and whether its entry was still being saved.
        QList<std::pair<ScannerScreenState::Verdict, bool>> shown;
        connect(&screen, &ScannerScreenState::statusChanged, this,
                [&] { shown.append({screen.verdict(), screen.savingEntry()}); });
        // Injected after chooseFolder() has stored the folder, so that step runs without the
        // fault. It doesn't last for the whole run: the entry about the failure is stored
        // afterwards.
        if (diskFull)
            VerifiedFile::injectFault(VerifiedFile::Fault{VerifiedFile::Step::Write, diskFullError, 100, false});
        QSignalSpy outcomes(&station.outcomes, &ScanOutcomes::scanProcessed);
        station.process(kLabel);
        // Announced once, as the log holds it: a pass that could not be stored is none.
        QCOMPARE(outcomes.count(), 1);
        const auto outcome = outcomes.first().first().value<ScanOutcome>();
        QCOMPARE(outcome.passed, !diskFull);
        QCOMPARE(outcome.storeError.isEmpty(), !diskFull);
        // The two notes come with the green; the buzz cuts them short once the log refuses it.
        QCOMPARE(station.player.played, (diskFull ? QList{Cue::Pass, Cue::Fail} : QList{Cue::Pass}));

        // Holds for both rows: the green appears at once and carries the saving mark.
        QVERIFY(shown.contains(std::pair{ScannerScreenState::Verdict::Success, true}));
        QVERIFY(!screen.savingEntry());
        const QList<LogEntry> logs = station.logs();
        if (diskFull) {
            // With a full disk the green goes straight from marked to red and never stands as
            // final.
            QVERIFY(!shown.contains(std::pair{ScannerScreenState::Verdict::Success, false}));
            QCOMPARE(screen.verdict(), ScannerScreenState::Verdict::Error);
            QVERIFY2(screen.statusMessage().contains(qt_error_string(diskFullError)), qPrintable(screen.statusMessage()));
            // The failure itself is logged once the disk takes it.
            QCOMPARE(logs.size(), 1);
            QCOMPARE(logs[0].success(), false);
        } else {
            // With the entry stored, the last change takes the saving mark off and leaves the
            // green.
            QCOMPARE(shown.last(), std::pair(ScannerScreenState::Verdict::Success, false));
            QCOMPARE(logs.size(), 1);
            QCOMPARE(logs[0].success(), true);
        }
    }

    // The plant may turn the cues down or off; what is not stored, or not readable, keeps them on.
    void cuesFollowTheStoredSettings_data()
    {
        // An empty string means that the key is left out of the store. Values are text, as stored,
        // so they can also be out of range or no number at all.
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("volume");
        QTest::addColumn<bool>("heard");
        QTest::addColumn<int>("percent");
        QTest::newRow("nothing stored") << QString() << QString() << true << SoundCues::defaultVolumePercent;
        // Switching the cues off silences them without touching the volume, which still reads 50.
        QTest::newRow("switched off") << "false" << "50" << false << 50;
        QTest::newRow("volume 0") << "true" << "0" << false << 0;
        // 250 is brought down to 100, whereas "loud" can't be read and falls back to the default.
        QTest::newRow("volume above 100") << "true" << "250" << true << 100;
        QTest::newRow("volume not a number") << "true" << "loud" << true << SoundCues::defaultVolumePercent;
    }
    void cuesFollowTheStoredSettings()
    {
        QFETCH(QString, enabled);
        QFETCH(QString, volume);
        QFETCH(bool, heard);
        QFETCH(int, percent);
        ScreenStation station;
        if (!enabled.isEmpty())
            QCoro::waitFor(station.store.setValue(SoundCues::enabledKey, enabled));
        if (!volume.isEmpty())
            QCoro::waitFor(station.store.setValue(SoundCues::volumeKey, volume));
        // The settings are read by this call, so it has to come after the values are stored.
        QCoro::waitFor(station.sounds.loadSettings(station.store));
        QCOMPARE(station.sounds.volumePercent(), percent);
        station.chooseFolder();
        station.process(kLabel);
        // A passing label plays one cue; when switched off or at volume 0 the player isn't asked
        // at all.
        QCOMPARE(station.player.played.size(), heard ? 1 : 0);
    }

    // Three runs on the same text must neither be merged nor dropped, and the screen may stop
    // showing itself as busy only when the last has ended.
    void overlappingRunsAreAllLogged()
    {
        ScreenStation station;
        writeFile(station.reports + "/" + kReportName, report("000505", "450032383", kLabel).toUtf8());
        station.chooseFolder();
        station.screen->controller()->setText(kLabel);
        // A QCoro task starts running when it is called, so all three are under way before the
        // first waitFor() lets the event loop turn.
        QCoro::Task<> first = TestAccess::processInput(*station.screen);
        QCoro::Task<> second = TestAccess::processInput(*station.screen);
        QCoro::Task<> third = TestAccess::processInput(*station.screen);
        QCoro::waitFor(first);
        QCoro::waitFor(second);
        QCoro::waitFor(third);
        QCOMPARE(station.logs().size(), 3);
        QVERIFY(station.screen->verdict() == ScannerScreenState::Verdict::Success);
        QVERIFY(!station.screen->isProcessing());
    }

    // The filler is three times the display limit, which puts the label far behind the part shown.
    // The success proves that the search covers the whole report and not just the visible piece.
    void aLongReportIsShownInPart()
    {
        ScreenStation station;
        const QString content = report("000505", "450032383", QString(3 * CsvService::shownContentLimit, 'x')) +
                                "\n" + kLabel + "\n";
        writeFile(station.reports + "/" + kReportName, content.toUtf8());
        station.chooseFolder();
        station.process(kLabel);
        QVERIFY(station.screen->verdict() == ScannerScreenState::Verdict::Success);
        QCOMPARE(station.screen->fileContent(), content.left(CsvService::shownContentLimit));
        QVERIFY(station.screen->fileContentCut());
        // The log keeps the label whole, as always.
        QCOMPARE(station.logs().first().foundText(), kLabel);
    }

    // Follows a scan as the input field delivers it: the line break after the label starts the run
    // without any further call, and the field is disabled until the run is over.
    void aCompleteScanIsProcessedAndOnlyItsTextCleared()
    {
        ScreenStation station;
        writeFile(station.reports + "/" + kReportName, report("000505", "450032383", kLabel).toUtf8());
        station.chooseFolder();
        ScannerInputField &field = *station.screen->inputField();
        field.userEdit(kLabel + "\n");
        QVERIFY(station.screen->isProcessing());
        QVERIFY(!field.enabled());
        // Processing goes on in the event loop, so both the entry and the end of the run have to
        // be waited for.
        QTRY_COMPARE(station.logs().size(), 1);
        QTRY_VERIFY(!station.screen->isProcessing());
        QVERIFY(field.enabled());
        QCOMPARE(station.screen->statusMessage(), QString("Validation successful! Text found in file."));

        // The first key of the next scan arrives before the clear: the clear leaves it.
        field.userEdit(station.screen->controller()->text() + "X");
        // The edit passed in the old label, its line break and "X". The field drops the text
        // already processed and keeps the new key only.
        QCOMPARE(station.screen->controller()->text(), QString("X"));
        // Outlasts the delayed clear, which must find that the text has changed and leave "X"
        // standing.
        QTest::qWait(ScannerScreenState::clearDelayMs + 100);
        QCOMPARE(station.screen->controller()->text(), QString("X"));
        QCOMPARE(station.logs().size(), 1);
    }

    // Destroys the screen in the middle of a run. The coroutine must still finish, without
    // touching the missing screen and without logging a scan nobody saw the result of.
    void aRunEndsQuietlyWhenItsScreenIsGone()
    {
        ScreenStation station;
        writeFile(station.reports + "/" + kReportName, report("000505", "450032383", kLabel).toUtf8());
        station.chooseFolder();
        station.screen->controller()->setText(kLabel);
        // Keep the worker threads busy so that the run surely waits for its listing.
        QThreadPool *workers = QThreadPool::globalInstance();
        QSemaphore gate;
        // One blocked task per thread fills the pool, so the folder listing can't start before the
        // gate opens.
        for (int i = 0; i < workers->maxThreadCount(); ++i)
            workers->start([&gate] { gate.acquire(); });
        QCoro::Task<> run = TestAccess::processInput(*station.screen);
        QVERIFY(station.screen->isProcessing());
        station.screen.reset(); // the screen goes while the folder is being listed
        // One permit for each blocked task; with fewer, some workers would stay stuck and the run
        // might never get its listing.
        gate.release(workers->maxThreadCount());
        QCoro::waitFor(run);
        // Leaves time for a delayed clear, which would otherwise go unnoticed if it still tried to
        // reach the screen.
        QTest::qWait(ScannerScreenState::clearDelayMs + 100);
        QCOMPARE(station.logs().size(), 0);
    }

    // hasResult tells a delivered code, even an empty one, from leaving the camera without a
    // result. Only the latter keeps the typed text and the status as they were.
    void cameraCodeReplacesTheInputAndIsProcessed_data()
    {
        QTest::addColumn<bool>("hasResult");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("status");
        QTest::newRow("label") << true << "  " + kLabel + " "
                               << "Validation successful! Text found in file.";
        // Digits from the camera are a text like any other, not a key burst to decode.
        QTest::newRow("thirty digits") << true << QString(30, '7')
                                       << "Error: FormatException: Invalid format: Text must contain at least 5 "
                                          "semicolon-separated values";
        QTest::newRow("empty code") << true << ""
                                    << "Please enter text or scan a QR code";
        QTest::newRow("back arrow") << false << ""
                                    << "";
    }
    // Answers the camera dialog from a zero timer, once its request has returned, with the code or
    // a rejection.
    void cameraCodeReplacesTheInputAndIsProcessed()
    {
        QFETCH(bool, hasResult);
        QFETCH(QString, code);
        QFETCH(QString, status);
        ScreenStation station;
        writeFile(station.reports + "/" + kReportName, report("000505", "450032383", kLabel).toUtf8());
        station.chooseFolder();
        station.screen->controller()->setText("typed before");
        DialogChannel *camera = station.screen->qrScreen();
        connect(camera, &DialogChannel::openRequested, this,
                [&] { QTimer::singleShot(0, camera, [&] { hasResult ? camera->accept(code) : camera->reject(); }); });
        QCoro::waitFor(TestAccess::scanQrCode(*station.screen));
        // The status may change only after scanQrCode() has returned, so it is awaited and not
        // read once.
        QTRY_COMPARE(station.screen->statusMessage(), status);
        if (!hasResult) {
            QCOMPARE(station.screen->controller()->text(), QString("typed before"));
            QCOMPARE(station.logs().size(), 0);
            return;
        }
        // The code replaces "typed before" completely and keeps its outer spaces; trimming is left
        // to the processing. The delayed clear hasn't run yet.
        QCOMPARE(station.screen->controller()->text(), code);
        // An empty code is an early stop and gets no log entry, so there is nothing to wait for.
        if (!code.isEmpty())
            QTRY_COMPARE(station.logs().size(), 1);
    }

    // Serial 999 makes the structure check fail while German is set. Going back to English must
    // not translate the finished message, and the log keeps the German reason as well.
    void statusKeepsTheLanguageItWasMadeIn()
    {
        ScreenStation station;
        AppLocalizationsDe german;
        writeFile(station.reports + "/" + kReportName, report("999", "450032383", kLabel).toUtf8());
        station.chooseFolder();
        station.screen->setL10n(&german);
        station.process(kLabel);
        station.screen->setL10n(&station.english);
        QVERIFY(station.screen->statusMessage().startsWith("CSV-Validierung fehlgeschlagen!"));
        QCOMPARE(station.logs().first().foundText(), QString("CSV-Struktur ungültig"));
    }
};

// Supplies main() with the application object that the tests' timers and coroutines depend on.
QTEST_MAIN(TestScannerScreen)
#include "tst_scanner_screen.moc"
