/*
 * Checks how the input field turns single text changes into scans: when a run of digits is
 * collected and decoded, when a text counts as finished, and what the field leaves alone. The
 * tests drive a small fixture that feeds the field one key at a time, while a hand-moved clock
 * decides how far apart the keys are and when the field's timers come due. Results are read from
 * three places: the text controller, the spies on the field's signals, and the debug messages
 * caught by a handler installed for the whole run. The messages are compared word for word, so
 * changing a log text in the field breaks tests here. The clock has to be moved past the quiet
 * period before a scan without a suffix can be expected.
 */
#include "wedge_samples.h"
#include "scan/scanner_input_field.h"
#include "scan/station_clock.h"
#include "scan/text_controller.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Returns the captured messages from the first one equal to the given text through to the end, so
// a comparison also fails on an extra message after the expected ones. If the text was never
// logged the result is empty, which shows up as a plain mismatch.
QStringList linesFrom(const QString &first)
{
    const qsizetype start = debugLines.indexOf(first);
    return start < 0 ? QStringList() : debugLines.mid(start);
}

// Counts the messages that contain this fragment, whatever length follows it. The field logs one
// for each change it handles, so the number tells typed changes from writes that bypassed the
// handler.
int textChangeLines()
{
    return int(debugLines.filter(QStringLiteral("Text geändert: Länge ")).size());
}

// Time between two keys. The field tells a scanner from a hand by pace, so these two values lie
// clearly on either side; the rows with 70 ms probe the range between them.
constexpr int scannerSpeedMs = 8;
constexpr int handSpeedMs = 150;

// The field with the controller a screen would give it, and what it calls out. Its
// clock is the test's: keys arrive as far apart as the test says, and quiet periods
// end when the test moves the clock past them, however busy the machine is.
struct Field
{
    // The clock and the controller are declared before the field that uses them: members are
    // destroyed in reverse order, so both outlive it.
    ManualClock clock;
    TextController controller;
    // Held by pointer so that a test can destroy the field early with reset() while the clock and
    // the controller live on.
    std::unique_ptr<ScannerInputField> state = std::make_unique<ScannerInputField>();
    // The spies need an existing field, so they have to stay below it in the declaration order.
    QSignalSpy scans{state.get(), &ScannerInputField::scanComplete};
    QSignalSpy focusRequests{state.get(), &ScannerInputField::focusRequested};
    // Keys that wait in the queue while the application stalls: delivered when the
    // field drains its input.
    QString waitingKeys;

    Field()
    {
        state->setController(&controller);
        state->setClock(clock);
        // The queue is emptied before its keys are replayed, so a second drain cannot deliver a
        // key twice. The clock does not move here: the replayed keys all arrive at the moment at
        // which the field drains its input.
        state->setInputDrain([this] {
            const QString keys = std::exchange(waitingKeys, QString());
            for (QChar c : keys)
                state->userEdit(controller.text() + c);
        });
    }

    // One change per character, appended at the caret's end as a wedge scanner types.
    void type(const QString &characters, int msPerKey = scannerSpeedMs)
    {
        // The clock moves before each key, so a timer that falls due in the gap fires first, as it
        // would in real use. The text is read afresh for every key because the field may have
        // rewritten it. After a finished scan the old text plus the new key is still passed in,
        // and the field itself has to drop the old part.
        for (QChar c : characters) {
            clock.advance(msPerKey);
            state->userEdit(controller.text() + c);
        }
    }
    // Moves the test's clock and runs what comes due on the way; no real time is spent waiting.
    void pause(int ms) { clock.advance(ms); }
    QStringList scannedTexts() const
    {
        // Collects the first argument of each scanComplete signal in the order of emission, so a
        // test can compare the whole history of scans and notice a repeated one.
        QStringList texts;
        for (const QList<QVariant> &call : scans)
            texts << call.at(0).toString();
        return texts;
    }
};

} // namespace

