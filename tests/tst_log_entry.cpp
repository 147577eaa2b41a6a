/*
 * Checks the text and JSON forms of a log entry, of its timestamp and of the strings inside it.
 * Most tests are round trips: a value is written, compared with the exact expected text, then read
 * back and compared with the original. Bad input is reported in two ways, by an empty optional
 * from LocalTimestamp::fromString and by an AppError from LogEntry::fromJson. The JSON tests start
 * from sampleEntry and use objectOf to turn its ordered members into the QJsonObject that fromJson
 * takes. Expected values for zoned timestamps are computed in the local zone of the machine, so
 * they are not tied to one zone.
 */
#include "core/app_error.h"
#include "core/time_specs.h"
#include "scanlog/json_writer.h"
#include "scanlog/log_entry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

namespace {

// The time carries 7 ms and the parameter adds the microseconds below them, so the default of 120
// is written as .007120. Passing 0 gives the short form .007.
LogEntry sampleEntry(int microsecond = 120)
{
    return LogEntry("OV1;2;3;000505;450032383", "found", true,
                    LocalTimestamp(QDate(2024, 3, 5), QTime(8, 4, 9, 7), microsecond));
}

// Turns the ordered member list into a QJsonObject. The order is lost here, because QJsonObject
// keeps its keys sorted, so order has to be checked on the list itself.
QJsonObject objectOf(const JsonMembers &members)
{
    QJsonObject object;
    // Each value is a variant; the visitor picks the QJsonValue constructor for the type it holds,
    // so a bool stays a bool and a text stays a text.
    for (const auto &[key, value] : members)
        object.insert(key, std::visit([](const auto &scalar) { return QJsonValue(scalar); }, value));
    return object;
}

} // namespace

class TestLogEntry : public QObject
{
    Q_OBJECT

private slots:
    void timestampText_data()
    {
        QTest::addColumn<LocalTimestamp>("timestamp");
        QTest::addColumn<QString>("text");
        const QDate day(2024, 3, 5);
        // Without microseconds the fraction has three digits, with them six.
        QTest::newRow("no microseconds") << LocalTimestamp(day, QTime(8, 4, 9, 7)) << "2024-03-05T08:04:09.007";
        QTest::newRow("microseconds") << LocalTimestamp(day, QTime(8, 4, 9, 7), 120) << "2024-03-05T08:04:09.007120";
        // The microseconds alone decide the length: 0 ms and 1 µs still give six digits, .000001.
        QTest::newRow("one microsecond") << LocalTimestamp(day, QTime(8, 4, 9, 0), 1) << "2024-03-05T08:04:09.000001";
        QTest::newRow("last microsecond of a year")
            << LocalTimestamp(QDate(1999, 12, 31), QTime(23, 59, 59, 999), 999) << "1999-12-31T23:59:59.999999";
        QTest::newRow("midnight") << LocalTimestamp(QDate(2024, 2, 29), QTime(0, 0)) << "2024-02-29T00:00:00.000";
    }

    // Tests both directions on the same row. fromString returns an optional, and an empty one is
    // unequal to the timestamp, so a failed read shows up as a mismatch.
    void timestampText()
    {
        QFETCH(LocalTimestamp, timestamp);
        QFETCH(QString, text);
        QCOMPARE(timestamp.toString(), text);
        QCOMPARE(LocalTimestamp::fromString(text), timestamp);
    }

