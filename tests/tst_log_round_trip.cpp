#include "scanlog/stored_logs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>

namespace {

constexpr int entriesPerRow = 1000;

// Entries whose texts are drawn from the given characters, with lengths from 0 to 60 and
// timestamps anywhere in the years that the text form holds, half of them with microseconds.
QList<LogEntry> generatedEntries(const QString &characters, quint32 seed)
{
    QRandomGenerator random(seed);
    const auto text = [&] {
        QString out;
        for (int length = random.bounded(61); length > 0; --length)
            out.append(characters.at(random.bounded(int(characters.size()))));
        return out;
    };
    QList<LogEntry> entries;
    for (int i = 0; i < entriesPerRow; ++i) {
        QString scannedText = text();
        QString foundText = text();
        const QDate date = QDate(1, 1, 1).addDays(random.bounded(QDate(1, 1, 1).daysTo(QDate(9999, 12, 31)) + 1));
        const QTime time = QTime(0, 0).addMSecs(random.bounded(24 * 3600 * 1000));
        const int microsecond = random.bounded(2) ? random.bounded(1000) : 0;
        entries.append(LogEntry(std::move(scannedText), std::move(foundText), random.bounded(2) == 1,
                                LocalTimestamp(date, time, microsecond)));
    }
    return entries;
}

QString unitsFrom(char16_t first, char16_t last)
{
    QString units;
    for (char16_t unit = first; unit <= last; ++unit)
        units.append(QChar(unit));
    return units;
}

} // namespace

// Whatever the log holds, what our writer stores reads back to the same entries.
class TestLogRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void entriesReadBackEqual_data()
    {
        QTest::addColumn<QString>("characters");
        // Text holding lone surrogates is not valid UTF-8, so no reader of bytes sees it.
        QTest::addColumn<bool>("qtReaderHoldsThem");

        QTest::newRow("labels") << QStringLiteral("0123456789;-/ABCOVabc") << true;
        QTest::newRow("printable ASCII") << unitsFrom(0x20, 0x7e) << true;
        QTest::newRow("control characters") << unitsFrom(0x00, 0x20) + unitsFrom(0x7f, 0xa0) << true;
        QTest::newRow("quotes and backslashes") << QStringLiteral("\"\\/\\u0041\\\"") << true;
        QTest::newRow("non-Latin letters and emoji")
            << QStringLiteral("äöüßăîșțÄ€ЖжΩ中文") + QStringLiteral("😀🇩🇪") << true;
        QTest::newRow("separators and byte order marks")
            << QStringLiteral("\u2028\u2029\ufeff\ufffe\uffff\u0085\u200b") << true;
        QTest::newRow("lone surrogates") << QStringLiteral("a\"") + unitsFrom(0xd7ff, 0xe000) << false;
    }

    void entriesReadBackEqual()
    {
        QFETCH(QString, characters);
        QFETCH(bool, qtReaderHoldsThem);
        const QList<LogEntry> entries = generatedEntries(characters, quint32(characters.size()));
        const QString stored = StoredLogs::encode(entries);

        const std::optional<QList<LogEntry>> read = StoredLogs::decode(stored);
        QVERIFY(read.has_value());
        QCOMPARE(read->size(), entries.size());
        for (qsizetype i = 0; i < entries.size(); ++i)
            QVERIFY2((*read)[i] == entries[i], qPrintable(entries[i].toLogString()));
        QCOMPARE(StoredLogs::encode(*read), stored);

        // Another JSON reader sees the same entries, where it can hold their texts.
        if (!qtReaderHoldsThem)
            return;
        QJsonParseError error;
        const QJsonArray array = QJsonDocument::fromJson(stored.toUtf8(), &error).array();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(array.size(), entries.size());
        for (qsizetype i = 0; i < entries.size(); ++i)
            QCOMPARE(LogEntry::fromJson(array[i].toObject()), entries[i]);
    }
};

QTEST_GUILESS_MAIN(TestLogRoundTrip)
#include "tst_log_round_trip.moc"
