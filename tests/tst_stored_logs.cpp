/*
 * Holds StoredLogs::decode to strict JSON and StoredLogs::encode to a form that decode reads back
 * unchanged. decode returns an optional list: no value for an unreadable text, an empty list for a
 * readable log without entries. The table functions build their texts with entryJson, arrayOf and
 * nested, so that a row can depart from a readable log in a single place. decodesJsonOnly then
 * compares the number of entries, decodesStrings the value of one scanned text,
 * encodedEntriesReadBack whole entries after a round trip, and the last test the stored text
 * itself.
 */
#include "scanlog/stored_logs.h"

#include <QTest>

namespace {

// The same moment that entryJson writes as text. The 7 is milliseconds, so a reader that dropped
// the fraction .007 would fail the comparison in decodesJsonOnly.
const LocalTimestamp at(QDate(2024, 3, 5), QTime(8, 4, 9, 7));

// One stored entry with the scanned text and any further members as written.
QString entryJson(const QString &scannedText = QStringLiteral(R"("a")"), const QString &further = QString())
{
    // scannedText is a JSON value as written, its quotes included, so a row can also pass 0 or an
    // array. further has to bring its own leading comma and lands behind timestamp, which makes a
    // key repeated there the last of its name. Both go in with one arg call: with two calls, a %2
    // inside scannedText would be replaced as well.
    return QStringLiteral(
               R"({"scannedText":%1,"foundText":"b","success":true,"timestamp":"2024-03-05T08:04:09.007"%2})")
        .arg(scannedText, further);
}

QString arrayOf(const QString &element)
{
    return "[" + element + "]";
}

// A value of depth arrays inside each other.
QString nested(int depth)
{
    // The innermost array is empty: depth 3 gives [[[]]].
    return QString(depth, u'[') + QString(depth, u']');
}

} // namespace

// Qt Test runs the private slots as tests and fills a test's table from the slot of the same name
// with _data, so such a pair has to be renamed together.
class TestStoredLogs : public QObject
{
    Q_OBJECT

private slots:
    // An unreadable text gives no entries at all, not those before the damage: several rows put a
    // good entry in front of the bad part and still expect -1.
    void decodesJsonOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("readable"); // entries read, -1 when unreadable

        const QString entry = entryJson();
        // An empty log is a readable one, so 0 has to stay distinct from -1.
        QTest::newRow("empty array") << "[]" << 0;
        // Space, tab, carriage return and line feed are all that JSON takes as white space; the
        // form feed and no-break space rows below hold the reader to that.
        QTest::newRow("empty array, white space") << " \t\r\n[ \t\r\n] \t\r\n" << 0;
        QTest::newRow("one entry") << arrayOf(entry) << 1;
        // The first entry has white space between its tokens, the second is compact, and both have
        // to count.
        QTest::newRow("white space around every token")
            << " [ { \"scannedText\" : \"a\" ,\n\"foundText\"\t:\"b\",\r\n\"success\": true , "
               "\"timestamp\" : \"2024-03-05T08:04:09.007\" } ,\n" +
                   entry + " ]\n"
            << 2;
        QTest::newRow("members in another order")
            << R"([{"timestamp":"2024-03-05T08:04:09.007","success":true,"foundText":"b","scannedText":"a"}])" << 1;
        QTest::newRow("escaped key") << R"([{"scanned\u0054ext":"a","foundText":"b","success":true,)"
                                        R"("timestamp":"2024-03-05T08:04:09.007"}])"
                                     << 1;
        // Members that an entry does not use are passed over whatever their kind, but their syntax
        // still counts, as the number and literal rows further down show.
        QTest::newRow("further members of every kind")
            << arrayOf(entryJson(R"("a")", R"(,"n":-0.5e+3,"z":null,"o":{"k":[1,{"x":[]},"s",false]},"e":{})")) << 1;
        // Of repeated keys QJsonDocument took the last; which one the writer meant is unknown.
        QTest::newRow("repeated key") << arrayOf(entryJson(R"("a")", R"(,"success":false)")) << -1;
        // The regular success is well typed and comes first. Reading it and passing over the
        // second would accept this text.
        QTest::newRow("repeated key, last mistyped") << arrayOf(entryJson(R"("a")", R"(,"success":1)")) << -1;
        QTest::newRow("repeated timestamp, last unreadable")
            << arrayOf(entryJson(R"("a")", R"(,"timestamp":"gestern")")) << -1;
        // The two spellings differ as written and are equal once unescaped, which counts as a
        // repetition.
        QTest::newRow("repeated key, once escaped") << arrayOf(entryJson(R"("a")", R"(,"scanned\u0054ext":"a")")) << -1;
        QTest::newRow("repeated further key") << arrayOf(entryJson(R"("a")", R"(,"n":1,"n":1)")) << -1;
        QTest::newRow("repeated key in a nested object") << arrayOf(entryJson(R"("a")", R"(,"o":{"k":1,"k":2})")) << -1;
        // Keys have to be unique within one object only: k may hold an object with its own k, both
        // objects in l have one, and the second entry repeats the names of the first.
        QTest::newRow("same key in different objects")
            << "[" + entryJson(R"("a")", R"(,"k":{"k":{"k":1}},"l":[{"k":1},{"k":2}])") + "," + entry + "]" << 2;
        // Four different keys. The reader puts U+FDD0 in place of a lone surrogate's escape, which
        // would make the first three equal, so they have to be compared by what was written.
        QTest::newRow("keys that differ in a lone surrogate")
            << arrayOf(entryJson(R"("a")", R"(,"n\ud800":1,"n\ud801":1,"n\ufdd0":1,"n":1)")) << 1;
        QTest::newRow("repeated key with a lone surrogate")
            << arrayOf(entryJson(R"("a")", R"(,"n\ud800":1,"n\ud800":2)")) << -1;
        // The outer array and the entry's object count as two levels: 1022 + 2 = 1024 is the
        // deepest text read, and 1023 + 2 = 1025 is refused.
        QTest::newRow("nested 1024 deep") << arrayOf(entryJson(R"("a")", ",\"n\":" + nested(1022))) << 1;
        QTest::newRow("nested 1025 deep") << arrayOf(entryJson(R"("a")", ",\"n\":" + nested(1023))) << -1;
        // Deep enough that a reader calling itself for each level, without a limit, could exhaust
        // the stack instead of returning.
        QTest::newRow("nested 100000 deep") << arrayOf(entryJson(R"("a")", ",\"n\":" + nested(100000))) << -1;
        QTest::newRow("unclosed 100000 deep") << arrayOf(entryJson(R"("a")", ",\"n\":" + QString(100000, u'['))) << -1;

