// The station's record: every field comes back as written, after a restart too; the outbox
// hands out the oldest rows and forgets only what was sent; the history search; retention
// that never takes an unsent row; the schema's versions; and what a damaged file, a full disk
// and a sudden end of the process leave behind.

#include "sanitizer_scale.h"
#include "await_helpers.h"
#include "child_process.h"
#include "core/time_specs.h"
#include "record/local_record.h"
#include "record/record_database.h"
#include "record/record_rows.h"
#include "record/record_schema.h"
#include "record/record_settings.h"
#include "settings/settings_store.h"

#include <QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <optional>
#include <set>
#include <vector>

// Lets the settings tests carry an optional text as a data column, so that a key that was not
// stored (an empty optional) and a key stored as a blank text are two different cases. The macro
// has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The 123 milliseconds are there on purpose: a store that rounded times to whole seconds would
// bring back a different value, and the comparisons of whole rows would fail.
const QDateTime kBase(QDate(2024, 3, 5), QTime(8, 0, 0, 123), TimeSpecs::utc());

// Builds a row whose fields follow from `number`, except for the id, which is new at each call.
// Two calls with the same number therefore give two different rows, so a test has to keep the row
// it appended and compare with that one. An even number passes, an odd one fails, which is why
// tests that need a failure from an even number set `passed` themselves.
RecordedOutcome outcome(int number, const QDateTime &time = kBase)
{
    RecordedOutcome row;
    row.id = QUuid::createUuid();
    row.station = QStringLiteral("Linie 4 / Station 7");
    row.appVersion = QStringLiteral("1.0.0");
    // Padded with zeros to six digits in base ten: 505 becomes "000505". The label and the
    // report's path below are built from this padded form, not from the number.
    row.serialNumber = QStringLiteral("%1").arg(number, 6, 10, QChar(u'0'));
    row.orderNumber = QStringLiteral("450032383");
    row.label = QStringLiteral("OV231699-C;9030-330-023;25/03;%1;450032383;100024860").arg(row.serialNumber);
    row.passed = number % 2 == 0;
    row.statusText = QStringLiteral("Prüfbericht gefunden: „%1“").arg(number);
    row.foundText = row.label;
    row.timeUtc = time;
    row.utcOffsetSeconds = 3600;
    row.reportPath = QStringLiteral("/reports/Report_%1_450032383_PASS.csv").arg(row.serialNumber);
    row.reportSize = 1000 + number;
    row.reportModifiedUtc = time.addSecs(-90);
    // Hashing the number's digits gives 32 bytes of binary that differ from row to row, so a hash
    // stored with the wrong row would show in a comparison.
    row.reportSha256 = QCryptographicHash::hash(QByteArray::number(number), QCryptographicHash::Sha256);
    // Every third a scan kept during a hold, a repeat, held as a duplicate: they round-trip too.
    if (number % 3 == 0) {
        row.scannedAtUtc = time.addSecs(-40);
        row.earlierPassUtc = time.addDays(-2);
        row.heldAsDuplicate = true;
    }
    // Every origin, and the unknown one of a row added late from the scan log.
    static const QStringList origins{"wedge", "typed", "paste", "camera", "serial", "unknown"};
    // The remainder by six picks the origin: 505 gives index 1, "typed", and 509 gives index 5,
    // "unknown". The round trip's rows 505 to 510 thus go through all six origins.
    row.origin = origins.at(number % origins.size());
    return row;
}

// The counterpart of `outcome` for acknowledgements, again with a new id at each call. The number
// goes into the label without padding, and its parity chooses between the two values of `by`: 3
// gives "code", 4 gives "button".
RecordedAcknowledgement acknowledgement(int number, const QDateTime &time = kBase)
{
    RecordedAcknowledgement row;
    row.id = QUuid::createUuid();
    row.station = QStringLiteral("Linie 4 / Station 7");
    row.appVersion = QStringLiteral("1.0.0");
    row.timeUtc = time;
    row.utcOffsetSeconds = 7200;
    row.failedLabel = QStringLiteral("OV231699-C;9030-330-023;25/03;%1;450032383;100024860").arg(number);
    row.failedAtUtc = time.addSecs(-30);
    row.reason = QStringLiteral("Stecker getauscht");
    row.by = number % 2 ? QStringLiteral("code") : QStringLiteral("button");
    row.waitingScans = number;
    return row;
}

// Keeps the order of the rows, because several tests compare the resulting lists to check the
// order of a batch and not just its content. It is a template so that both kinds of row can use
// it.
template <typename Row> QList<QUuid> idsOf(const QList<Row> &rows)
{
    QList<QUuid> ids;
    for (const Row &row : rows)
        ids.append(row.id);
    return ids;
}

// A file that cannot be opened reads as empty bytes, the same as a file that is empty, so the
// caller cannot tell these two apart from the result.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Replaces the whole content, since opening for writing alone truncates what was there; the folder
// has to exist already. The checks return from this helper and not from the test that called it: a
// failure is reported, yet the caller's next lines still run.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A connection of the test's own, on the test's thread, beside the record's.
QVariant valueIn(const QString &path, const QString &sql)
{
    // Lives for this one call. Settings that SQLite keeps per connection are this connection's own
    // here, so they have to be read through onRecordsConnection instead. The statement may also be
    // one that writes, as when a test sets the file's version.
    RecordDatabase database(path);
    return database.value(sql);
}

QStringList indexNames(const QString &path)
{
    RecordDatabase database(path);
    // SQLite makes indexes of its own for primary keys and unique columns, and those have no SQL
    // text; the condition leaves them out, so the list holds the ones the schema created by name.
    // Sorting lets a test compare with a fixed list.
    QSqlQuery names = database.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name"));
    QStringList found;
    while (names.next())
        found.append(names.value(0).toString());
    return found;
}

// The record's error messages name the file with the platform's separators, while the tests build
// paths with forward slashes. Without this the expected messages would not match on Windows.
QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// `count` outcomes, one a second from `first`, already sent, in one transaction of the test's
// own connection: a record as years of a busy station leave it.
void fillSent(const QString &path, int count, const QDateTime &first)
{
    RecordDatabase database(path);
    // The tables have to exist before the insert can be prepared, and no LocalRecord has opened
    // the file yet to create them.
    RecordSchema::migrate(database);
    // One transaction for the whole fill: outside it SQLite would commit after each insert, which
    // would take far too long for hundreds of thousands of rows.
    database.transaction([&] {
        // The number of placeholders follows from the column list, one more than its commas: "a,
        // b, c" has two commas and gives "?, ?, ?". A column added to outcomeColumns is counted
        // here without a change. Nothing is put into the outbox, and that is what makes these rows
        // count as sent.
        QSqlQuery insert = database.prepare("INSERT INTO outcomes (" + RecordRows::outcomeColumns + ") VALUES (" +
                                            QStringList(RecordRows::outcomeColumns.count(',') + 1, "?").join(", ") + ")");
        for (int number = 0; number < count; ++number) {
            RecordRows::bindOutcome(insert, outcome(number, first.addSecs(number)));
            database.exec(insert);
        }
    });
}

// Garbage over three pages in the middle of the bytes, as a failing disk leaves them.
void overwritePages(QByteArray &bytes)
{
    // Dividing and multiplying by 4096 rounds the middle down to the start of a page: 100000 bytes
    // give 50000, then 12 whole pages, then offset 49152. Whole pages are hit from their first
    // byte, so their page headers are destroyed along with the content.
    const qsizetype from = bytes.size() / 2 / 4096 * 4096;
    // The pattern depends on the position alone, so a failing run can be repeated exactly. The
    // second condition keeps the loop inside a file that ends before the three pages do.
    for (qsizetype at = from; at < from + 3 * 4096 && at < bytes.size(); ++at)
        bytes[at] = char(at * 37 + 11);
}

} // namespace

// Printed by QCOMPARE when rows differ.
char *toString(const RecordedOutcome &row)
{
    // QTest releases the returned text with delete[], which is why it has to come from qstrdup and
    // must not point into the temporary byte array. Times are printed with their milliseconds,
    // since a difference of one millisecond is enough to make two rows unequal.
    return qstrdup(QStringLiteral("{%1 station=%2 version=%3 label=%4 serial=%5 order=%6 passed=%7 status=%8 found=%9 "
                                  "time=%10 offset=%11 report=%12 size=%13 modified=%14 sha256=%15}")
                       .arg(row.id.toString(), row.station, row.appVersion, row.label, row.serialNumber,
                            row.orderNumber, row.passed ? QStringLiteral("yes") : QStringLiteral("no"), row.statusText,
                            row.foundText)
                       .arg(row.timeUtc.toString(Qt::ISODateWithMs))
                       .arg(row.utcOffsetSeconds)
                       .arg(row.reportPath)
                       .arg(row.reportSize)
                       .arg(row.reportModifiedUtc.toString(Qt::ISODateWithMs), QString::fromLatin1(row.reportSha256.toHex()))
                       .toUtf8()
                       .constData());
}