// Qt Test calls init() before every test function and again before every data row, so each row
// starts with an empty message list. The message handler is swapped in once for the class and the
// former one is restored at the end.
class TestScannerInputField : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { previousHandler = qInstallMessageHandler(captureDebug); }
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }
    void init() { debugLines.clear(); }

    void decodesBurstAfterQuietPeriod_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("decoded");
        // The messages expected from the first one listed to the end of the run, in order and
        // without gaps.
        QTest::addColumn<QStringList>("lines");

        // A template: arg() returns a new string and leaves this one unchanged, so each row can
        // fill in its own digit count.
        const QString processing = QStringLiteral("Verarbeite kompletten ASCII-Scan: %1 Zeichen");
        const QString withBackslash = QStringLiteral("Scanner-Präfix (mit Backslash) entfernt");
        const QString converted = QStringLiteral("Konvertierter Text: ");

        // The 45 digits are 12 of prefix (092000000026) and 33 of label, three for each of its 11
        // characters. The closing Enter is not counted.
        QTest::newRow("worked example with closing Enter")
            << workedExample + QLatin1Char('\n') << label
            << QStringList{processing.arg(45), withBackslash, converted + label};
        // Codes have three digits each. 46 digits leave a remainder of 1, so the last digit is
        // dropped and 45 are decoded.
        QTest::newRow("one stray digit more")
            << workedExample + QStringLiteral("7\n") << label
            << QStringList{processing.arg(46), QStringLiteral("Angepasste Länge: 45 (entfernt: 1 Zeichen)"),
                           withBackslash, converted + label};
        // Nine prefix digits and 33 label digits make 42.
        QTest::newRow("prefix without backslash")
            << QStringLiteral("000000026") + labelCodes << label
            << QStringList{processing.arg(42), QStringLiteral("Scanner-Präfix (ohne Backslash) entfernt"),
                           converted + label};
        QTest::newRow("no prefix") << labelCodes << label << QStringList{processing.arg(33), converted + label};
        // Two prefixes of 12 digits and the 33 label digits make 57. Only the first prefix is
        // taken off as a block; the 0, 0 and 26 of the second are logged one by one as ignored
        // control characters, and the label still comes out whole.
        QTest::newRow("only one burst prefix removed")
            << QStringLiteral("092000000026092000000026") + labelCodes << label
            << QStringList{processing.arg(57),
                           withBackslash,
                           QStringLiteral("Ignoriere Steuerzeichen: 0"),
                           QStringLiteral("Ignoriere Steuerzeichen: 0"),
                           QStringLiteral("Ignoriere Steuerzeichen: 26"),
                           converted + label};
        // These 18 digits are the codes of the characters 000026, so the prefix becomes visible
        // only after decoding and is removed from the converted text. 18 and 33 make the 51 digits
        // logged.
        QTest::newRow("prefix digits sent as codes")
            << QStringLiteral("048048048048050054") + labelCodes << label
            << QStringList{processing.arg(51), converted + QStringLiteral("000026") + label,
                           QStringLiteral("Präfix \"000026\" aus konvertiertem Text entfernt")};
        // A scanner's burst that decodes short is a scan all the same: it gets its verdict.
        QTest::newRow("five parts are a short scan")
            << QStringLiteral("065059066059067059068059069069") << QStringLiteral("A;B;C;D;EE")
            << QStringList{processing.arg(30), converted + QStringLiteral("A;B;C;D;EE"),
                           QStringLiteral("Scan mit zu wenigen Feldern beendet")};
        // The same 30 digits with an Enter behind them: the count stays at 30 and the decoded text
        // carries no line end.
        QTest::newRow("five parts and a suffix are a short scan")
            << QStringLiteral("065059066059067059068059069069\n") << QStringLiteral("A;B;C;D;EE")
            << QStringList{processing.arg(30), converted + QStringLiteral("A;B;C;D;EE"),
                           QStringLiteral("Scan mit zu wenigen Feldern beendet")};
        // Thirty zeros are ten codes of value 0. Each is skipped with a message of its own, and
        // the converted text that follows is empty.
        QStringList skipped{processing.arg(30)};
        for (int i = 0; i < 10; ++i)
            skipped << QStringLiteral("Überspringe Steuerzeichen am Anfang: 0");
        QTest::newRow("nothing printable empties the field")
            << QString(30, QLatin1Char('0')) << QString() << (skipped << converted);
    }
    void decodesBurstAfterQuietPeriod()
    {
        QFETCH(QString, typed);
        QFETCH(QString, decoded);
        QFETCH(QStringList, lines);

        Field field;
        const bool suffix = typed.endsWith(QLatin1Char('\n'));
        // The suffix is held back at first, so that the check below sees the field still
        // collecting after the last digit.
        field.type(suffix ? typed.chopped(1) : typed);
        QVERIFY(field.state->collectingAscii());
        if (suffix) {
            // The scanner's suffix ends its burst: nothing more belongs to it.
            field.type(QStringLiteral("\n"));
        } else {
            // Without one, the quiet period counts from the last digit.
            field.pause(ScannerInputField::scanQuietPeriodMs - 1);
            // One millisecond before the quiet period ends the field must still wait, and the next
            // one must end the burst. Together the two pauses fix the limit exactly.
            QVERIFY(field.state->collectingAscii());
            field.pause(1);
        }
        QVERIFY(!field.state->collectingAscii());
        QCOMPARE(field.controller.text(), decoded);
        QCOMPARE(field.controller.cursorPosition(), int(decoded.size()));
        // Searching from the first expected message skips those logged while the digits were
        // coming in.
        QCOMPARE(linesFrom(lines.first()), lines);
        // The decoded write-back is a program write: only the typed changes were handled.
        QCOMPARE(textChangeLines(), int(typed.size()));

        // Whatever a scanner's burst decodes to is a scan, unless nothing is left of it.
        const bool completeLabel = decoded.count(QLatin1Char(';')) >= 5;
        const bool scan = !decoded.isEmpty();
        QCOMPARE(field.scannedTexts(), scan ? QStringList{decoded} : QStringList());
        // The focus request is delayed: it must be absent right after the scan and present once
        // the refocus delay has passed.
        QCOMPARE(field.focusRequests.count(), 0);
        field.pause(ScannerInputField::refocusDelayMs);
        QCOMPARE(field.focusRequests.count(), completeLabel ? 1 : 0);
    }

    // Fixes the threshold from both sides: 29 digits are ordinary text, and the thirtieth starts
    // the collecting, with one change signal and one message.
    void collectingStartsAtTheThirtiethDigit()
    {
        Field field;
        QSignalSpy collecting(field.state.get(), &ScannerInputField::collectingAsciiChanged);
        field.type(workedExample.left(29));
        QVERIFY(!field.state->collectingAscii());
        QCOMPARE(collecting.count(), 0);
        QVERIFY(!debugLines.contains(QStringLiteral("Sieht aus wie ASCII-Codes, sammle weiter...")));

        field.type(workedExample.mid(29, 1));
        QVERIFY(field.state->collectingAscii());
        QCOMPARE(collecting.count(), 1);
        QCOMPARE(debugLines.last(), QStringLiteral("Sieht aus wie ASCII-Codes, sammle weiter..."));
    }

    void shortCodeRunStaysAsTyped()
    {
        Field field;
        // "abc" as codes: nine digits never make a burst. From a scanner they are a
        // (short) scan of their own at the quiet period, never decoded.
        field.type(QStringLiteral("097098099"));
        // Created after the typing, so it counts only changes made by the field itself. None may
        // come, because nine digits are left undecoded.
        QSignalSpy textChanges(&field.controller, &TextController::textChanged);
        field.pause(ScannerInputField::scanQuietPeriodMs + 300);
        QCOMPARE(textChanges.count(), 0);
        QCOMPARE(field.controller.text(), QStringLiteral("097098099"));
        QVERIFY(!field.state->collectingAscii());
        QCOMPARE(field.scannedTexts(), QStringList{QStringLiteral("097098099")});
    }

    // Proves that the wait is measured from the latest key and not from the start of the burst.
    // Each gap is the quiet period less 20 ms plus the 8 ms of the next key, so it ends 12 ms
    // short of the limit, while the burst as a whole lasts far longer.
    void quietPeriodRestartsWithEveryBurstChange()
    {
        Field field;
        field.type(workedExample.left(30));
        // Keep the burst going well past one quiet period: each change restarts it.
        for (QChar c : workedExample.mid(30, 8)) {
            field.pause(ScannerInputField::scanQuietPeriodMs - 20);
            QVERIFY(field.state->collectingAscii());
            field.type(c);
        }
        QCOMPARE(field.controller.text(), workedExample.left(38));
        field.pause(ScannerInputField::scanQuietPeriodMs);
        QVERIFY(!field.state->collectingAscii());
        // Of the 38 digits two are left over after division by three and are dropped. The
        // remaining 36 are 12 of prefix and 24 of label, which gives eight characters.
        QCOMPARE(field.controller.text(), QStringLiteral("A;B;C;D;"));
    }

    void endingCollectionCancelsTheDecoding_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("scans");
        QTest::newRow("all text deleted") << "delete" << QString() << 0;
        QTest::newRow("clear button") << "clear" << QString() << 0;
        // Five semicolons and a line end make the pasted text a complete label, so it is reported
        // as it stands with its 30 digits undecoded. The two other ways leave nothing to report.
        QTest::newRow("pasted label completes it") << "paste" << workedExample.left(30) + QStringLiteral(";;;;;\n") << 1;
    }
    void endingCollectionCancelsTheDecoding()
    {
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(int, scans);

        Field field;
        field.type(workedExample.left(30));
        QVERIFY(field.state->collectingAscii());
        if (how == QLatin1String("delete"))
            field.state->userEdit(QString());
        else if (how == QLatin1String("clear"))
            field.state->clearPressed();
        else
            field.state->userEdit(text);
        QVERIFY(!field.state->collectingAscii());
        QCOMPARE(field.controller.text(), text);
        QCOMPARE(field.controller.cursorPosition(), int(text.size()));
        QCOMPARE(field.scans.count(), scans);

        // Waits well beyond the quiet period to catch a timer left running: it would decode the 30
        // digits late and overwrite a text that has since been replaced.
        QSignalSpy textChanges(&field.controller, &TextController::textChanged);
        field.pause(ScannerInputField::scanQuietPeriodMs + 300);
        QCOMPARE(textChanges.count(), 0);
        QVERIFY(!debugLines.contains(QStringLiteral("Verarbeite kompletten ASCII-Scan: 30 Zeichen")));
        QCOMPARE(field.scans.count(), scans);
    }

    // The prefix is recognised only when its seventh character arrives: after six the text stands
    // as typed, and with the closing 6 the field is emptied and the caret returns to 0.
    void typedScannerPrefixIsRemoved()
    {
        Field field;
        field.type(QStringLiteral("\\00002"));
        QCOMPARE(field.controller.text(), QStringLiteral("\\00002"));
        field.type(QStringLiteral("6"));
        QCOMPARE(field.controller.text(), QString());
        QCOMPARE(field.controller.cursorPosition(), 0);
        QCOMPARE(debugLines.last(), QStringLiteral("Windows-Scanner Präfix erkannt, entferne..."));

        // What follows is examined as usual.
        field.type(QStringLiteral("a;b;c;d;e;\n"));
        QCOMPARE(field.scannedTexts(), QStringList{QStringLiteral("a;b;c;d;e;\n")});

        // Pasted together with a whole burst, the digits are only looked at with the next change.
        field.state->userEdit(QStringLiteral("\\000026") + labelCodes);
        QCOMPARE(field.controller.text(), labelCodes);
        QCOMPARE(field.controller.cursorPosition(), int(labelCodes.size()));
        QVERIFY(!field.state->collectingAscii());
        // Removing the prefix used up the previous change, so the 33 digits left behind were not
        // examined. This key makes them 34, and that change starts the collecting.
        field.type(QStringLiteral("0"));
        QVERIFY(field.state->collectingAscii());
    }

    void labelIsCompleteOnceWhenItEnds_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("msPerKey");
        // The scans reported directly after the last key, and in the next column all scans
        // reported once the quiet period is over. The second list includes the first, so equal
        // lists mean that no scan was reported twice.
        QTest::addColumn<QStringList>("atOnce");
        QTest::addColumn<QStringList>("afterQuietPeriod");
        const QString lowerLabel = QStringLiteral("a;b;c;d;e;f");
        QTest::newRow("scanner, Enter") << lowerLabel + "\n" << scannerSpeedMs << QStringList{lowerLabel + "\n"}
                                        << QStringList{lowerLabel + "\n"};
        QTest::newRow("scanner, Tab") << lowerLabel + "\t" << scannerSpeedMs << QStringList{lowerLabel + "\t"}
                                      << QStringList{lowerLabel + "\t"};
        QTest::newRow("scanner, no suffix") << lowerLabel << scannerSpeedMs << QStringList() << QStringList{lowerLabel};
        // The carriage return ends the scan, and the line feed behind it neither joins the text
        // nor starts a second scan.
        QTest::newRow("scanner, CR LF") << lowerLabel + "\r\n" << scannerSpeedMs << QStringList{lowerLabel + "\r"}
                                        << QStringList{lowerLabel + "\r"};
        QTest::newRow("by hand, Enter") << lowerLabel + "\n" << handSpeedMs << QStringList{lowerLabel + "\n"}
                                        << QStringList{lowerLabel + "\n"};
        // At hand speed a pause ends nothing, even when the text already has six fields: an
        // operator may still be thinking.
        QTest::newRow("by hand, no Enter") << lowerLabel << handSpeedMs << QStringList() << QStringList();
        QTest::newRow("five semicolons and Enter")
            << QStringLiteral(";;;;;\n") << handSpeedMs << QStringList{";;;;;\n"} << QStringList{";;;;;\n"};
        // A scanner's suffix ends its scan however short: it gets its verdict.
        QTest::newRow("five parts, Enter") << QStringLiteral("a;b;c;d;e\n") << scannerSpeedMs
                                           << QStringList{"a;b;c;d;e\n"} << QStringList{"a;b;c;d;e\n"};
        QTest::newRow("serial alone, Enter") << QStringLiteral("000505\n") << scannerSpeedMs
                                             << QStringList{"000505\n"} << QStringList{"000505\n"};
        QTest::newRow("serial alone, no suffix")
            << QStringLiteral("000505") << scannerSpeedMs << QStringList() << QStringList{"000505"};
        // The same text as the serial above, but typed slowly: too few fields and no scanner's
        // pace, so Enter alone does not make it a scan.
        QTest::newRow("short text by hand, Enter")
            << QStringLiteral("000505\n") << handSpeedMs << QStringList() << QStringList();
        // A read of a character or two with its suffix, every key at a scanner's pace.
        QTest::newRow("two characters, Enter") << QStringLiteral("ab\n") << scannerSpeedMs << QStringList{"ab\n"}
                                                << QStringList{"ab\n"};
        QTest::newRow("one character, Tab") << QStringLiteral("7\t") << scannerSpeedMs << QStringList{"7\t"}
                                             << QStringList{"7\t"};
        QTest::newRow("two characters by hand, Enter") << QStringLiteral("ab\n") << handSpeedMs << QStringList()
                                                        << QStringList();
        // A slow scanner without a suffix still ends at its quiet period; a hand is slower.
        QTest::newRow("slow scanner, no suffix") << label << 70 << QStringList() << QStringList{label};
        // At 70 ms a key a full label still ends at the quiet period, while a text without
        // semicolons does not. The pace accepted for a short text is therefore stricter than the
        // one for a label.
        QTest::newRow("slow scanner, short text") << QStringLiteral("000505") << 70 << QStringList() << QStringList();
    }
    void labelIsCompleteOnceWhenItEnds()
    {
        QFETCH(QString, typed);
        QFETCH(int, msPerKey);
        QFETCH(QStringList, atOnce);
        QFETCH(QStringList, afterQuietPeriod);
        Field field;
        field.type(typed, msPerKey);
        QCOMPARE(field.scannedTexts(), atOnce);
        field.pause(ScannerInputField::scanQuietPeriodMs + 150);
        QCOMPARE(field.scannedTexts(), afterQuietPeriod);
        // Each scan logs one of these two messages, depending on its number of fields, so together
        // they must match the number of scans.
        QCOMPARE(debugLines.count(QStringLiteral("Normaler Scan mit Semikolons erkannt")) +
                     debugLines.count(QStringLiteral("Scan mit zu wenigen Feldern beendet")),
                 afterQuietPeriod.size());
    }

    void consecutiveScansNeverMerge_data()
    {
        QTest::addColumn<QStringList>("scans");
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<QStringList>("completed");
        const QString first = QStringLiteral("A;B;C;D;E;F");
        const QString second = QStringLiteral("G;H;I;J;K;L");
        const QString secondCodes = QStringLiteral("071059072059073059074059075059076");
        // The gaps lie on both sides of the quiet period: after 600 ms a scan without a suffix has
        // ended, after 300 ms it is still open. With a suffix 300 ms is enough.
        QTest::newRow("plain, no suffix") << QStringList{first, second} << 600 << QStringList{first, second};
        // Closer than the quiet period, scans without a suffix run together: one text, and
        // it can only fail, since no report holds the two labels as one.
        QTest::newRow("plain, no suffix, closer than the quiet period")
            << QStringList{first, second} << 300 << QStringList{first + second};
        QTest::newRow("plain, Enter") << QStringList{first + "\n", second + "\n"} << 300
                                      << QStringList{first + "\n", second + "\n"};
        QTest::newRow("bursts, Enter") << QStringList{workedExample + "\n", secondCodes + "\n"} << 300
                                       << QStringList{first, second};
        QTest::newRow("bursts, no suffix") << QStringList{workedExample, secondCodes} << 600
                                           << QStringList{first, second};
        // Without a suffix the 45 and the 33 digits form one run of 78. Less the prefix of 12,
        // that decodes to 22 characters, both labels in a row.
        QTest::newRow("bursts, no suffix, closer than the quiet period")
            << QStringList{workedExample, secondCodes} << 300 << QStringList{first + second};
        QTest::newRow("burst, then plain") << QStringList{workedExample + "\n", second + "\n"} << 300
                                           << QStringList{first, second + "\n"};
        // A Tab on its own after a finished scan must not be reported as a scan nor end up in the
        // next burst.
        QTest::newRow("burst, a stray Tab, burst") << QStringList{workedExample + "\n", "\t", secondCodes} << 1000
                                                   << QStringList{first, second};
    }
    void consecutiveScansNeverMerge()
    {
        QFETCH(QStringList, scans);
        QFETCH(int, gapMs);
        QFETCH(QStringList, completed);
        Field field;
        for (const QString &scan : scans) {
            field.type(scan);
            field.pause(gapMs);
        }
        field.pause(ScannerInputField::scanQuietPeriodMs + 150);
        QCOMPARE(field.scannedTexts(), completed);
        // A new scan replaces the text of the one before, so only the last may be left in the
        // field.
        QCOMPARE(field.controller.text(), completed.last());
    }

    void aStallInsideALabelNeverCutsIt_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("stallMs");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("completed");
        // Stalls in the last field, where a cut label would already look whole.
        const QString head = QStringLiteral("A;B;C;D;E;1000");
        // The codes of A;B;C;D;E;1000, 42 digits for 14 characters. The 049 typed after the stall
        // is the final 1.
        const QString codes = QStringLiteral("065059066059067059068059069059049048048048");
        // Both stalls have to stay below the quiet period. The next key adds 8 ms, so the longer
        // one makes a gap of 458 ms, and a quiet period of that length or less would cut the
        // label.
        for (const int stall : {300, 450}) {
            QTest::addRow("plain, Enter, %d ms", stall) << head << stall << "1\n" << head + "1\n";
            QTest::addRow("plain, Tab, %d ms", stall) << head << stall << "1\t" << head + "1\t";
            QTest::addRow("plain, no suffix, %d ms", stall) << head << stall << "1" << head + "1";
            QTest::addRow("codes, Enter, %d ms", stall) << codes << stall << "049\n" << head + "1";
            QTest::addRow("codes, no suffix, %d ms", stall) << codes << stall << "049" << head + "1";
        }
        QTest::newRow("plain, early in the label") << "A;B;C;" << 450 << "D;E;F\n" << "A;B;C;D;E;F\n";
    }
    void aStallInsideALabelNeverCutsIt()
    {
        QFETCH(QString, before);
        QFETCH(int, stallMs);
        QFETCH(QString, after);
        QFETCH(QString, completed);
        Field field;
        field.type(before);
        field.pause(stallMs);
        field.type(after);
        // Long enough for a text without a suffix to end and for the delayed step behind it to
        // run. The comparison then wants one scan, neither a cut one nor a repeated one.
        field.pause(ScannerInputField::scanQuietPeriodMs + ScannerInputField::refocusDelayMs);
        QCOMPARE(field.scannedTexts(), QStringList{completed});
    }

    // The field has to drain its input before it lets a quiet period end a scan. Otherwise the
    // rows would report 1000 as the last field and lose the final 1, although it had been typed in
    // time.
    void keysWaitingInTheQueueCountBeforeTheQuietPeriod_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("waiting");
        QTest::addColumn<QString>("completed");
        QTest::newRow("plain, no suffix") << "A;B;C;D;E;1000" << "1" << "A;B;C;D;E;10001";
        QTest::newRow("plain, Enter") << "A;B;C;D;E;1000" << "1\n" << "A;B;C;D;E;10001\n";
        QTest::newRow("codes") << "065059066059067059068059069059049048048048" << "049" << "A;B;C;D;E;10001";
    }
    void keysWaitingInTheQueueCountBeforeTheQuietPeriod()
    {
        QFETCH(QString, typed);
        QFETCH(QString, waiting);
        QFETCH(QString, completed);
        Field field;
        field.type(typed);
        // The application stalls while the scanner types the rest; the timer comes due
        // before the keys that were typed in time are delivered.
        field.waitingKeys = waiting;
        // Longer than the quiet period, so the timer comes due in here and the field fetches the
        // waiting keys. The empty queue checked next proves that it did.
        field.pause(600);
        QCOMPARE(field.waitingKeys, QString());
        // The fetched keys start the wait anew, so a text without a suffix needs a second quiet
        // period before it is reported.
        field.pause(ScannerInputField::scanQuietPeriodMs);
        QCOMPARE(field.scannedTexts(), QStringList{completed});
    }

    void keysWhileProcessingBecomeTheNextScan()
    {
        Field field;
        field.type(QStringLiteral("A;B;C;D;E;F\n"));
        QCOMPARE(field.scans.count(), 1);
        // What the screen does when it starts the run.
        field.state->closeText();
        // Disabling must not lose keys: a scanner goes on typing while the last scan is processed.
        // Since the old text was closed first, the new keys start a text of their own, and the
        // rest joins it after the field is enabled again.
        field.state->setEnabled(false);
        field.type(QStringLiteral("G;H;"));
        QCOMPARE(field.controller.text(), QStringLiteral("G;H;"));
        field.state->setEnabled(true);
        field.type(QStringLiteral("I;J;K;L\n"));
        QCOMPARE(field.scannedTexts(), (QStringList{"A;B;C;D;E;F\n", "G;H;I;J;K;L\n"}));
        // Editing a complete text makes it the operator's again.
        field.type(QStringLiteral("\n"));
        // Deleting the last field by an edit reopens the finished text. The X that follows is
        // therefore appended to it instead of starting a new one, and its Enter reports the
        // corrected label.
        field.state->userEdit(QStringLiteral("G;H;I;J;K;"));
        QCOMPARE(field.controller.text(), QStringLiteral("G;H;I;J;K;"));
        field.type(QStringLiteral("X\n"), handSpeedMs);
        QCOMPARE(field.scannedTexts().last(), QStringLiteral("G;H;I;J;K;X\n"));
    }

    void textIsCutAtTheCap()
    {
        Field field;
        // 1 << 20 is 1048576 characters, the number that the message below gives as the original
        // length.
        field.state->userEdit(QString(1 << 20, QLatin1Char(';')));
        QCOMPARE(field.controller.text().size(), ScannerInputField::maximumTextLength);
        QVERIFY(debugLines.contains(QStringLiteral("Eingabe zu lang, gekürzt auf 4096 Zeichen (statt 1048576)")));

        // A cut text is no label: the next key begins a new one.
        field.type(QStringLiteral("ab"));
        QCOMPARE(field.controller.text(), QStringLiteral("ab"));
        // The long text goes in at position 1, between a and b. The a stays in front, while the b
        // is pushed beyond the cap and cut off, so the text ends in sevens.
        field.state->paste(QString(1 << 20, QLatin1Char('7')), 1, 1);
        QCOMPARE(field.controller.text().size(), ScannerInputField::maximumTextLength);
        QVERIFY(field.controller.text().startsWith(QStringLiteral("a777")));
        QVERIFY(field.controller.text().endsWith(QStringLiteral("77")));
    }

    void controlCharacterFilter_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("edit");
        // The caret position handed over with the edit. In the rows that pass -1 the caret is
        // expected at the end of the filtered text.
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expectedCursor");
        // Whether the edit counts as a change at all: one change signal and one message, or
        // neither.
        QTest::addColumn<bool>("handled");

        QString everyRemoved;
        // All codes below 0x20 except Tab, line feed and carriage return, which are needed as scan
        // suffixes, and DEL added after the loop.
        for (char16_t c = 0; c < 0x20; ++c) {
            if (c != u'\t' && c != u'\n' && c != u'\r')
                everyRemoved.append(QChar(c));
        }
        everyRemoved.append(QChar(0x7F));

        QTest::newRow("pasted NUL, form feed, escape and DEL")
            << QString() << QStringLiteral(u"a\0b\fc\033d\177e\tf\ng\rh") << -1 << QStringLiteral("abcde\tf\ng\rh")
            << 11 << true;
        QTest::newRow("every removed character")
            << QString() << QStringLiteral("x") + everyRemoved + QStringLiteral("y") << -1 << QStringLiteral("xy") << 2
            << true;
        // The caret stood at 4, right behind the y. Two characters were removed before it, so it
        // moves to 2 and is still behind the y.
        QTest::newRow("caret keeps its place")
            << QStringLiteral("xz") << QStringLiteral(u"x\001\002y\003z") << 4 << QStringLiteral("xyz") << 2 << true;
        QTest::newRow("C1 controls and no-break space pass")
            << QString() << QStringLiteral(u"\x80\x85\xa0") << -1 << QStringLiteral(u"\x80\x85\xa0") << 3 << true;
        // After filtering, the text equals the old one, so the edit is dropped as a whole. The
        // caret stays at 2; taking the two removed characters off the 3 would have given 1.
        QTest::newRow("only removed characters")
            << QStringLiteral("ab") << QStringLiteral(u"a\033\177b") << 3 << QStringLiteral("ab") << 2 << false;
    }
    void controlCharacterFilter()
    {
        QFETCH(QString, before);
        QFETCH(QString, edit);
        QFETCH(int, cursor);
        QFETCH(QString, text);
        QFETCH(int, expectedCursor);
        QFETCH(bool, handled);

        Field field;
        field.controller.setText(before);
        // Created after the starting text is set, so that this write is not counted as a change by
        // the edit.
        QSignalSpy textChanges(&field.controller, &TextController::textChanged);
        field.state->userEdit(edit, cursor);
        QCOMPARE(field.controller.text(), text);
        QCOMPARE(field.controller.cursorPosition(), expectedCursor);
        QCOMPARE(textChanges.count(), handled ? 1 : 0);
        QCOMPARE(textChangeLines(), handled ? 1 : 0);
    }

    // A write through the controller is not input: neither a full label nor 45 digits of codes may
    // be logged, reported as a scan or collected.
    void programWritesNeverReachTheHandler()
    {
        Field field;
        field.controller.setText(QStringLiteral("a;b;c;d;e;f"));
        field.controller.setText(workedExample);
        field.controller.clear();
        QCOMPARE(textChangeLines(), 0);
        QCOMPARE(field.scans.count(), 0);
        QVERIFY(!field.state->collectingAscii());
    }

    void disabledFieldKeepsKeysButNotTheClearButton()
    {
        Field field;
        field.controller.setText(QStringLiteral("abc"));
        field.state->setEnabled(false);
        // The clear button has no effect while the field is disabled, whereas the key typed next
        // is still added to the text.
        field.state->clearPressed();
        QCOMPARE(field.controller.text(), QStringLiteral("abc"));
        field.type(QStringLiteral("d"));
        QCOMPARE(field.controller.text(), QStringLiteral("abcd"));

        field.state->setEnabled(true);
        field.state->clearPressed();
        QCOMPARE(field.controller.text(), QString());
        QCOMPARE(field.scans.count(), 0);
    }

    void delayedStepLeavesANewBurstAlone()
    {
        Field field;
        field.type(workedExample + QLatin1Char('\n'));
        QCOMPARE(field.scans.count(), 1);
        // The next burst ends before the delayed step of the previous one runs.
        field.pause(100);
        // 33 codes at 8 ms take 264 ms, so with the pause before them 364 ms have passed since the
        // first scan when the last one arrives.
        const QString codes = QStringLiteral("071059072059073059074059075059076");
        field.type(codes);
        QVERIFY(field.state->collectingAscii());
        QCOMPARE(field.focusRequests.count(), 0);
        field.pause(ScannerInputField::scanQuietPeriodMs);
        // This one request belongs to the first scan. The second scan is reported at the very end
        // of the pause, so its own request is not due yet.
        QCOMPARE(field.focusRequests.count(), 1);
        QCOMPARE(field.scannedTexts(), (QStringList{label, QStringLiteral("G;H;I;J;K;L")}));
        QCOMPARE(field.controller.text(), QStringLiteral("G;H;I;J;K;L"));
    }

    void removingTheFieldCancelsPendingSteps()
    {
        Field field;
        QSignalSpy textChanges(&field.controller, &TextController::textChanged);
        field.type(workedExample);
        // Remembers how many changes the typing caused; after the field is gone the number must
        // not grow, and the digits must stay undecoded.
        const int typedChanges = int(textChanges.count());
        field.state.reset();
        field.pause(ScannerInputField::scanQuietPeriodMs + 300);
        QCOMPARE(textChanges.count(), typedChanges);
        QCOMPARE(field.controller.text(), workedExample);

        // Removed between the decoding and its delayed focus step.
        Field decoded;
        decoded.type(workedExample);
        // This time the scan is reported before the field is removed, so it is the delayed focus
        // step that is still pending.
        decoded.pause(ScannerInputField::scanQuietPeriodMs);
        QCOMPARE(decoded.scans.count(), 1);
        QSignalSpy destroyed(decoded.state.get(), &QObject::destroyed);
        decoded.state.reset();
        // The object is gone at once, not at some later turn of the event loop, so a step that
        // still ran in the next pause would reach a deleted field.
        QCOMPARE(destroyed.count(), 1);
        decoded.pause(ScannerInputField::refocusDelayMs + 200);
        QCOMPARE(decoded.controller.text(), label);
    }

    // Consumed keys are those that a station's operator may hit by accident and that carry no
    // text; Enter, Delete and digits have to reach the field.
    void consumesKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("consumed");
        QTest::newRow("num lock") << int(Qt::Key_NumLock) << true;
        QTest::newRow("caps lock") << int(Qt::Key_CapsLock) << true;
        QTest::newRow("scroll lock") << int(Qt::Key_ScrollLock) << true;
        QTest::newRow("pause") << int(Qt::Key_Pause) << true;
        QTest::newRow("print screen") << int(Qt::Key_Print) << true;
        QTest::newRow("insert") << int(Qt::Key_Insert) << true;
        QTest::newRow("enter") << int(Qt::Key_Return) << false;
        QTest::newRow("delete") << int(Qt::Key_Delete) << false;
        QTest::newRow("digit") << int(Qt::Key_0) << false;
        QTest::newRow("system request") << int(Qt::Key_SysReq) << false;
    }
    void consumesKey()
    {
        QFETCH(int, key);
        QFETCH(bool, consumed);
        QCOMPARE(ScannerInputField::consumesKey(key, false), consumed);
        // Held down, the repeats pass on.
        QCOMPARE(ScannerInputField::consumesKey(key, true), false);
    }
};

// Runs with a core application only, so these tests need no display: the field's logic works
// without a window.
QTEST_GUILESS_MAIN(TestScannerInputField)
#include "tst_scanner_input_field.moc"