        // A text without any value is unreadable; it does not stand for an empty log.
        QTest::newRow("empty text") << "" << -1;
        QTest::newRow("white space only") << " \n" << -1;
        QTest::newRow("form feed between tokens") << "[\f]" << -1;
        QTest::newRow("no-break space between tokens") << QString("[") + QChar(0xA0) + "]" << -1;
        QTest::newRow("text after the array") << arrayOf(entry) + " x" << -1;
        QTest::newRow("second array") << "[][]" << -1;
        // The NUL is appended as a QChar because a NUL inside the literal would end the C string,
        // leaving a readable [].
        QTest::newRow("NUL after the array") << QString("[]") + QChar(0) << -1;
        QTest::newRow("cut off") << "[" + entry << -1;
        QTest::newRow("cut off in a string") << "[{\"scannedText\":\"a" << -1;
        QTest::newRow("comma after the last element") << "[" + entry + ",]" << -1;
        // The lone comma lands between the timestamp and the closing brace.
        QTest::newRow("comma after the last member") << arrayOf(entryJson(R"("a")", ",")) << -1;
        QTest::newRow("two commas") << "[" + entry + ",," + entry + "]" << -1;
        QTest::newRow("no comma") << "[" + entry + entry + "]" << -1;
        QTest::newRow("no colon") << arrayOf(entryJson(R"("a")", R"(,"n" 1)")) << -1;
        QTest::newRow("unquoted key") << arrayOf(entryJson(R"("a")", ",n:1")) << -1;
        QTest::newRow("single quotes") << arrayOf(entryJson("'a'")) << -1;
        QTest::newRow("comment") << "[/* */]" << -1;
        QTest::newRow("line comment") << "[]// x" << -1;
        // U+FEFF is kept inside strings (see decodesStrings) but is no white space between tokens,
        // so it may not stand before the array.
        QTest::newRow("byte order mark") << QChar(0xFEFF) + arrayOf(entry) << -1;
        QTest::newRow("an object") << entry << -1;
        // The string's content would be a readable log, but it is not read a second time.
        QTest::newRow("a string") << R"("[]")" << -1;
        QTest::newRow("element not an object") << "[" + entry + ",[]]" << -1;
        QTest::newRow("nested array") << "[[" + entry + "]]" << -1;
        QTest::newRow("null element") << "[null]" << -1;