// Stands outside the anonymous namespace like the one above, where QCOMPARE can find it by the
// type of its argument.
char *toString(const RecordedAcknowledgement &row)
{
    return qstrdup(QStringLiteral("{%1 station=%2 version=%3 time=%4 offset=%5 label=%6 failed=%7 reason=%8 by=%9 "
                                  "waiting=%10}")
                       .arg(row.id.toString(), row.station, row.appVersion, row.timeUtc.toString(Qt::ISODateWithMs))
                       .arg(row.utcOffsetSeconds)
                       .arg(row.failedLabel, row.failedAtUtc.toString(Qt::ISODateWithMs), row.reason, row.by)
                       .arg(row.waitingScans)
                       .toUtf8()
                       .constData());
}

// Each private slot is one test, and a slot ending in _data supplies the rows for the test of the
// same name. Tests share no state: each works in a temporary folder of its own. The record does
// its work on a worker thread, so tests either await a task with QCoro::waitFor, which keeps the
// event loop turning, or block on a future. The file can be examined from two sides, through a
// second connection (valueIn) or through the record's own (onRecordsConnection).
class TestLocalRecord : public QObject
{
    Q_OBJECT

    // Runs a statement on the record's own connection, on its worker.
    static QVariant onRecordsConnection(LocalRecord &record, const QString &sql)
    {
        // Blocks this thread until the worker has run the job, without turning the event loop, so
        // signals queued for this thread are not delivered meanwhile. The statement is captured by
        // copy because the job runs on another thread.
        return record._run([sql](RecordDatabase &database) { return database.value(sql); }).result();
    }

private slots:
    void roundTripOfAnOutcome_data()
    {
        QTest::addColumn<RecordedOutcome>("row");
        QTest::newRow("every field set") << outcome(505);
        // Stands for an outcome without a report: size -1, an invalid time and no hash. The next
        // case but one has size 0, and the two must not be confused after a round trip.
        RecordedOutcome noReport = outcome(506);
        noReport.passed = false;
        noReport.reportPath.clear();
        noReport.reportSize = -1;
        noReport.reportModifiedUtc = QDateTime();
        noReport.reportSha256.clear();
        QTest::newRow("no report read") << noReport;
        // A report that exists and has no bytes: its size is 0 and its hash is the 32-byte SHA-256
        // of nothing, which is not the same as having no hash.
        RecordedOutcome emptyReport = outcome(507);
        emptyReport.reportSize = 0;
        emptyReport.reportSha256 = QCryptographicHash::hash(QByteArray(), QCryptographicHash::Sha256);
        QTest::newRow("empty report") << emptyReport;
        // The texts are null strings here, which a database may take as NULL. QString compares a
        // null text equal to an empty one, so either may come back, but the append must not be
        // refused for it.
        RecordedOutcome blank = outcome(508);
        blank.station = QString();
        blank.label = QString();
        blank.serialNumber = QString();
        blank.orderNumber = QString();
        blank.statusText = QString();
        blank.foundText = QString();
        QTest::newRow("texts left empty") << blank;
        RecordedOutcome awkward = outcome(509);
        // A quote would end an SQL text that was put together by hand, the percent sign,
        // underscore and star are wildcards of LIKE and GLOB, and the last character before the
        // space lies outside the 16-bit range and takes two QChars.
        awkward.label = QStringLiteral("O'V\"23;%_*\t\U0001F600 Größe");
        // Holds a zero character in the middle. QStringLiteral takes its length from the literal,
        // so " danach" belongs to the text; a store that passed it on as a zero-terminated string
        // would lose that end.
        awkward.foundText = QStringLiteral("Zeile 1\nZeile 2\r\n\u0000 danach");
        // The length of 4 has to be given, since the constructor would otherwise stop at the first
        // zero byte. Repeated eight times it makes 32 bytes, the length of a SHA-256, with zeros
        // at both ends and in between.
        awkward.reportSha256 = QByteArray("\x00\x01\xff\x00", 4).repeated(8);
        QTest::newRow("quotes, wildcards, control characters, zero bytes") << awkward;
        RecordedOutcome westward = outcome(510, QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999), TimeSpecs::utc()));
        // Minus 34200 seconds, nine and a half hours west: both the sign and the half hour have to
        // survive.
        westward.utcOffsetSeconds = -(9 * 3600 + 30 * 60);
        QTest::newRow("west of UTC, last millisecond of a century") << westward;
        // Counted in milliseconds from 1970 this time is negative, so it would come back wrong
        // from a store that took the value as unsigned.
        QTest::newRow("before 1970") << outcome(511, QDateTime(QDate(1969, 7, 20), QTime(20, 17, 40, 1), TimeSpecs::utc()));
    }
    void roundTripOfAnOutcome()
    {
        QFETCH(RecordedOutcome, row);
        QTemporaryDir folder;
        {
            LocalRecord record(folder.filePath("record.sqlite"));
            QCoro::waitFor(record.append(row));
            // The outbox and the history search are two ways of reading the same row. Comparing
            // both results with the row that was appended shows that neither of them leaves out a
            // field or mixes up two.
            const OutboxBatch batch = QCoro::waitFor(record.nextBatch(10));
            QCOMPARE(batch.outcomes, QList<RecordedOutcome>{row});
            QCOMPARE(QCoro::waitFor(record.search(HistoryQuery())), QList<RecordedOutcome>{row});
        }
        // And read by a fresh start from the file alone.
        LocalRecord reopened(folder.filePath("record.sqlite"));
        QCOMPARE(QCoro::waitFor(reopened.search(HistoryQuery())), QList<RecordedOutcome>{row});
    }

    void roundTripOfAnAcknowledgement_data()
    {
        QTest::addColumn<RecordedAcknowledgement>("row");
        QTest::newRow("every field set") << acknowledgement(3);
        RecordedAcknowledgement sparse = acknowledgement(4);
        sparse.failedAtUtc = QDateTime();
        sparse.reason = QString();
        sparse.failedLabel = QStringLiteral("Größe;\"Ω\"\n\U0001F600");
        QTest::newRow("failure time unknown, no reason") << sparse;
    }
    void roundTripOfAnAcknowledgement()
    {
        QFETCH(RecordedAcknowledgement, row);
        QTemporaryDir folder;
        {
            LocalRecord record(folder.filePath("record.sqlite"));
            QCoro::waitFor(record.append(row));
        }
        // The first record ended with the block above, so this one has the file alone to go by.
        // That the row is still handed out also shows that the queue itself is kept on disk and
        // not in memory.
        LocalRecord reopened(folder.filePath("record.sqlite"));
        const OutboxBatch batch = QCoro::waitFor(reopened.nextBatch(10));
        QCOMPARE(batch.acknowledgements, QList<RecordedAcknowledgement>{row});
        QVERIFY(batch.outcomes.isEmpty());
    }

    // The file is made where the application keeps its data, with its folder; WAL and the
    // tables of the latest version.
    void opensAndCreates()
    {
        QTemporaryDir folder;
        // Two levels of folders that do not exist yet: opening the record has to create them both,
        // since SQLite creates a file but not its folder.
        const QString path = folder.filePath("deep/er/record.sqlite");
        {
            LocalRecord record(path);
            QCoro::waitFor(record.open());
            // This setting belongs to a connection and is not stored in the file, so it has to be
            // asked of the record's own. With a write-ahead log, FULL syncs the log at each
            // commit, which is what lets a finished append outlive a power cut.
            QCOMPARE(onRecordsConnection(record, "PRAGMA synchronous").toInt(), 2); // FULL
        }
        QVERIFY(QFile::exists(path));
        // The journal mode and the schema's version are properties of the file, so a second
        // connection can read them after the record has closed.
        QCOMPARE(valueIn(path, "PRAGMA journal_mode").toString(), QStringLiteral("wal"));
        QCOMPARE(valueIn(path, "PRAGMA user_version").toInt(), RecordSchema::latestVersion());
        QVERIFY(LocalRecord::defaultFilePath().endsWith(QStringLiteral("/record.sqlite")));
    }

    void nextBatchTakesTheOldest_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QList<int>>("outcomes"); // positions in the order appended
        QTest::addColumn<QList<int>>("acknowledgements");
        // Appended: outcome 0, acknowledgement 1, outcome 2, outcome 3, acknowledgement 4.
        QTest::newRow("all") << 100 << QList<int>{0, 2, 3} << QList<int>{1, 4};
        // The limit counts both kinds together: of the five rows it takes positions 0, 1 and 2,
        // which are two outcomes and one acknowledgement, and not three of each kind.
        QTest::newRow("the oldest three") << 3 << QList<int>{0, 2} << QList<int>{1};
        QTest::newRow("the oldest one") << 1 << QList<int>{0} << QList<int>{};
        QTest::newRow("none asked") << 0 << QList<int>{} << QList<int>{};
    }
    void nextBatchTakesTheOldest()
    {
        QFETCH(int, limit);
        QFETCH(QList<int>, outcomes);
        QFETCH(QList<int>, acknowledgements);
        QTemporaryDir folder;
        LocalRecord record(folder.filePath("record.sqlite"));
        // Later rows carry earlier times: the outbox keeps the order of appending.
        QList<QUuid> appended;
        for (int position = 0; position < 5; ++position) {
            // Position 4 gets the earliest time, four seconds before position 0, and still has to
            // come out last. An outbox sorted by time would return the reverse order and fail
            // here.
            const QDateTime time = kBase.addSecs(-position);
            // These two positions have to agree with the lists in the data function, which name
            // acknowledgements 1 and 4.
            if (position == 1 || position == 4) {
                const RecordedAcknowledgement row = acknowledgement(position, time);
                QCoro::waitFor(record.append(row));
                appended.append(row.id);
            } else {
                const RecordedOutcome row = outcome(position, time);
                QCoro::waitFor(record.append(row));
                appended.append(row.id);
            }
        }
        const OutboxBatch batch = QCoro::waitFor(record.nextBatch(limit));
        QList<QUuid> expectedOutcomes, expectedAcknowledgements;
        for (int position : outcomes)
            expectedOutcomes.append(appended[position]);
        for (int position : acknowledgements)
            expectedAcknowledgements.append(appended[position]);
        QCOMPARE(idsOf(batch.outcomes), expectedOutcomes);
        QCOMPARE(idsOf(batch.acknowledgements), expectedAcknowledgements);
        QCOMPARE(batch.isEmpty(), limit == 0);
        // Handing out is not sending.
        QCOMPARE(QCoro::waitFor(record.pendingCount()), 5);
    }

    // markSent takes rows out of the outbox only; the screen hears the count after each change.
    void markSentLeavesTheRows()
    {
        QTemporaryDir folder;
        LocalRecord record(folder.filePath("record.sqlite"));
        QSignalSpy pending(&record, &LocalRecord::pendingChanged);
        const RecordedOutcome first = outcome(1, kBase);
        const RecordedOutcome second = outcome(2, kBase.addSecs(1));
        const RecordedAcknowledgement third = acknowledgement(3, kBase.addSecs(2));
        QCoro::waitFor(record.append(first));
        QCoro::waitFor(record.append(second));
        QCoro::waitFor(record.append(third));

        // The third id belongs to no row. It must neither cause an error nor change the count,
        // which falls from 3 to 1 for the two known ids.
        QCoro::waitFor(record.markSent({first.id, third.id, QUuid::createUuid()}));
        QCOMPARE(QCoro::waitFor(record.pendingCount()), 1);
        const OutboxBatch batch = QCoro::waitFor(record.nextBatch(10));
        QCOMPARE(idsOf(batch.outcomes), QList<QUuid>{second.id});
        QVERIFY(batch.acknowledgements.isEmpty());
        // The search still finds both outcomes, newest first, although one of them is no longer
        // waiting: being sent affects the outbox and not the history.
        QCOMPARE(QCoro::waitFor(record.search(HistoryQuery())), (QList<RecordedOutcome>{second, first}));

        // Sent twice, or nothing: nothing changes.
        QCoro::waitFor(record.markSent({first.id}));
        QCoro::waitFor(record.markSent({}));
        QCOMPARE(QCoro::waitFor(record.pendingCount()), 1);
        QCoro::waitFor(record.markSent({second.id}));
        QVERIFY(QCoro::waitFor(record.nextBatch(10)).isEmpty());

        QList<qint64> announced;
        for (const QList<QVariant> &signal : pending)
            announced.append(signal.at(0).toLongLong());
        // Three appends announce 1, 2 and 3, the first markSent leaves 1, the repeated and the
        // empty call announce that 1 again, and the last one announces 0. There is no further wait
        // before this comparison, so an announcement has to arrive by the time the call it belongs
        // to has been awaited.
        QCOMPARE(announced, (QList<qint64>{1, 2, 3, 1, 1, 1, 0}));

        // The count survives a restart.
        const RecordedOutcome fourth = outcome(4);
        QCoro::waitFor(record.append(fourth));
        // The first record is still open at this point. The new one has to find its count in the
        // file, where the fourth row alone is waiting.
        LocalRecord reopened(folder.filePath("record.sqlite"));
        QCOMPARE(QCoro::waitFor(reopened.pendingCount()), 1);
    }

    void search_data()
    {
        QTest::addColumn<HistoryQuery>("query");
        QTest::addColumn<QList<int>>("found"); // numbers of the fixture's rows, in the order found

        // Starts from a default query and lets the given function set the fields a case is about,
        // so that each case shows just what it narrows.
        const auto query = [](auto narrow) {
            HistoryQuery q;
            narrow(q);
            return q;
        };
        // The times are, from the latest: row 6 after a day, rows 5 and 3 after three hours, row 1
        // after two, row 2 after one, row 4 at the start. Between the two equal times the row
        // appended later comes first, hence 5 before 3.
        QTest::newRow("nothing set: all, newest first") << HistoryQuery() << QList<int>{6, 5, 3, 1, 2, 4};
        QTest::newRow("serial") << query([](HistoryQuery &q) { q.serialNumber = "000505"; }) << QList<int>{3, 1};
        // "00050" begins four of the fixture's serial numbers and is equal to none of them, so
        // nothing may be found.
        QTest::newRow("serial is matched whole")
            << query([](HistoryQuery &q) { q.serialNumber = "00050"; }) << QList<int>{};
        QTest::newRow("order") << query([](HistoryQuery &q) { q.orderNumber = "450032383"; }) << QList<int>{6, 1, 2};
        QTest::newRow("part of the label")
            << query([](HistoryQuery &q) { q.labelContains = "-C;"; }) << QList<int>{6, 1, 2};
        // Row 4 alone is written in lower case. SQLite's LIKE ignores case for ASCII letters by
        // default, so a plain LIKE would return further rows here.
        QTest::newRow("part of the label, case counts")
            << query([](HistoryQuery &q) { q.labelContains = "ov"; }) << QList<int>{4};
        // Only row 5, "free text, 100%", contains a percent sign. Taken as a wildcard it would
        // match the whole fixture.
        QTest::newRow("part of the label, wildcards are plain characters")
            << query([](HistoryQuery &q) { q.labelContains = "%"; }) << QList<int>{5};
        QTest::newRow("from, inclusive")
            << query([](HistoryQuery &q) { q.fromUtc = kBase.addSecs(2 * 3600); }) << QList<int>{6, 5, 3, 1};
        QTest::newRow("to, inclusive") << query([](HistoryQuery &q) { q.toUtc = kBase.addSecs(3600); })
                                       << QList<int>{2, 4};
        // Row 2 lies exactly 3600000 milliseconds after the start and the bound at 3599999, so row
        // 2 drops out and row 4 remains. Together with the case before it this fixes the bound to
        // the millisecond.
        QTest::newRow("one millisecond short of a row")
            << query([](HistoryQuery &q) { q.toUtc = kBase.addMSecs(3600 * 1000 - 1); }) << QList<int>{4};
        // The bounds are the instants one and three hours after the start, written as 14:00 at
        // UTC+5 and 10:00 at UTC-1. Compared by their clock readings the range would be reversed
        // and find nothing, so they have to be converted to UTC first.
        QTest::newRow("bounds in another zone") << query([](HistoryQuery &q) {
            q.fromUtc = kBase.addSecs(3600).toOffsetFromUtc(5 * 3600);
            q.toUtc = kBase.addSecs(3 * 3600).toOffsetFromUtc(-3600);
        }) << QList<int>{5, 3, 1, 2};
        QTest::newRow("limit") << query([](HistoryQuery &q) { q.limit = 2; }) << QList<int>{6, 5};
        // Zero means no rows; it must not be taken as a limit that is not set.
        QTest::newRow("limit zero") << query([](HistoryQuery &q) { q.limit = 0; }) << QList<int>{};
        QTest::newRow("serial up to a time") << query([](HistoryQuery &q) {
            q.serialNumber = "000505";
            q.toUtc = kBase.addSecs(2 * 3600);
        }) << QList<int>{1};
        // Row 3 is the one that meets all the conditions at once, which shows that the fields are
        // joined by "and", in whatever order they are set.
        QTest::newRow("every field") << query([](HistoryQuery &q) {
            q.orderNumber = "450099999";
            q.serialNumber = "000505";
            q.labelContains = "X;";
            q.fromUtc = kBase;
            q.toUtc = kBase.addDays(1);
            q.limit = 5;
        }) << QList<int>{3};
        QTest::newRow("nothing matches") << query([](HistoryQuery &q) { q.orderNumber = "1"; }) << QList<int>{};
    }
    void search()
    {
        QFETCH(HistoryQuery, query);
        QFETCH(QList<int>, found);
        struct Row
        {
            int number;
            const char *serial;
            const char *order;
            const char *label;
            QDateTime time;
        };
        // Appended in this order, which is not the order of their times; 5 has the time of 3
        // and comes later.
        const std::vector<Row> fixture = {
            {1, "000505", "450032383", "OV1-C;000505;450032383", kBase.addSecs(2 * 3600)},
            {2, "000506", "450032383", "OV2-C;000506;450032383", kBase.addSecs(3600)},
            {3, "000505", "450099999", "OV3-X;000505;450099999", kBase.addSecs(3 * 3600)},
            {4, "000507", "450099999", "ov4-c;000507;450099999", kBase},
            {5, "", "", "free text, 100%", kBase.addSecs(3 * 3600)},
            {6, "000508", "450032383", "OV6-C;000508;450032383", kBase.addDays(1)},
        };
        QTemporaryDir folder;
        LocalRecord record(folder.filePath("record.sqlite"));
        // Ids are new in each run, so the results are translated back to the fixture's numbers to
        // compare with the expected lists. An id that is not in the table would come out as 0, a
        // number the fixture does not use.
        QHash<QUuid, int> numbers;
        for (const Row &row : fixture) {
            RecordedOutcome stored = outcome(row.number, row.time);
            stored.serialNumber = row.serial;
            stored.orderNumber = row.order;
            stored.label = row.label;
            QCoro::waitFor(record.append(stored));
            numbers.insert(stored.id, row.number);
        }
        QList<int> result;
        for (const RecordedOutcome &row : QCoro::waitFor(record.search(query)))
            result.append(numbers.value(row.id));
        QCOMPARE(result, found);
    }

    // Rows older than the cutoff go, unless the plant's store does not have them yet; a row
    // of the cutoff's own millisecond stays.
    void retentionKeepsUnsentRows()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("record.sqlite");
        LocalRecord record(path);
        const QDateTime cutoff = kBase.addDays(-5);
        const RecordedOutcome oldSent = outcome(1, kBase.addDays(-10));
        const RecordedOutcome oldUnsent = outcome(2, kBase.addDays(-10));
        const RecordedOutcome atCutoff = outcome(3, cutoff);
        const RecordedOutcome recent = outcome(4, kBase.addDays(-1));
        const RecordedAcknowledgement oldSentAcknowledgement = acknowledgement(5, kBase.addDays(-10));
        const RecordedAcknowledgement oldUnsentAcknowledgement = acknowledgement(6, kBase.addDays(-10));
        for (const RecordedOutcome &row : {oldSent, oldUnsent, atCutoff, recent})
            QCoro::waitFor(record.append(row));
        for (const RecordedAcknowledgement &row : {oldSentAcknowledgement, oldUnsentAcknowledgement})
            QCoro::waitFor(record.append(row));
        // The row at the cutoff and the recent one are marked as sent too, so that their age alone
        // keeps them. Were they unsent, the test could not tell which of the two rules had saved
        // them.
        QCoro::waitFor(record.markSent({oldSent.id, atCutoff.id, recent.id, oldSentAcknowledgement.id}));

        // The count covers both tables: one old outcome and one old acknowledgement were sent and
        // are removed.
        QCOMPARE(QCoro::waitFor(record.removeOlderThan(cutoff)), 2);
        QCOMPARE(QCoro::waitFor(record.search(HistoryQuery())), (QList<RecordedOutcome>{recent, atCutoff, oldUnsent}));
        QCOMPARE(valueIn(path, "SELECT count(*) FROM acknowledgements").toInt(), 1);
        QCOMPARE(QCoro::waitFor(record.pendingCount()), 2);
        const OutboxBatch batch = QCoro::waitFor(record.nextBatch(10));
        QCOMPARE(batch.outcomes, QList<RecordedOutcome>{oldUnsent});
        QCOMPARE(batch.acknowledgements, QList<RecordedAcknowledgement>{oldUnsentAcknowledgement});

        // Once sent, they go at the next run.
        QCoro::waitFor(record.markSent({oldUnsent.id, oldUnsentAcknowledgement.id}));
        QCOMPARE(QCoro::waitFor(record.removeOlderThan(cutoff)), 2);
        QCOMPARE(QCoro::waitFor(record.search(HistoryQuery())), (QList<RecordedOutcome>{recent, atCutoff}));
        QCOMPARE(valueIn(path, "SELECT count(*) FROM acknowledgements").toInt(), 0);
        // An invalid cutoff removes nothing. Read as a number it could turn into any point in time
        // and take rows that should stay.
        QCOMPARE(QCoro::waitFor(record.removeOlderThan(QDateTime())), 0);
    }

    // A removal of half a million rows runs in batches with the appends between them: an
    // append requested while it runs is done before the next batch, so a verdict is never held
    // by the removal; the write-ahead log stays small, and every old row goes in the end.
    void retentionLetsAppendsThrough()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("record.sqlite");
        constexpr int old = scaledForSanitizers(500'000);
        // One row a second makes 500000 rows span less than six days, so the whole fill lies about
        // twelve years back, far before the cutoff of one year. The file is filled before the
        // record opens it.
        fillSent(path, old, kBase.addYears(-12));
        LocalRecord record(path);
        // Counts the old rows as a job on the record's own worker and returns the future at once.
        // The count therefore takes its place in the same queue as the appends and the removal's
        // batches, which the test below relies on.
        const auto oldRows = [&] {
            return record._run([](RecordDatabase &database) {
                return database.value("SELECT count(*) FROM outcomes WHERE time_utc_ms < ?",
                                      {RecordRows::timeValue(kBase.addYears(-1))}).toLongLong();
            });
        };
        // The task starts running when it is created and is awaited much further down; in between
        // it goes on whenever the event loop turns.
        QCoro::Task<qint64> removal = record.removeOlderThan(kBase.addYears(-1));
        // Evaluates the count again and again and turns the event loop between the tries, until at
        // least one batch is gone. From here on the removal is known to be under way.
        QTRY_VERIFY_WITH_TIMEOUT(oldRows().result() < old, 60000);

        // Requested together, with no turn of the event loop between them: no batch comes
        // between the two counts, so the append waited for the batch under way at most.
        QFuture<qint64> before = oldRows();
        const RecordedOutcome fresh = outcome(1, kBase);
        QCoro::Task<> append = record.append(fresh);
        QFuture<qint64> after = oldRows();
        // Measured on the worker, so no batch is writing at that moment. The path is captured by
        // reference, which holds because the test's local variable outlives the job.
        QFuture<qint64> wal = record._run([&path](RecordDatabase &) { return QFileInfo(path + "-wal").size(); });
        QCoro::waitFor(std::move(append));
        QCOMPARE(after.result(), before.result());
        QVERIFY2(after.result() > 0, "the append waited for the whole removal");
        QVERIFY2(wal.result() < 64 * 1024 * 1024, qPrintable(QString::number(wal.result())));

        QCOMPARE(QCoro::waitFor(std::move(removal)), old);
        QCOMPARE(QCoro::waitFor(record.search(HistoryQuery())), QList<RecordedOutcome>{fresh});
        QCOMPARE(QCoro::waitFor(record.pendingCount()), 1);
        // QFileInfo gives 0 for a file that is missing as well as for an empty one, so both a
        // truncated log and a removed one meet this check. The record is still open here, so it is
        // not closing the file that emptied the log.
        QCOMPARE(QFileInfo(path + "-wal").size(), 0);
    }

    // Outcomes added late are marked with the time lost and queued for the plant; one the
    // record has, by its id or as an earlier version's row of the same label, verdict and
    // millisecond, is left out; and the verdict's own append, arriving after, keeps it once.
    void addedLateOnce()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("record.sqlite");
        LocalRecord record(path);
        const RecordedOutcome earlier = outcome(2, kBase.addSecs(1));
        QCoro::waitFor(record.append(earlier));
        RecordedOutcome earlierFromLog = earlier;
        // A new id and no status text, but the same label, verdict and millisecond: the record has
        // to recognise this as the row it already has, by those three fields.
        earlierFromLog.id = QUuid::createUuid();
        earlierFromLog.statusText.clear();
        const RecordedOutcome missing = outcome(1, kBase);
        QSignalSpy pending(&record, &LocalRecord::pendingChanged);

        // Of the two rows just the missing one is added. It dates from kBase and is added as of 60
        // seconds later, which is where the 60000 milliseconds checked below come from.
        QCOMPARE(QCoro::waitFor(record.addLate({missing, earlierFromLog}, kBase.addSecs(60))), 1);
        // The same rows again with a later time: nothing is added, and the mark keeps the first
        // loss of 60000 instead of becoming 120000.
        QCOMPARE(QCoro::waitFor(record.addLate({missing, earlierFromLog}, kBase.addSecs(120))), 0);
        // An id that is already in the record normally makes an append fail, as
        // rowsAreOnlyEverAdded checks. For a row that was added late the verdict's own append has
        // to succeed quietly, without a second row.
        QCOMPARE(waitForError(record.append(missing)), QString());
        QCOMPARE(QCoro::waitFor(record.search(HistoryQuery())), (QList<RecordedOutcome>{earlier, missing}));
        // The missing row has the earlier time but was appended second, so it comes second in the
        // outbox, while the search above puts it second for its age.
        QCOMPARE(idsOf(QCoro::waitFor(record.nextBatch(10)).outcomes), (QList<QUuid>{earlier.id, missing.id}));
        QCOMPARE(pending.first().first().toLongLong(), 2);
        QCOMPARE(valueIn(path, "SELECT lost_ms FROM added_late WHERE id = '" + RecordRows::idText(missing.id) + "'")
                     .toLongLong(),
                 60000);
        QCOMPARE(valueIn(path, "SELECT count(*) FROM added_late").toInt(), 1);

        // The mark goes with its row.
        QCoro::waitFor(record.markSent({missing.id, earlier.id}));
        QCOMPARE(QCoro::waitFor(record.removeOlderThan(kBase.addDays(1))), 2);
        QCOMPARE(valueIn(path, "SELECT count(*) FROM added_late").toInt(), 0);
    }

    // The file itself refuses to change or drop a row behind the record's back.
    void rowsAreOnlyEverAdded()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("record.sqlite");
        LocalRecord record(path);
        const RecordedOutcome sent = outcome(1);
        const RecordedOutcome unsent = outcome(2);
        const RecordedAcknowledgement unsentAcknowledgement = acknowledgement(3);
        QCoro::waitFor(record.append(sent));
        QCoro::waitFor(record.append(unsent));
        QCoro::waitFor(record.append(unsentAcknowledgement));
        QCoro::waitFor(record.markSent({sent.id}));

        // Runs the statement on a connection outside the record and tells whether it threw. Any
        // AppError counts as a refusal, so a statement added here has to be valid SQL for the
        // answer to mean something.
        const auto refused = [&](const QString &sql) {
            RecordDatabase database(path);
            try {
                database.exec(sql);
            } catch (const AppError &) {
                return true;
            }
            return false;
        };
        QVERIFY(refused("UPDATE outcomes SET passed = 1 - passed"));
        QVERIFY(refused("UPDATE acknowledgements SET reason = 'x'"));
        QVERIFY(refused("DELETE FROM outcomes WHERE id = '" + RecordRows::idText(unsent.id) + "'"));
        QVERIFY(refused("DELETE FROM acknowledgements"));
        // The counterpart of the refusals above: the same statement goes through for a row that
        // has been sent, since retention has to be able to remove it.
        QVERIFY(!refused("DELETE FROM outcomes WHERE id = '" + RecordRows::idText(sent.id) + "'"));
        // Nor the audit trail of the settings, the PIN attempts, or the mark of a hold.
        SettingsAuditRow change{.station = "S", .appVersion = "1", .timeUtc = kBase, .changedBy = "administrator",
                                .key = "fail_latch_enabled", .oldValue = "true", .newValue = "false"};
        // A table needs a row before a refusal can be seen in it, since an UPDATE or DELETE that
        // meets no row succeeds without doing anything. Hence one audit row, one attempt and one
        // hold are stored first.
        QCoro::waitFor(record.appendAudit({change}, {QByteArray("digest")}));
        QCoro::waitFor(record.recordAttempt({kBase, false}));
        RecordedOutcome held = outcome(7);
        held.heldStation = true;
        QCoro::waitFor(record.append(held));
        QVERIFY(refused("UPDATE settings_audit SET new_value = 'true'"));
        QVERIFY(refused("DELETE FROM settings_audit"));
        QVERIFY(refused("UPDATE pin_attempts SET accepted = 1"));
        QVERIFY(refused("DELETE FROM pin_attempts"));
        QVERIFY(refused("UPDATE held_station SET id = 'x'"));
        QCOMPARE(QCoro::waitFor(record.auditTrail(10)), QList<SettingsAuditRow>{change});
        // Sent, an outcome goes with its retention, and the mark of its hold with it.
        QCoro::waitFor(record.markSent({held.id}));
        QVERIFY(!refused("DELETE FROM outcomes WHERE id = '" + RecordRows::idText(held.id) + "'"));
        QCOMPARE(valueIn(path, "SELECT count(*) FROM held_station").toInt(), 0);

        // The same id twice is refused and leaves the first row; a row without an id is refused.
        RecordedOutcome again = outcome(4);
        // Another row's content under the id of one still waiting. The search below shows that the
        // first row kept its place and its content.
        again.id = unsent.id;
        QVERIFY(!waitForError(record.append(again)).isEmpty());
        RecordedOutcome anonymous = outcome(5);
        anonymous.id = QUuid();
        QCOMPARE(waitForError(record.append(anonymous)),
                 "Exception: Cannot record an outcome without an id: " + nativePath(path));
        QCOMPARE(QCoro::waitFor(record.search(HistoryQuery())), (QList<RecordedOutcome>{unsent}));
        // The unsent outcome and the unsent acknowledgement are what is left waiting. The two
        // refused appends must not have left an entry in the outbox.
        QCOMPARE(QCoro::waitFor(record.pendingCount()), 2);
    }

    // A failure that held the station holds until an acknowledgement recorded after it, or one
    // that names it (a clock set back meanwhile); a later failure that held takes over.
    void aHoldLastsUntilAnAcknowledgementAfterIt_data()
    {
        QTest::addColumn<QString>("rows");
        // The number of the failure expected to hold, or 0 for none, so the rows in these cases
        // must not use 0 as a number.
        QTest::addColumn<int>("held");
        // Each a row in time order: H<n> a failure that held, F<n> one that did not, A an
        // acknowledgement a moment later, N<n> one named for H<n> but dated before it.
        QTest::newRow("nothing held") << "F1" << 0;
        QTest::newRow("held, not acknowledged") << "F1 H2" << 2;
        QTest::newRow("held, then acknowledged") << "H2 A" << 0;
        QTest::newRow("acknowledged before the next hold") << "H2 A H4" << 4;
        QTest::newRow("acknowledged, then a failure that did not hold") << "H2 A F3" << 0;
        // H2 is dated 10 seconds after the start and N2 at the start itself, so by time alone the
        // acknowledgement comes before the failure. What ends the hold is that it names the
        // failure's label and time.
        QTest::newRow("acknowledged by name, the clock set back") << "H2 N2" << 0;
    }
    void aHoldLastsUntilAnAcknowledgementAfterIt()
    {
        QFETCH(QString, rows);
        QFETCH(int, held);
        QTemporaryDir folder;
        LocalRecord record(folder.filePath("record.sqlite"));
        record.setQueuesForPlant(false);
        QDateTime time = kBase;
        QHash<int, RecordedOutcome> outcomes;
        for (const QString &row : rows.split(' ')) {
            // Each row is 10 seconds later than the one before: "H2 A H4" puts the failures at 10
            // and 30 seconds and the acknowledgement at 20.
            time = time.addSecs(10);
            // For a bare "A" there are no digits, and toInt gives 0; the number then merely fills
            // the acknowledgement's fields.
            const int number = row.mid(1).toInt();
            if (row[0] == 'A' || row[0] == 'N') {
                RecordedAcknowledgement done = acknowledgement(number, row[0] == 'A' ? time : kBase);
                if (row[0] == 'N') {
                    done.failedLabel = outcomes[number].label;
                    done.failedAtUtc = outcomes[number].timeUtc;
                }
                QCoro::waitFor(record.append(done));
                continue;
            }
            RecordedOutcome failed = outcome(number, time);
            // Numbers 2 and 4 are even and would pass by the rule of `outcome`, so the verdict is
            // set here for all of them.
            failed.passed = false;
            failed.heldStation = row[0] == 'H';
            outcomes.insert(number, failed);
            QCoro::waitFor(record.append(failed));
        }
        const std::optional<RecordedOutcome> found = QCoro::waitFor(record.unacknowledgedHold());
        QCOMPARE(found.has_value(), held != 0);
        if (found)
            QCOMPARE(*found, outcomes[held]);
    }

    // Two records on one file (a second process) and every later start find the schema in
    // place and each other's rows.
    void openedTwice()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("record.sqlite");
        // Both records exist before the first append, so neither can count on being alone with the
        // file. Whichever opens second finds the tables there and must not fail on creating them
        // again.
        LocalRecord first(path);
        LocalRecord second(path);
        const RecordedOutcome one = outcome(1, kBase);
        const RecordedOutcome two = outcome(2, kBase.addSecs(1));
        QCoro::waitFor(first.append(one));
        QCoro::waitFor(second.append(two));
        QCOMPARE(QCoro::waitFor(first.search(HistoryQuery())), (QList<RecordedOutcome>{two, one}));
        QCOMPARE(QCoro::waitFor(second.search(HistoryQuery())), (QList<RecordedOutcome>{two, one}));
        const QStringList indexes = indexNames(path);
        LocalRecord third(path);
        QCOMPARE(QCoro::waitFor(third.pendingCount()), 2);
        // A further start must leave the list of indexes as it was, neither adding one nor
        // dropping one.
        QCOMPARE(indexNames(path), indexes);
        QCOMPARE(valueIn(path, "PRAGMA user_version").toInt(), RecordSchema::latestVersion());
    }

    void migratesFromAnEarlierVersion_data()
    {
        QTest::addColumn<int>("version");
        // Runs up to the version before the latest, so a new schema version brings its own case
        // without a change here. Version 0 is a file without tables.
        for (int version = 0; version < RecordSchema::latestVersion(); ++version)
            QTest::addRow("from version %d", version) << version;
    }
    void migratesFromAnEarlierVersion()
    {
        QFETCH(int, version);
        QTemporaryDir folder;
        const QString path = folder.filePath("record.sqlite");
        // Number 1 is no multiple of three, so the row has no scan time, no earlier pass and no
        // duplicate mark. Versions without those columns therefore lose nothing of it, and the
        // origin is the one field that needs care below.
        const RecordedOutcome earlier = outcome(1);
        {
            // A file as an earlier version left it, with a row where it had the tables.
            RecordDatabase database(path);
            // Given a version, the migration stops there, which produces the file that version
            // would have had.
            RecordSchema::migrate(database, version);
            QCOMPARE(RecordSchema::version(database), version);
            // From version 7 on the table takes the present column list. Before that the
            // operator's column is missing, so the columns have to be spelled out. A later version
            // that adds a column to outcomeColumns would need this bound to move.
            if (version >= 7) {
                QSqlQuery insert = database.prepare("INSERT INTO outcomes (" + RecordRows::outcomeColumns + ") VALUES (" +
                                                    QStringList(RecordRows::outcomeColumns.count(',') + 1, "?").join(", ") + ")");
                RecordRows::bindOutcome(insert, earlier);
                database.exec(insert);
            } else if (version >= 1) {
                // The columns of versions 1 to 3, from 4 on the hold's and the repeat's, from 5 on the
                // origin (6 added tables beside it): the row as they wrote it, without the operator.
                QString columns = "id, station, app_version, label, serial_number, order_number, passed, "
                                  "status_text, found_text, time_utc_ms, utc_offset_seconds, report_path, report_size, "
                                  "report_modified_utc_ms, report_sha256";
                // The values are bound by position, so their order has to follow the column list
                // above exactly, and so do the two additions below.
                QVariantList values{RecordRows::idText(earlier.id), earlier.station, earlier.appVersion, earlier.label,
                                    earlier.serialNumber, earlier.orderNumber, earlier.passed ? 1 : 0, earlier.statusText,
                                    earlier.foundText, RecordRows::timeValue(earlier.timeUtc), earlier.utcOffsetSeconds,
                                    earlier.reportPath, earlier.reportSize, RecordRows::timeValue(earlier.reportModifiedUtc),
                                    earlier.reportSha256};
                if (version >= 4) {
                    columns += ", scanned_at_utc_ms, earlier_pass_utc_ms, held_as_duplicate";
                    values << RecordRows::timeValue(earlier.scannedAtUtc) << RecordRows::timeValue(earlier.earlierPassUtc)
                           << (earlier.heldAsDuplicate ? 1 : 0);
                }
                if (version >= 5) {
                    columns += ", origin";
                    values << earlier.origin;
                }
                // The placeholders are counted from the values: 15 for versions 1 to 3, 18 for
                // version 4 and 19 for versions 5 and 6.
                QSqlQuery insert = database.prepare("INSERT INTO outcomes (" + columns + ") VALUES (" +
                                                    QStringList(values.size(), "?").join(", ") + ")");
                for (const QVariant &value : std::as_const(values))
                    insert.addBindValue(value);
                database.exec(insert);
            }
            // Puts the earlier row into the outbox as well, so that the migration has to keep both
            // the row and the fact that it is still waiting. That is why the pending count below
            // equals the number of expected rows.
            if (version >= 1) {
                database.exec("INSERT INTO outbox (id) VALUES (?)", {RecordRows::idText(earlier.id)});
            }
        }
        LocalRecord record(path);
        const RecordedOutcome later = outcome(2, kBase.addSecs(1));
        QCoro::waitFor(record.append(later));
        QList<RecordedOutcome> expected{later};
        if (version >= 1) {
            // A row made before the record kept origins reads as of an unknown one.
            RecordedOutcome kept = earlier;
            // The row was built with the origin "typed", but a file before version 5 had no column
            // for it.
            if (version < 5)
                kept.origin = "unknown";
            expected.append(kept);
        }
        QCOMPARE(QCoro::waitFor(record.search(HistoryQuery())), expected);
        QCOMPARE(QCoro::waitFor(record.pendingCount()), expected.size());
        QCOMPARE(valueIn(path, "PRAGMA user_version").toInt(), RecordSchema::latestVersion());
        QCOMPARE(indexNames(path), (QStringList{"acknowledgements_by_time", "outcomes_by_operator", "outcomes_by_order",
                                                 "outcomes_by_serial", "outcomes_by_time", "settings_audit_by_key",
                                                 "sign_ins_by_time"}));
    }

    // A file of a later version is left alone: this version would read its rows wrongly.
    void laterVersionIsRefused()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("record.sqlite");
        {
            LocalRecord record(path);
            QCoro::waitFor(record.append(outcome(1)));
        }
        // Raises the stored version by one past the latest, after the record above has closed. The
        // bytes are read after this change, so the comparison at the end is about what the refusal
        // leaves behind.
        valueIn(path, QStringLiteral("PRAGMA user_version = %1").arg(RecordSchema::latestVersion() + 1));
        const QByteArray before = fileBytes(path);
        LocalRecord record(path);
        QCOMPARE(waitForError(record.open()),
                 QStringLiteral("Exception: The record database was written by a newer version of the application: "
                                "%1 (version %2, this one knows up to %3)")
                     .arg(nativePath(path))
                     .arg(RecordSchema::latestVersion() + 1)
                     .arg(RecordSchema::latestVersion()));
        QVERIFY(!waitForError(record.append(outcome(2))).isEmpty());
        // Lets the worker finish before the file is read, since a write still in the queue would
        // otherwise go unnoticed.
        record.waitForIdle();
        QCOMPARE(fileBytes(path), before);
    }

    void damagedFile_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("text, no database") << "text";
        QTest::newRow("database header, then garbage") << "header";
        QTest::newRow("record with its schema page overwritten") << "schema";
        QTest::newRow("record with pages of its rows overwritten") << "rows";
    }
    // A damaged file is set aside, untouched, under a name that is announced, with its
    // write-ahead log; the record goes on in a fresh file, and nothing is written to the old.
    void damagedFile()
    {
        QFETCH(QString, damage);
        QTemporaryDir folder;
        const QString path = folder.filePath("record.sqlite");
        if (damage == "text") {
            writeBytes(path, QByteArray("Seriennummer;Auftrag\n000505;450032383\n").repeated(200));
        } else if (damage == "header") {
            // The literal has 15 characters and the given length of 16 takes in its closing zero,
            // which together are the signature a SQLite file begins with. With 8176 further bytes
            // the file has 8192, two pages of 4096.
            QByteArray bytes = QByteArray("SQLite format 3", 16) + QByteArray(8176, '\xa5');
            writeBytes(path, bytes);
        } else {
            {
                LocalRecord record(path);
                // Damage to the rows needs a file large enough for its middle to lie among them,
                // hence 400 rows; for the schema page 50 are enough.
                for (int number = 0; number < (damage == "rows" ? 400 : 50); ++number)
                    QCoro::waitFor(record.append(outcome(number)));
            }
            // Moves what is in the write-ahead log into the file and empties the log. Otherwise
            // the bytes read next might lack rows, and the log might still hold sound copies of
            // the pages about to be overwritten.
            valueIn(path, "PRAGMA wal_checkpoint(TRUNCATE)");
            QByteArray bytes = fileBytes(path);
            if (damage == "schema") {
                // The page holds the schema after the file's 100-byte header.
                for (qsizetype at = 100; at < 4096; ++at)
                    bytes[at] = char(at * 37);
            } else {
                QVERIFY(bytes.size() > 16 * 4096);
                overwritePages(bytes);
            }
            writeBytes(path, bytes);
        }
        // Written after the database file, so that the set-aside has a log to take along. A log
        // left at the old place would lie next to the fresh file of the same name.
        if (damage == "rows")
            writeBytes(path + "-wal", "the write-ahead log of the damaged file");
        const QByteArray before = fileBytes(path);

        LocalRecord record(path);
        QSignalSpy setAside(&record, &LocalRecord::setAside);
        QCoro::waitFor(record.open());
        QTRY_COMPARE(setAside.size(), 1);
        // The signal carries the path with the platform's separators; it is converted back to
        // compare with the folder's path.
        const QString aside = QDir::fromNativeSeparators(setAside.first().first().toString());
        QVERIFY2(aside.startsWith(folder.filePath("record.damaged-")) && aside.endsWith(".sqlite"), qPrintable(aside));
        QCOMPARE(fileBytes(aside), before);
        if (damage == "rows")
            QCOMPARE(fileBytes(aside + "-wal"), QByteArray("the write-ahead log of the damaged file"));

        const RecordedOutcome row = outcome(1);
        QCoro::waitFor(record.append(row));
        QCOMPARE(QCoro::waitFor(record.search(HistoryQuery())), QList<RecordedOutcome>{row});
        QCOMPARE(QCoro::waitFor(record.pendingCount()), 1);
        QCOMPARE(onRecordsConnection(record, "PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        // The worker has to be idle before the damaged file is compared again, so that the check
        // covers the writes of the append above as well.
        record.waitForIdle();
        QCOMPARE(fileBytes(aside), before);
        QCOMPARE(setAside.size(), 1);
        // The pattern ends in .sqlite and so does not count the log that was moved along. One
        // match means the file was set aside once and not once per operation.
        QCOMPARE(QDir(folder.path()).entryList({"record.damaged-*.sqlite"}).size(), 1);
    }

    // The daily check finds what went bad while the record was open: the file is set aside
    // between two appends, and the next append goes into a fresh one.
    void damageFoundByTheDailyCheck()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("record.sqlite");
        LocalRecord record(path);
        QSignalSpy setAside(&record, &LocalRecord::setAside);
        for (int number = 0; number < 400; ++number)
            QCoro::waitFor(record.append(outcome(number)));
        // The check on a sound file must leave it in place; without this a check that set aside
        // every file would pass the rest of the test.
        QCoro::waitFor(record.check());
        QCOMPARE(setAside.size(), 0);
        // Brings the rows from the log into the file, so that the pages overwritten next are the
        // ones the record reads and not outdated copies.
        onRecordsConnection(record, "PRAGMA wal_checkpoint(TRUNCATE)");
        {
            // Behind the connection's back, as a failing disk would.
            QByteArray bytes = fileBytes(path);
            overwritePages(bytes);
            // Opened for reading and writing, the file is overwritten in place and keeps its
            // length. writeBytes would truncate it first, under a connection that is still open.
            // The block closes the file, so the bytes are written out before the check runs.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QCOMPARE(file.write(bytes), bytes.size());
        }
        // The connection's cache would hide the damage from it.
        onRecordsConnection(record, "PRAGMA cache_size = 0");
        QCoro::waitFor(record.check());
        QTRY_COMPARE(setAside.size(), 1);
        const RecordedOutcome row = outcome(1000);
        QCoro::waitFor(record.append(row));
        // Just the new row is found: the 400 earlier ones went with the file that was set aside.
        QCOMPARE(QCoro::waitFor(record.search(HistoryQuery())), QList<RecordedOutcome>{row});
    }

    void unopenablePlace()
    {
        QTemporaryDir folder;
        // A plain file stands where the path needs a folder, so creating the folder fails whatever
        // rights the test runs with.
        writeBytes(folder.filePath("file"), "not a folder");
        const QString path = folder.filePath("file/record.sqlite");
        LocalRecord record(path);
        QCOMPARE(waitForError(record.open()),
                 "Exception: Cannot open the record database: " + nativePath(path) + " (cannot create its folder)");
    }

    void fullDisk_data()
    {
        QTest::addColumn<bool>("acknowledgements");
        QTest::newRow("outcomes") << false;
        QTest::newRow("acknowledgements") << true;
    }
    // A disk that takes no more pages: the append that needs one fails, says why, and leaves
    // every earlier row and a sound file; once there is room again, appends go on.
    void fullDisk()
    {
        QFETCH(bool, acknowledgements);
        QTemporaryDir folder;
        const QString path = folder.filePath("record.sqlite");
        LocalRecord record(path);
        // 2400 characters, which take 3300 bytes in UTF-8. A page of 4096 bytes holds hardly more
        // than one such row, so the appends soon need a new page.
        const QString bulky = QStringLiteral("Größe;Ω;").repeated(300);
        QList<QUuid> stored;
        // Gives back the row's id and the error text, which is empty when the append succeeded.
        // The caller needs both, since the id of the refused row must not turn up among the stored
        // ones.
        const auto append = [&](int number) {
            if (acknowledgements) {
                RecordedAcknowledgement row = acknowledgement(number);
                row.reason = bulky;
                return std::make_pair(row.id, waitForError(record.append(row)));
            }
            RecordedOutcome row = outcome(number);
            row.foundText = bulky;
            return std::make_pair(row.id, waitForError(record.append(row)));
        };
        for (int number = 0; number < 3; ++number)
            stored.append(append(number).first);

        const int pages = onRecordsConnection(record, "PRAGMA page_count").toInt();
        // Caps the file at its present size, which stands in for a full disk: the next append that
        // needs another page fails. The cap belongs to the connection, so it has to be set on the
        // record's own.
        QCOMPARE(onRecordsConnection(record, "PRAGMA max_page_count = " + QString::number(pages)).toInt(), pages);
        QString error;
        QUuid refused;
        // Appends until the first failure, since the free space in existing pages may still take
        // some rows. The bound of 500 ends the loop if no append fails, and the comparison of the
        // message then reports it.
        for (int number = 3; number < 500 && error.isEmpty(); ++number) {
            const auto [id, failure] = append(number);
            if (failure.isEmpty())
                stored.append(id);
            else
                refused = id;
            error = failure;
        }
        QCOMPARE(error, "Exception: Not enough disk space to write the record database: " + nativePath(path));
        QCOMPARE(onRecordsConnection(record, "PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        QCOMPARE(QCoro::waitFor(record.pendingCount()), stored.size());
        const OutboxBatch batch = QCoro::waitFor(record.nextBatch(1000));
        // Exactly the rows whose append reported success are waiting, in their order. A refused
        // append that had left its row or its outbox entry behind would show here.
        QCOMPARE(acknowledgements ? idsOf(batch.acknowledgements) : idsOf(batch.outcomes), stored);

        QVERIFY(!refused.isNull());

        // Raises the cap far beyond the present size, as if space had been freed, on the same open
        // record: it has to recover without being opened again.
        onRecordsConnection(record, "PRAGMA max_page_count = 1000000");
        QCOMPARE(append(1000).second, QString());
        QCOMPARE(QCoro::waitFor(record.pendingCount()), stored.size() + 1);
    }

    // Appends requested at once from many tasks all arrive, in the order requested, each announced,
    // all on the record's one thread.
    void overlappingAppendsAllArrive()
    {
        QTemporaryDir folder;
        LocalRecord record(folder.filePath("record.sqlite"));
        QSignalSpy pending(&record, &LocalRecord::pendingChanged);
        constexpr int count = 200;
        // The appends are started in the loop and awaited after it, so that many are under way at
        // the same time. Of the 200, 67 are acknowledgements and 133 are outcomes.
        std::vector<QCoro::Task<>> tasks;
        QList<QUuid> requested;
        for (int number = 0; number < count; ++number) {
            if (number % 3 == 0) {
                const RecordedAcknowledgement row = acknowledgement(number);
                requested.append(row.id);
                tasks.push_back(record.append(row));
            } else {
                const RecordedOutcome row = outcome(number);
                requested.append(row.id);
                tasks.push_back(record.append(row));
            }
        }
        for (QCoro::Task<> &task : tasks)
            QCoro::waitFor(std::move(task));

        QCOMPARE(QCoro::waitFor(record.pendingCount()), count);
        const OutboxBatch batch = QCoro::waitFor(record.nextBatch(count));
        // A batch holds the two kinds in separate lists, so the order between them is not visible.
        // The complete set is compared first, and the order is then checked for the outcomes
        // alone.
        QList<QUuid> arrived = idsOf(batch.outcomes) + idsOf(batch.acknowledgements);
        QCOMPARE(QSet<QUuid>(arrived.begin(), arrived.end()), QSet<QUuid>(requested.begin(), requested.end()));
        QList<QUuid> outcomesInOrder;
        for (int number = 0; number < count; ++number)
            if (number % 3 != 0)
                outcomesInOrder.append(requested[number]);
        QCOMPARE(idsOf(batch.outcomes), outcomesInOrder);
        QTRY_COMPARE(pending.size(), count);
        // The counts have to be 1, 2, 3 and so on up to 200. A skipped or repeated number would
        // mean that two appends had been announced together or out of order.
        for (int number = 0; number < count; ++number)
            QCOMPARE(pending.at(number).at(0).toLongLong(), number + 1);

        std::set<QThread *> threads;
        // Each job reports the thread it runs on. One entry in the set means a single worker
        // served them, and the last check shows that it is not the test's own thread.
        for (int job = 0; job < 20; ++job)
            threads.insert(record._run([](RecordDatabase &) { return QThread::currentThread(); }).result());
        QCOMPARE(threads.size(), size_t(1));
        QVERIFY(*threads.begin() != QThread::currentThread());
    }

    // A process that ends without closing anything (a crash, a power switch) leaves every row
    // whose append had completed, in a sound file.
    void appendedRowsOutliveASuddenEnd()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("record.sqlite");
        Children children;
        // The child is this same program, started with two arguments that `main` recognises.
        QProcess &child = children.start({"append-then-vanish", path});
        QList<QUuid> reported;
        for (;;) {
            const QByteArray line = nextLine(child);
            // An empty line means that nothing more came from the child; without this check the
            // loop would go on for ever.
            QVERIFY2(!line.isEmpty(), "the child stopped reporting");
            if (line == "vanishing")
                break;
            reported.append(QUuid::fromString(QString::fromLatin1(line)));
        }
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(reported.size(), 20);
        // SQLite removes the log when the last connection closes properly. That it is still there
        // shows that the child ended without closing, and the rows below have to be recovered from
        // it.
        QVERIFY(QFile::exists(path + "-wal")); // never checkpointed into the file

        LocalRecord record(path);
        QCOMPARE(idsOf(QCoro::waitFor(record.nextBatch(100)).outcomes), reported);
        QCOMPARE(onRecordsConnection(record, "PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    }

    void retentionSetting_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<int>("days");
        // 3650 days, about ten years, is the value used when nothing usable is stored; the cases
        // from zero to blank fall back to it as well.
        QTest::newRow("not set") << std::optional<QString>() << 3650;
        QTest::newRow("thirty days") << std::optional<QString>("30") << 30;
        QTest::newRow("spaces around") << std::optional<QString>(" 365 ") << 365;
        QTest::newRow("zero would empty the record") << std::optional<QString>("0") << 3650;
        QTest::newRow("negative") << std::optional<QString>("-5") << 3650;
        QTest::newRow("not a number") << std::optional<QString>("ten years") << 3650;
        QTest::newRow("blank") << std::optional<QString>("") << 3650;
    }
    void retentionSetting()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(int, days);
        // The same setting is read in two ways, from a given text and through the settings store,
        // and both have to agree. For the case that is not set, the key is left out of the store.
        QCOMPARE(RecordSettings::retentionDays(stored), days);
        QTemporaryDir folder;
        SettingsStore store(folder.filePath("settings.ini"));
        if (stored)
            QCoro::waitFor(store.setValue("record_retention_days", *stored));
        QCOMPARE(QCoro::waitFor(RecordSettings::retentionDays(store)), days);
        // For 30 days the cutoff is 4 February 2024 at the same time of day, to the millisecond,
        // since February had 29 days that year.
        QCOMPARE(RecordSettings::retentionCutoff(kBase, days), kBase.addDays(-days));
    }

    void stationNameSetting_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QString>("name");
        QTest::newRow("not set: the host name") << std::optional<QString>() << QSysInfo::machineHostName();
        // A text of blanks counts as not set, so a station does not end up with an invisible name
        // in its rows.
        QTest::newRow("blank: the host name") << std::optional<QString>("  ") << QSysInfo::machineHostName();
        QTest::newRow("named by the plant") << std::optional<QString>(" Linie 4 / Station 7 ")
                                            << QStringLiteral("Linie 4 / Station 7");
    }
    void stationNameSetting()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(QString, name);
        // As with the retention, the text and the store are read separately and must give the same
        // name, with the blanks around it removed.
        QCOMPARE(RecordSettings::stationName(stored), name);
        QTemporaryDir folder;
        SettingsStore store(folder.filePath("settings.ini"));
        if (stored)
            QCoro::waitFor(store.setValue("station_name", *stored));
        QCOMPARE(QCoro::waitFor(RecordSettings::stationName(store)), name);
    }
};

// The child of appendedRowsOutliveASuddenEnd: reports each row once its append has completed,
// then ends at once, closing nothing.
static int appendThenVanish(const QString &path)
{
    limitChildLifetime();
    auto *record = new LocalRecord(path); // never destroyed
    for (int number = 0; number < 20; ++number) {
        const RecordedOutcome row = outcome(number, kBase.addSecs(number));
        QCoro::waitFor(record->append(row));
        // Reported after the append has been awaited, not before: the parent takes each reported
        // id as a promise that the row is on disk.
        tellParent(RecordRows::idText(row.id).toLatin1());
    }
    tellParent("vanishing");
    // Ends the process without running destructors or exit handlers, so no connection is closed
    // and the log is not written back into the file.
    std::_Exit(0);
}

int main(int argc, char **argv)
{
    // Needed in the child as well as in the test run, since awaiting the record's tasks relies on
    // an event loop.
    QCoreApplication app(argc, argv);
    // The child's mode needs exactly these two arguments; other command lines go on to QTest,
    // which reads test names and its own options from them.
    if (argc == 3 && QByteArrayView(argv[1]) == "append-then-vanish")
        return appendThenVanish(QString::fromLocal8Bit(argv[2]));
    TestLocalRecord test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_local_record.moc"