    // Forms that the reader accepts although toString does not write them: missing time parts
    // count as zero, and a zone is converted to local time.
    void timestampReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<LocalTimestamp>("expected");
        const QDate day(2024, 3, 5);
        QTest::newRow("date alone") << "2024-03-05" << LocalTimestamp(day, QTime(0, 0));
        QTest::newRow("blank separator, minutes") << "2024-03-05 08:04" << LocalTimestamp(day, QTime(8, 4));
        QTest::newRow("hour alone") << "2024-03-05T08" << LocalTimestamp(day, QTime(8, 0));
        QTest::newRow("comma fraction") << "2024-03-05t08:04:09,5" << LocalTimestamp(day, QTime(8, 4, 9, 500));
        // Digits after the sixth are dropped: .1234567 becomes 123 ms and 456 µs, and the 7 is
        // lost.
        QTest::newRow("seven fraction digits cut")
            << "2024-03-05T08:04:09.1234567" << LocalTimestamp(day, QTime(8, 4, 9, 123), 456);
        // The base for the zoned rows is 08:04:09.007 in UTC. Each expected value shifts it by the
        // offset and converts it with toLocalTime, as the reader's result is local.
        const QDateTime utc(day, QTime(8, 4, 9, 7), TimeSpecs::utc());
        QTest::newRow("UTC") << "2024-03-05T08:04:09.007120Z" << LocalTimestamp::fromDateTime(utc.toLocalTime(), 120);
        // Local clocks at +01:30 are ahead of UTC, so 5400 seconds are subtracted and the moment
        // is 06:34:09.007 UTC.
        QTest::newRow("offset") << "2024-03-05T08:04:09.007+01:30"
                                << LocalTimestamp::fromDateTime(utc.addSecs(-5400).toLocalTime());
        // An offset of -20:30 means 73800 seconds are added, which gives 04:34:09.007 UTC on the
        // following day.
        QTest::newRow("offset beyond 14 hours") << "2024-03-05T08:04:09.007-20:30"
                                                << LocalTimestamp::fromDateTime(utc.addSecs(73800).toLocalTime());
    }

    void timestampReading()
    {
        QFETCH(QString, text);
        QFETCH(LocalTimestamp, expected);
        QCOMPARE(LocalTimestamp::fromString(text), expected);
    }

    void timestampRejects_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("unpadded") << "2024-3-5T08:04:09.007";
        QTest::newRow("no such day") << "2024-02-30T08:04:09.007";
        QTest::newRow("hour 24") << "2024-03-05T24:00:00.000";
        QTest::newRow("minute 60") << "2024-03-05T08:60:00.000";
        QTest::newRow("dot without digits") << "2024-03-05T08:04:09.";
        QTest::newRow("trailing text") << "2024-03-05T08:04:09.007x";
        QTest::newRow("wrong separator") << "2024-03-05X08:04:09.007";
        QTest::newRow("leading blank") << " 2024-03-05T08:04:09.007";
        // Past the four year digits in every local zone, which lie within 14 hours of UTC.
        QTest::newRow("zone ends after year 9999") << "9999-12-31T23:59:59.999-23:59";
        // In UTC this is 00:01 on the last day before year 1. Even a zone 14 hours ahead shows
        // only 14:01 on that day, so the text is rejected wherever the test runs.
        QTest::newRow("zone ends before year 1") << "0001-01-01T00:00:00+23:59";
    }

    // Rejection is an empty optional, not an exception, so callers have to check the result before
    // using it.
    void timestampRejects()
    {
        QFETCH(QString, text);
        QVERIFY(!LocalTimestamp::fromString(text).has_value());
    }

    // Whatever the reader accepts is written back in a form that it reads again, also where a
    // zone moves the time across the first or the last year that four digits hold.
    void acceptedTimestampsReadAgain_data()
    {
        QTest::addColumn<QString>("text");
        // This is 04:00 UTC on the first day of year 10000. Zones at least five hours behind UTC
        // still show year 9999, the others do not, so acceptance depends on the machine.
        QTest::newRow("last day, west of UTC") << "9999-12-31T23:00:00-05:00";
        QTest::newRow("last day, east of UTC") << "9999-12-31T23:00:00+05:00";
        QTest::newRow("last moment, UTC") << "9999-12-31T23:59:59.999999Z";
        QTest::newRow("last moment, local") << "9999-12-31T23:59:59.999999";
        // The mirror case: 20:00 UTC on the day before year 1, which reaches year 1 only in zones
        // at least four hours ahead.
        QTest::newRow("first day, east of UTC") << "0001-01-01T01:00:00+05:00";
        QTest::newRow("first day, west of UTC") << "0001-01-01T01:00:00-05:00";
        QTest::newRow("first moment, UTC") << "0001-01-01T00:00:00Z";
        QTest::newRow("first moment, local") << "0001-01-01T00:00:00";
        QTest::newRow("fraction cut, with zone") << "2024-03-05T08:04:09.1234567+13:45";
    }

    void acceptedTimestampsReadAgain()
    {
        QFETCH(QString, text);
        const std::optional<LocalTimestamp> read = LocalTimestamp::fromString(text);
        if (!read)
            return; // rejected in this machine's zone: nothing is written back
        const QString written = read->toString();
        QCOMPARE(LocalTimestamp::fromString(written), read);
        // Date, separator and time with milliseconds take 10 + 1 + 12 = 23 characters; three more
        // digits for the microseconds make 26.
        QCOMPARE(written.size(), read->microsecond() ? 26 : 23);
    }

    // The clock is read before and after the call, so the result must lie between the two
    // readings, whatever the time is.
    void nowIsLocalTimeWithMicroseconds()
    {
        const QDateTime before = QDateTime::currentDateTime();
        const LocalTimestamp now = LocalTimestamp::now();
        const QDateTime after = QDateTime::currentDateTime();
        QVERIFY(before <= now.toDateTime() && now.toDateTime() <= after);
        // The field holds just the part below one millisecond, so 1000 would already belong to the
        // milliseconds.
        QVERIFY(now.microsecond() >= 0 && now.microsecond() < 1000);
        QCOMPARE(LocalTimestamp::fromString(now.toString()), now);
    }

    void toJsonKeepsMemberOrder()
    {
        const JsonMembers expected = {{"scannedText", QStringLiteral("OV1;2;3;000505;450032383")},
                                      {"foundText", QStringLiteral("found")},
                                      {"success", true},
                                      {"timestamp", QStringLiteral("2024-03-05T08:04:09.007120")}};
        // The member list is compared directly, before objectOf sorts the keys, so this is the
        // check that covers order.
        QCOMPARE(sampleEntry().toJson(), expected);
        QCOMPARE(LogEntry::fromJson(objectOf(sampleEntry().toJson())), sampleEntry());
        // Zero microseconds takes the short timestamp form through the same round trip.
        QCOMPARE(LogEntry::fromJson(objectOf(sampleEntry(0).toJson())), sampleEntry(0));
    }

    // Each row damages one of the four members by removing it, giving it the wrong type or making
    // its text unreadable.
    void fromJsonIsStrict_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value"); // Undefined removes the member
        QTest::newRow("no scannedText") << "scannedText" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("no foundText") << "foundText" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("no success") << "success" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("no timestamp") << "timestamp" << QJsonValue(QJsonValue::Undefined);
        // No conversion between types takes place: neither the number 1 nor the text "true" counts
        // as a bool.
        QTest::newRow("success as number") << "success" << QJsonValue(1);
        QTest::newRow("success as text") << "success" << QJsonValue("true");
        QTest::newRow("scannedText null") << "scannedText" << QJsonValue(QJsonValue::Null);
        QTest::newRow("foundText as number") << "foundText" << QJsonValue(0);
        QTest::newRow("timestamp as number") << "timestamp" << QJsonValue(1709625849007.0);
        QTest::newRow("timestamp unreadable") << "timestamp" << QJsonValue("05.03.2024 08:04:09");
    }

    void fromJsonIsStrict()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        // Starting from a valid object and changing a single member ensures that the error comes
        // from that member.
        QJsonObject json = objectOf(sampleEntry().toJson());
        if (value.isUndefined())
            json.remove(key);
        else
            json.insert(key, value);
        try {
            LogEntry::fromJson(json);
            QFAIL("no error raised");
        } catch (const AppError &error) {
            QCOMPARE(error.kind(), "FormatException");
        }
    }

    // Strictness covers the four known members only. An extra one is ignored and does not alter
    // the entry read.
    void fromJsonIgnoresFurtherMembers()
    {
        QJsonObject json = objectOf(sampleEntry().toJson());
        json.insert("extra", QJsonArray{1, 2});
        QCOMPARE(LogEntry::fromJson(json), sampleEntry());
    }

    void toLogString_data()
    {
        QTest::addColumn<LogEntry>("entry");
        QTest::addColumn<QString>("line");
        const LocalTimestamp at(QDate(2024, 3, 5), QTime(8, 4, 9, 7));
        QTest::newRow("success") << sampleEntry()
                                 << "scanned text: OV1;2;3;000505;450032383, found text: found, result: success, "
                                    "2024-03-05T08:04:09.007120";
        // The log line takes the texts as they are, without quoting or escaping, so a line break
        // in the scanned text also breaks the log line. An empty found text leaves nothing between
        // its label and the comma.
        QTest::newRow("error, texts unquoted") << LogEntry("a, \"b\"\nc", "", false, at)
                                               << "scanned text: a, \"b\"\nc, found text: , result: error, "
                                                  "2024-03-05T08:04:09.007";
    }

    void toLogString()
    {
        QFETCH(LogEntry, entry);
        QFETCH(QString, line);
        QCOMPARE(entry.toLogString(), line);
    }

    void jsonStringEscaping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        // Together these two halves form U+1F600, the emoji used in the rows below; apart, each is
        // a lone surrogate.
        const QChar high(0xD83D);
        const QChar low(0xDE00);
        QTest::newRow("quote and backslash") << "a\"b\\c"
                                             << "\"a\\\"b\\\\c\"";
        QTest::newRow("short escapes") << "\b\t\n\f\r"
                                       << "\"\\b\\t\\n\\f\\r\"";
        // The length 4 is needed because the last character is NUL, where a read up to the
        // terminator would stop. These controls have no short escape and use four lower-case hex
        // digits.
        QTest::newRow("other controls lower-case")
            << QString::fromUtf16(u"\u0001\u001f\u000b\u0000", 4) << "\"\\u0001\\u001f\\u000b\\u0000\"";
        QTest::newRow("slash, DEL, separators unchanged")
            << QStringLiteral("/\u007f\u2028\u2029") << QStringLiteral("\"/\u007f\u2028\u2029\"");
        QTest::newRow("letters and emoji unchanged")
            << QStringLiteral("Größe Ωμέγα 中文 \U0001F600") << QStringLiteral("\"Größe Ωμέγα 中文 \U0001F600\"");
        QTest::newRow("lone high surrogate") << QString("a") + high + "b"
                                             << "\"a\\ud83db\"";
        QTest::newRow("lone low surrogate at the end") << QString("a") + low << "\"a\\ude00\"";
        QTest::newRow("reversed pair") << QString(low) + high << "\"\\ude00\\ud83d\"";
        // Pairing looks at direct neighbours: the first high half is followed by another high half
        // and is escaped, while the second joins the low half and stays an emoji.
        QTest::newRow("two high surrogates then low")
            << QString(high) + high + low << QStringLiteral("\"\\ud83d\U0001F600\"");
    }

    // appendString adds the surrounding quotes itself. Lone surrogates must be escaped to plain
    // ASCII, since toUtf8 could not carry them through unchanged.
    void jsonStringEscaping()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QString out;
        JsonWriter::appendString(out, text);
        QCOMPARE(out, written);
        // What is written reads back exactly, lone surrogates included.
        const QJsonDocument read = QJsonDocument::fromJson(("[" + out + "]").toUtf8());
        // The text was wrapped in brackets because a QJsonDocument holds an array or an object at
        // the top, so the string is read from index 0.
        QCOMPARE(read.array().at(0).toString(), text);
    }
};

QTEST_GUILESS_MAIN(TestLogEntry)
#include "tst_log_entry.moc"