        QTest::newRow("no scannedText") << R"([{"foundText":"b","success":true,"timestamp":"2024-03-05"}])" << -1;
        QTest::newRow("no foundText") << R"([{"scannedText":"a","success":true,"timestamp":"2024-03-05"}])" << -1;
        QTest::newRow("no success") << R"([{"scannedText":"a","foundText":"b","timestamp":"2024-03-05"}])" << -1;
        QTest::newRow("no timestamp") << R"([{"scannedText":"a","foundText":"b","success":true}])" << -1;
        QTest::newRow("empty object") << "[{}]" << -1;
        // The word success occurs once in the entry, so replace changes the key and nothing else;
        // the same goes for true in the rows below.
        QTest::newRow("key in other case") << arrayOf(entryJson(R"("a")").replace("success", "Success")) << -1;
        QTest::newRow("success as number") << arrayOf(entryJson().replace("true", "1")) << -1;
        QTest::newRow("success as text") << arrayOf(entryJson().replace("true", "\"true\"")) << -1;
        QTest::newRow("success null") << arrayOf(entryJson().replace("true", "null")) << -1;
        QTest::newRow("scannedText as number") << arrayOf(entryJson("0")) << -1;
        QTest::newRow("scannedText as array") << arrayOf(entryJson(R"(["a"])")) << -1;
        // The timestamp becomes "gestern 08:04:09.007": a well-formed string, refused for its
        // content.
        QTest::newRow("unreadable timestamp") << arrayOf(entryJson().replace("2024-03-05T", "gestern ")) << -1;

        QTest::newRow("short \\u escape") << arrayOf(entryJson(R"("\u12")")) << -1;
        QTest::newRow("\\u escape with a non-hex digit") << arrayOf(entryJson(R"("\u12g4")")) << -1;
        // The text ends right behind the backslash, so the reader has to check for the end before
        // it looks at the escaped character.
        QTest::newRow("backslash at the end") << "[{\"scannedText\":\"\\" << -1;

