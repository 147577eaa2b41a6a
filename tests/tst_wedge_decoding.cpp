/*
 * Data-driven Qt tests that pin how the text and digit bursts typed by a wedge scanner are turned
 * back into the label. A slot ending in _data fills a table, and its twin runs once per row,
 * fetching the columns by name. Debug output counts as a result too: a message handler from the
 * shared samples collects it in debugLines, which is emptied before a row runs. The conversion and
 * burst tests then compare text and messages, so a reworded or reordered message fails them.
 */
#include "wedge_samples.h"
#include "scan/wedge_decoding.h"

#include <QtTest>

namespace {
// The digits 000026, each sent as its code.
const QString prefixDigitsAsCodes = QStringLiteral("048048048048050054");

// Start of the message that carries the converted text. The decoded text is appended directly, so
// an empty result leaves just this string with its trailing space.
const QString converted = QStringLiteral("Konvertierter Text: ");
const QString withBackslash = QStringLiteral("Scanner-Präfix (mit Backslash) entfernt");

} // namespace

// Qt Test finds the private slots through the meta-object and treats initTestCase, cleanupTestCase
// and init as hooks around the tests, so their names must stay as they are.
class TestWedgeDecoding : public QObject
{
    Q_OBJECT

private slots:
    // The earlier handler is kept because captureDebug passes on to it whatever is not a debug
    // message, such as warnings.
    void initTestCase() { previousHandler = qInstallMessageHandler(captureDebug); }
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }
    // Runs before each data row as well as each test, so that messages from one row cannot leak
    // into the comparison of the next.
    void init() { debugLines.clear(); }

    void withoutTypedScannerPrefix_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("prefixed");
        QTest::addColumn<QString>("rest");
        QTest::newRow("prefix before a label") << QStringLiteral("\\000026A;B") << true << QStringLiteral("A;B");
        QTest::newRow("prefix alone") << QStringLiteral("\\000026") << true << QString();
        QTest::newRow("only the first prefix")
            << QStringLiteral("\\000026\\000026A") << true << QStringLiteral("\\000026A");
        // Where prefixed is false, rest is just a filler: the test does not compare it.
        QTest::newRow("no prefix") << label << false << QString();
        QTest::newRow("digits without the backslash") << QStringLiteral("000026A") << false << QString();
        QTest::newRow("prefix cut short") << QStringLiteral("\\00002") << false << QString();
        QTest::newRow("prefix inside the text") << QStringLiteral("A\\000026") << false << QString();
        QTest::newRow("empty") << QString() << false << QString();
    }
    void withoutTypedScannerPrefix()
    {
        QFETCH(QString, text);
        QFETCH(bool, prefixed);
        QFETCH(QString, rest);
        const std::optional<QString> unprefixed = WedgeDecoding::withoutTypedScannerPrefix(text);
        QCOMPARE(unprefixed.has_value(), prefixed);
        // A failed QCOMPARE leaves the function, so the optional holds a value whenever this
        // dereference is reached.
        if (prefixed)
            QCOMPARE(*unprefixed, rest);
    }

    void looksLikeAsciiCodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("burst");
        // These two rows fix the threshold: 30 digits, or ten codes, are the shortest burst.
        QTest::newRow("29 digits") << QString(29, QLatin1Char('1')) << false;
        QTest::newRow("30 digits") << QString(30, QLatin1Char('1')) << true;
        QTest::newRow("worked example") << workedExample << true;
        // A pattern ending in $ would accept this row, since $ also matches before a final line
        // feed.
        QTest::newRow("trailing line feed") << workedExample + QLatin1Char('\n') << false;
        QTest::newRow("space inside") << QStringLiteral("065 ") + labelCodes << false;
        // U+0661 is a digit in Unicode, so QChar::isDigit would accept it; the check has to be
        // limited to 0 to 9.
        QTest::newRow("non-ASCII digits") << QString(30, QChar(0x0661)) << false;
        QTest::newRow("empty") << QString() << false;
    }
    void looksLikeAsciiCodes()
    {
        QFETCH(QString, text);
        QFETCH(bool, burst);
        QCOMPARE(WedgeDecoding::looksLikeAsciiCodes(text), burst);
    }

    void convertAsciiCodesToText_data()
    {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("label") << labelCodes << label << QStringList();
        QTest::newRow("control codes before the first printable")
            << QStringLiteral("000026009031065") << QStringLiteral("A")
            << QStringList{QStringLiteral("Überspringe Steuerzeichen am Anfang: 0"),
                           QStringLiteral("Überspringe Steuerzeichen am Anfang: 26"),
                           QStringLiteral("Überspringe Steuerzeichen am Anfang: 9"),
                           QStringLiteral("Überspringe Steuerzeichen am Anfang: 31")};
        QTest::newRow("codes above 126 before the first printable")
            << QStringLiteral("127999065") << QStringLiteral("A")
            << QStringList{QStringLiteral("Unbekanntes Zeichen: 127"), QStringLiteral("Unbekanntes Zeichen: 999")};
        // Carriage return and line feed (13 and 10) vanish without a message, 0 and 26 are
        // reported as ignored, and 9 now counts as unknown, although it is skipped as a control
        // code before the first printable.
        QTest::newRow("control codes after the first printable")
            << QStringLiteral("065013010066000026009067") << QStringLiteral("ABC")
            << QStringList{QStringLiteral("Ignoriere Steuerzeichen: 0"), QStringLiteral("Ignoriere Steuerzeichen: 26"),
                           QStringLiteral("Unbekanntes Zeichen: 9")};
        // Code 32 counts as printable, so the 1 behind it is reported as unknown rather than as a
        // leading control code. The spaces at both ends go in the trimming.
        QTest::newRow("space ends the leading phase and is trimmed")
            << QStringLiteral("032001065032032") << QStringLiteral("A")
            << QStringList{QStringLiteral("Unbekanntes Zeichen: 1")};
        QTest::newRow("one leading backslash removed")
            << QStringLiteral("092065") << QStringLiteral("A") << QStringList();
        QTest::newRow("second backslash stays")
            << QStringLiteral("092092065") << QStringLiteral("\\A") << QStringList();
        // Codes 32, 92, 65 give a space, a backslash and A. The backslash is not the first
        // character and survives, which would not hold if trimming came before its removal.
        QTest::newRow("backslash behind a space stays")
            << QStringLiteral("032092065") << QStringLiteral("\\A") << QStringList();
        QTest::newRow("backslash after leading control codes removed")
            << QStringLiteral("000092065") << QStringLiteral("A")
            << QStringList{QStringLiteral("Überspringe Steuerzeichen am Anfang: 0")};
        QTest::newRow("incomplete last group ignored")
            << QStringLiteral("06506") << QStringLiteral("A") << QStringList();
        // The group 06x is dropped without a message, and reading goes on at the next group of
        // three.
        QTest::newRow("group that is not a number skipped")
            << QStringLiteral("06x065") << QStringLiteral("A") << QStringList();
        QTest::newRow("range edges") << QStringLiteral("032126127") << QStringLiteral("~")
                                     << QStringList{QStringLiteral("Unbekanntes Zeichen: 127")};
        QTest::newRow("empty") << QString() << QString() << QStringList();
    }
    void convertAsciiCodesToText()
    {
        QFETCH(QString, codes);
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(WedgeDecoding::convertAsciiCodesToText(codes), text);
        QCOMPARE(debugLines, lines);
    }

    void decodeAsciiBurst_data()
    {
        QTest::addColumn<QString>("burst");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("worked example") << workedExample << label << QStringList{withBackslash, converted + label};
        // 47 digits leave a remainder of 2 when divided by 3, so two are cut from the end; the
        // message names the new length, 45.
        QTest::newRow("two stray digits more")
            << workedExample + QStringLiteral("78") << label
            << QStringList{QStringLiteral("Angepasste Länge: 45 (entfernt: 2 Zeichen)"), withBackslash,
                           converted + label};
        // No message about skipped control codes is expected, because these nine digits are cut
        // off before the conversion.
        QTest::newRow("prefix without backslash")
            << QStringLiteral("000000026") + labelCodes << label
            << QStringList{QStringLiteral("Scanner-Präfix (ohne Backslash) entfernt"), converted + label};
        QTest::newRow("no prefix") << labelCodes << label << QStringList{converted + label};
        QTest::newRow("prefix alone") << burstPrefix << QString() << QStringList{withBackslash, converted};
        // Behind the label the prefix is converted like other codes: 092 becomes a backslash,
        // while 0, 0 and 26 are reported and dropped.
        QTest::newRow("prefix at the end stays a code")
            << labelCodes + burstPrefix << label + QLatin1Char('\\')
            << QStringList{QStringLiteral("Ignoriere Steuerzeichen: 0"), QStringLiteral("Ignoriere Steuerzeichen: 0"),
                           QStringLiteral("Ignoriere Steuerzeichen: 26"), converted + label + QLatin1Char('\\')};
        // 048 four times, 050 and 054 convert to 000026, which is removed from the text
        // afterwards. The message with the converted text therefore still shows it.
        QTest::newRow("prefix digits sent as codes")
            << prefixDigitsAsCodes + labelCodes << label
            << QStringList{converted + QStringLiteral("000026") + label,
                           QStringLiteral("Präfix \"000026\" aus konvertiertem Text entfernt")};
        QTest::newRow("both prefixes")
            << burstPrefix + prefixDigitsAsCodes + labelCodes << label
            << QStringList{withBackslash, converted + QStringLiteral("000026") + label,
                           QStringLiteral("Präfix \"000026\" aus konvertiertem Text entfernt")};
        // 21 digits are decoded here, so the minimum of 30 belongs to looksLikeAsciiCodes and not
        // to this function.
        QTest::newRow("prefix digits inside the label stay")
            << QStringLiteral("065") + prefixDigitsAsCodes << QStringLiteral("A000026")
            << QStringList{converted + QStringLiteral("A000026")};
    }
    void decodeAsciiBurst()
    {
        QFETCH(QString, burst);
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(WedgeDecoding::decodeAsciiBurst(burst), text);
        QCOMPARE(debugLines, lines);
    }
    // A whole text typed at once into a field that is no scan field: decoded as a scan is.
    void decodeWholeText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        // Qt Test turns a plain literal into a QString, so it fits the QString columns.
        QTest::newRow("plain text stays") << "ACK-LINE-9" << "ACK-LINE-9";
        QTest::newRow("a burst with its prefix") << workedExample << label;
        QTest::newRow("a burst without one") << labelCodes << label;
        QTest::newRow("the typed prefix before a text") << QStringLiteral("\\000026ACK-1") << "ACK-1";
        // Ten digits stay below the threshold of 30; read as codes, 065, 067 and 075 would have
        // become ACK.
        QTest::newRow("too few digits for a burst") << "0650670750" << "0650670750";
    }
    void decodeWholeText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QCOMPARE(WedgeDecoding::decodeWholeText(typed), text);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestWedgeDecoding)
#include "tst_wedge_decoding.moc"