        // Puts the value into the member n, which no entry uses, so a row passes or fails by JSON
        // syntax alone and not by a type check.
        const auto further = [](const QString &value) { return arrayOf(entryJson(R"("a")", ",\"n\":" + value)); };
        // A zero may stand alone or before a fraction or exponent; the exponent takes either case
        // and an optional sign.
        const QStringList numbers{"0", "-0", "7", "-12", "0.5", "1.25e10", "1E+2", "2e-3", "-0.0e0"};
        for (const QString &number : numbers)
            QTest::addRow("number %s", qPrintable(number)) << further(number) << 1;
        // Digits are needed on both sides of the point and after the e, and no zero may lead
        // another digit. With 1,5 the comma ends the number, and the 5 is then no key.
        const QStringList notNumbers{"01",   "-01", "00",        "007", "+1", "-",  "1e",   "1e+",
                                     "0x1F", "NaN", "-Infinity", "1,5", "1.", ".5", "1.e3", "-.5"};
        for (const QString &value : notNumbers)
            QTest::addRow("not a number %s", qPrintable(value)) << further(value) << -1;
        // What QJsonDocument forgave, reading a text other than the one stored.
        QTest::newRow("raw tab in a string") << arrayOf(entryJson("\"a\tb\"")) << -1;
        QTest::newRow("raw line feed in a string") << arrayOf(entryJson("\"a\nb\"")) << -1;
        QTest::newRow("raw line feed in a key") << arrayOf(entryJson(R"("a")", ",\"x\ny\":1")) << -1;
        QTest::newRow("raw NUL in a string") << arrayOf(entryJson(QString("\"a") + QChar(0) + "\"")) << -1;
        // 0x1F is the last unit that JSON wants escaped. It follows an escape, so a check that
        // stopped at the first backslash would miss it.
        QTest::newRow("raw unit 0x1f after an escape")
            << arrayOf(entryJson(QString("\"\\n") + QChar(0x1F) + "\"")) << -1;
        QTest::newRow("unknown escape") << arrayOf(entryJson(R"("\x41")")) << -1;
        QTest::newRow("escaped single quote") << arrayOf(entryJson("\"\\'\"")) << -1;
        QTest::newRow("\\U escape") << arrayOf(entryJson(R"("\U0041")")) << -1;
        // Bytes that are not UTF-8 reach us as U+FFFD, the settings file's reader replaces them
        // (see decodesStrings). A lone surrogate, which that reader makes of its own escapes
        // (\xd800), has no UTF-8 form: raw, it is such damage.
        QTest::newRow("raw lone high surrogate") << arrayOf(entryJson(QString("\"") + QChar(0xD83D) + "b\"")) << -1;
        QTest::newRow("raw lone low surrogate") << arrayOf(entryJson(QString("\"") + QChar(0xDE00) + "\"")) << -1;
        QTest::newRow("raw reversed pair")
            << arrayOf(entryJson(QString("\"") + QChar(0xDE00) + QChar(0xD83D) + "\"")) << -1;
        // An escaped and a raw half do not make a pair: the low one is still raw and alone.
        QTest::newRow("escape then raw low surrogate")
            << arrayOf(entryJson(QString("\"\\ud83d") + QChar(0xDE00) + "\"")) << -1;
        QTest::newRow("raw lone surrogate between tokens") << QString("[") + QChar(0xD800) + "]" << -1;
        // falsey begins with a whole literal and tru ends too early, so the token has to match in
        // full.
        const QStringList notLiterals{"tru", "True", "nul", "NULL", "falsey", "undefined"};
        for (const QString &value : notLiterals)
            QTest::addRow("not a literal %s", qPrintable(value)) << further(value) << -1;
    }

    void decodesJsonOnly()
    {
        QFETCH(QString, text);
        QFETCH(int, readable);
        const std::optional<QList<LogEntry>> read = StoredLogs::decode(text);
        // Folds both outcomes into one number; the cast gives QCOMPARE two operands of the same
        // type.
        QCOMPARE(read ? int(read->size()) : -1, readable);
        // The readable rows give their first entry the same found text and timestamp, so this
        // notices members that were mixed up although the count is right.
        if (read && !read->isEmpty()) {
            QCOMPARE(read->first().foundText(), QStringLiteral("b"));
            QCOMPARE(read->first().timestamp(), at);
        }
    }

    void decodesStrings_data()
    {
        QTest::addColumn<QString>("written"); // the scanned text's JSON string
        QTest::addColumn<QString>("text");

        // The two halves of U+1F600, the emoji in the rows below.
        const QChar high(0xD83D);
        const QChar low(0xDE00);
        QTest::newRow("empty") << R"("")"
                               << "";
        QTest::newRow("plain, non-ASCII") << QStringLiteral("\"Größe Ω 中文\"") << QStringLiteral("Größe Ω 中文");
        QTest::newRow("short escapes") << "\"\\\"\\\\\\/\\b\\f\\n\\r\\t\""
                                       << "\"\\/\b\f\n\r\t";
        QTest::newRow("\\u escapes, either case") << R"("\u0041\u00e4\u00C4\u20AC")" << QStringLiteral("AäÄ€");
        // The length 3 is passed because the text would otherwise end at its NUL.
        QTest::newRow("escaped NUL") << R"("a\u0000b")" << QString::fromUtf16(u"a\u0000b", 3);
        QTest::newRow("escaped controls") << R"("\u0001\u001F\u007f")" << QStringLiteral("\u0001\u001f\u007f");
        // An opening U+FEFF is easily taken for a byte order mark and dropped when text is
        // converted; here it has to stay, as the one at the end does.
        QTest::newRow("opening U+FEFF raw") << QStringLiteral("\"\ufeffa\ufeff\"") << QStringLiteral("\ufeffa\ufeff");
        QTest::newRow("opening U+FEFF escaped") << R"("\ufeffa\uFEFF")" << QStringLiteral("\ufeffa\ufeff");
        // What bytes of the settings file that are not UTF-8 arrive as.
        QTest::newRow("replacement character") << QStringLiteral("\"\ufffd\"") << QStringLiteral("\ufffd");
        QTest::newRow("raw pair") << QStringLiteral("\"\U0001F600\"") << QStringLiteral("\U0001F600");
        QTest::newRow("escaped pair") << R"("\ud83d\ude00")" << QStringLiteral("\U0001F600");
        QTest::newRow("escaped pair, upper case") << R"("\uD83D\uDE00")" << QStringLiteral("\U0001F600");
        // RFC 8259 lets a string escape a lone surrogate, and our writer does so for a text that
        // holds one.
        QTest::newRow("lone high surrogate") << R"("a\ud83db")" << QString("a") + high + "b";
        QTest::newRow("lone low surrogate at the end") << R"("a\ude00")" << QString("a") + low;
        QTest::newRow("reversed pair") << R"("\ude00\ud83d")" << QString(low) + high;
        // The second escape is no low surrogate and has to be read as a character of its own, not
        // swallowed with the first.
        QTest::newRow("high surrogate, then escaped letter") << R"("\ud83d\u0041")" << QString(high) + "A";
        // The escaped high surrogate stays alone and the raw pair behind it stays whole: D83D,
        // D83D, DE00.
        QTest::newRow("two high surrogates then low")
            << QStringLiteral("\"\\ud83d\U0001F600\"") << QString(high) + high + low;
        const QChar standIn(0xFDD0); // what the reader puts in place of a lone surrogate's escape
        QTest::newRow("U+FDD0 raw and escaped") << QString("\"") + standIn + "\\ufdd0\"" << QString(standIn) + standIn;
        QTest::newRow("U+FDD0 among lone surrogates")
            << QString("\"\\ufdd0\\ud800") + standIn + "\\uFDD0\\udc00\""
            << QString(standIn) + QChar(0xD800) + standIn + standIn + QChar(0xDC00);
        // This value brings further members with it, which entryJson places between scannedText
        // and foundText. Surrogates in their keys and nested values may not disturb the scanned
        // text read before them.
        QTest::newRow("lone surrogates in further members after it")
            << R"("\ufdd0","k\ud800":"\ufdd0\ud801","l":["\ud802",{"\ufdd0":"\ufdd0"}])" << QString(standIn);
        // JSON allows these raw, although U+2028 and U+2029 separate lines elsewhere.
        QTest::newRow("DEL and separators raw")
            << QStringLiteral("\"\u007f\u2028\u2029\"") << QStringLiteral("\u007f\u2028\u2029");
    }

    void decodesStrings()
    {
        QFETCH(QString, written);
        QFETCH(QString, text);
        const std::optional<QList<LogEntry>> read = StoredLogs::decode(arrayOf(entryJson(written)));
        // QVERIFY leaves the test when there is no value, so the lines below may dereference read.
        QVERIFY(read);
        QCOMPARE(read->size(), 1);
        QCOMPARE(read->first().scannedText(), text);
    }

    void encodedEntriesReadBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("quotes and backslashes") << "a\"b\\c\\\"";
        // Nine units, the NUL first, hence the explicit length.
        QTest::newRow("controls") << QString::fromUtf16(u"\u0000\u0001\b\t\n\u000b\f\r\u001f", 9);
        QTest::newRow("emoji and letters") << QStringLiteral("Größe \U0001F600 Ωμέγα");
        QTest::newRow("opening U+FEFF") << QStringLiteral("\ufeffa\ufeff");
        QTest::newRow("U+FDD0 and lone surrogates") << QStringLiteral("\ufdd0x\ufdd0") + QChar(0xDC00) + QChar(0xFDD0);
        // Six units: a reversed pair, x, then a lone high surrogate directly before a real pair.
        // Writer and reader have to agree on which of the last three belong together.
        QTest::newRow("lone and reversed surrogates")
            << QString(QChar(0xDE00)) + QChar(0xD83D) + "x" + QChar(0xD83D) + QChar(0xD83D) + QChar(0xDE00);
    }

    void encodedEntriesReadBack()
    {
        QFETCH(QString, text);
        // The text passes through both string members, once doubled, and success takes both
        // values. The first timestamp has a third constructor argument that at leaves out, so both
        // forms have to survive.
        const QList<LogEntry> entries{
            LogEntry(text, text + text, false, LocalTimestamp(at.date(), at.time(), 120)),
            LogEntry("x", text, true, at),
        };
        QCOMPARE(StoredLogs::decode(StoredLogs::encode(entries)), std::optional(entries));
    }

    // Stored escaped, as readers that take it for a byte order mark drop it raw (QJsonDocument,
    // and the versions of this app that read the log with it); elsewhere U+FEFF stays raw.
    void storedFormEscapesAnOpeningFeff()
    {
        const QList<LogEntry> entries{LogEntry(QStringLiteral("\ufeffa\ufeff"), QStringLiteral("\ufeff"), true, at)};
        // Only the U+FEFF that opens a string is escaped; the one behind the a stays raw. The
        // comparison also fixes the order of the members and the absence of white space.
        QCOMPARE(StoredLogs::encode(entries),
                 QStringLiteral("[{\"scannedText\":\"\\ufeffa\ufeff\",\"foundText\":\"\\ufeff\",\"success\":true,"
                                "\"timestamp\":\"2024-03-05T08:04:09.007\"}]"));
    }
};

// The include below is needed because a class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestStoredLogs)
#include "tst_stored_logs.moc"
