/*
 * Tests LogService against a real settings file in a temporary folder: adding, reading, clearing,
 * the limit of 1000 entries, and what happens to stored values that cannot be read. Tests put raw
 * values in with storeRawLog, act through the service, and then look at the raw value, the entries
 * read back, the warnings, and the copies kept beside the settings file. The service works
 * asynchronously, so a test waits for each task with QCoro::waitFor. Entries come back newest
 * first throughout.
 */
#include "await_helpers.h"
#include "scanlog/log_service.h"
#include "scanlog/stored_logs.h"
#include "store_helpers.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

// Numbered entries differ from each other in both texts and in time, so a comparison shows exactly
// which ones survived. entry(5000), for example, is five seconds after 08:04:09 with 0
// microseconds, entry(7) is 7 ms after it with 7.
LogEntry entry(int number, bool success = true)
{
    return LogEntry(QStringLiteral("label %1").arg(number), QStringLiteral("found %1").arg(number), success,
                    LocalTimestamp(QDate(2024, 3, 5), QTime(8, 4, 9).addMSecs(number), number % 1000));
}

QList<LogEntry> entries(int from, int to) // newest (highest number) first
{
    QList<LogEntry> list;
    for (int number = to; number >= from; --number)
        list.append(entry(number));
    return list;
}

// The smallest valid element. Rows below combine it with damaged ones to show how one bad element
// affects its neighbours.
const QString validEntryJson =
    QStringLiteral(R"({"scannedText":"a","foundText":"b","success":true,"timestamp":"2024-03-05T08:04:09.007"})");

QStringList keptCopies(const QTemporaryDir &folder)
{
    return QDir(folder.path()).entryList({"scan_logs.unreadable-*.txt"}, QDir::Files, QDir::Name);
}

// A file that cannot be opened gives a null string, which QString treats as equal to an empty one.
// Callers therefore find the files by listing the folder first.
QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The optional group before the ending lets names differ when the three groups of digits are the
// same. Both ends are anchored, so a warning with further text does not match.
const QRegularExpression keptWarning(QStringLiteral(
    "^Unlesbares Scan-Protokoll gesichert in .*scan_logs[.]unreadable-[0-9]{8}-[0-9]{6}-[0-9]{3}(-[0-9]+)?[.]txt$"));

// The warnings of a stretch of a test, whichever thread gave them. They are matched on the
// test's own thread: QTest::ignoreMessage with a pattern matches on the warning's thread, and
// a regular expression matched on a std::thread makes MinGW builds of Qt crash when that
// thread ends (PCRE2's thread-local JIT stack is freed after its storage).
class Warnings
{
public:
    // While the object lives, messages go to its own handler and are not passed on to the previous
    // one, so warnings do not reach the test output.
    Warnings() : _previous(qInstallMessageHandler(&Warnings::handle)) { current = this; }
    // The previous handler is put back first, so new messages no longer arrive here when the
    // pointer is cleared.
    ~Warnings()
    {
        qInstallMessageHandler(_previous);
        current = nullptr;
    }
    // How many warnings there were when all of them match the pattern; -1 when one does not.
    int matching(const QRegularExpression &pattern) const
    {
        // Another thread may be adding a warning while the test reads, so both sides take the
        // lock; the mutex is mutable because this method is const.
        const QMutexLocker locker(&_mutex);
        for (const QString &warning : _warnings) {
            if (!pattern.match(warning).hasMatch())
                return -1;
        }
        return int(_warnings.size());
    }

private:
    // Qt takes a plain function as its handler, so this is static and finds the object through
    // current. Messages other than warnings are dropped.
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtWarningMsg && current) {
            const QMutexLocker locker(&current->_mutex);
            current->_warnings.append(message);
        }
    }

    // There is one pointer for the whole program, so two of these objects must not live at the
    // same time: the second would take over the messages, and the first to go would clear the
    // pointer.
    static inline Warnings *current = nullptr;
    QtMessageHandler _previous;
    mutable QMutex _mutex;
    QStringList _warnings;
};

} // namespace

class TestLogService : public QObject
{
    Q_OBJECT

private slots:
    void storedValues_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<int>("readable"); // entries read, -1 when unreadable

        // A missing value is an empty log, while a stored empty text, the last row, counts as
        // unreadable and has to be kept.
        QTest::newRow("missing") << std::optional<QString>() << 0;
        QTest::newRow("empty array") << std::optional<QString>("[]") << 0;
        QTest::newRow("one entry") << std::optional<QString>("[" + validEntryJson + "]") << 1;
        QTest::newRow("white space between tokens")
            << std::optional<QString>(" [ " + validEntryJson + " ,\n " + validEntryJson + " ] ") << 2;
        // One bad element makes the whole value unreadable: the valid entry before it is not
        // returned either. The text as a whole goes into the kept copy instead.
        QTest::newRow("element without timestamp")
            << std::optional<QString>("[" + validEntryJson + R"(,{"scannedText":"a","foundText":"b","success":true}])")
            << -1;
        QTest::newRow("success as number")
            << std::optional<QString>(
                   R"([{"scannedText":"a","foundText":"b","success":1,"timestamp":"2024-03-05T08:04:09.007"}])")
            << -1;
        QTest::newRow("success as text")
            << std::optional<QString>(
                   R"([{"scannedText":"a","foundText":"b","success":"true","timestamp":"2024-03-05T08:04:09.007"}])")
            << -1;
        QTest::newRow("unreadable timestamp")
            << std::optional<QString>(R"([{"scannedText":"a","foundText":"b","success":true,"timestamp":"gestern"}])")
            << -1;
        QTest::newRow("element not an object") << std::optional<QString>("[" + validEntryJson + ",[]]") << -1;
        QTest::newRow("not JSON") << std::optional<QString>("scan log, \"quoted\"") << -1;
        QTest::newRow("cut off") << std::optional<QString>("[" + validEntryJson) << -1;
        QTest::newRow("an object") << std::optional<QString>(validEntryJson) << -1;
        QTest::newRow("empty text") << std::optional<QString>("") << -1;
    }

    // Reading never fails and never touches the stored text; the next append replaces an
    // unreadable value, whose text is kept in a file beside the store.
    void storedValues()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(int, readable);
        QTemporaryDir folder;
        SettingsStore store(folder.filePath("settings.ini"));
        storeRawLog(store, stored);
        LogService service(store);

        const QList<LogEntry> read = QCoro::waitFor(service.getLogs());
        // The marker -1 becomes 0 here, because an unreadable value reads as an empty list.
        QCOMPARE(read.size(), qMax(readable, 0));
        QCOMPARE(rawLog(store), stored);

        {
            // The block ends the capture before the next steps, so only warnings given while the
            // entry is added are counted. A result of 1 means exactly one warning, of the expected
            // kind.
            const Warnings warnings;
            QCoro::waitFor(service.addLog(entry(7)));
            QCOMPARE(warnings.matching(keptWarning), readable < 0 ? 1 : 0);
        }
        // For an unreadable value read is empty, so the new entry stands alone; otherwise it comes
        // before what was readable.
        QCOMPARE(QCoro::waitFor(service.getLogs()), QList<LogEntry>{entry(7)} + read);

        const QStringList copies = keptCopies(folder);
        QCOMPARE(copies.size(), readable < 0 ? 1 : 0);
        if (readable < 0)
            QCOMPARE(fileText(folder.filePath(copies.first())), *stored);
    }

    // Bytes that are not UTF-8 in the file: QSettings would hand over U+FFFD in their place, and
    // the next append would store that for good. The log is unreadable, and the bytes are kept.
    void bytesThatAreNotUtf8MakeTheLogUnreadable()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("settings.ini");
        // In UTF-8 the byte E4 opens a sequence of three bytes, but an "r" follows, so the text is
        // invalid.
        const QByteArray damaged = "[{\"scannedText\":\"M\xe4rz\",\"foundText\":\"\",\"success\":false,"
                                   "\"timestamp\":\"2024-03-05T08:04:09.007\"}]";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Written to the file directly and before the store opens it, because a QString could not
        // carry the damaged byte. The second key is there to show that other settings are left
        // alone.
        file.write("[General]\nlanguage_code=de\nscan_logs=" + damaged + "\n");
        file.close();
        SettingsStore store(path);
        LogService service(store);

        QCOMPARE(QCoro::waitFor(service.getLogs()), QList<LogEntry>());
        {
            const Warnings warnings;
            QCoro::waitFor(service.addLog(entry(7)));
            QCOMPARE(warnings.matching(keptWarning), 1);
        }
        QCOMPARE(QCoro::waitFor(service.getLogs()), QList<LogEntry>{entry(7)});
        const QStringList copies = keptCopies(folder);
        QCOMPARE(copies.size(), 1);
        QFile copy(folder.filePath(copies.first()));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        // Compared as bytes: fileText would decode the copy and put a replacement character where
        // the damaged byte is.
        QCOMPARE(copy.readAll(), damaged);
        QCOMPARE(QCoro::waitFor(store.value(SettingsStore::languageCodeKey)), std::optional<QString>("de"));
    }

    void storedFormIsCompactJson()
    {
        QTemporaryDir folder;
        SettingsStore store(folder.filePath("settings.ini"));
        LogService service(store);
        const LocalTimestamp at(QDate(2024, 3, 5), QTime(8, 4, 9, 7));
        QCoro::waitFor(service.addLog(LogEntry("a\"b", "", false, at)));
        QCoro::waitFor(service.addLog(LogEntry("x", "y", true, LocalTimestamp(at.date(), at.time(), 120))));
        // Fixes the exact stored text: no blanks between tokens, members in a set order, the
        // newest entry first, and microseconds only where they are not zero.
        QCOMPARE(rawLog(store),
                 QStringLiteral(
                     R"([{"scannedText":"x","foundText":"y","success":true,"timestamp":"2024-03-05T08:04:09.007120"},)"
                     "{\"scannedText\":\"a\\\"b\",\"foundText\":\"\",\"success\":false,"
                     "\"timestamp\":\"2024-03-05T08:04:09.007\"}]"));
    }

    void capAtThousand_data()
    {
        QTest::addColumn<int>("storedCount");
        QTest::newRow("999 stored") << 999;
        QTest::newRow("1000 stored") << 1000;
    }

    void capAtThousand()
    {
        QFETCH(int, storedCount);
        QTemporaryDir folder;
        SettingsStore store(folder.filePath("settings.ini"));
        // Fills the log with one raw write instead of a thousand appends, leaving a single append
        // for the service to do.
        storeRawLog(store, StoredLogs::encode(entries(1, storedCount)));
        LogService service(store);

        QCoro::waitFor(service.addLog(entry(5000)));
        const QList<LogEntry> read = QCoro::waitFor(service.getLogs());
        QCOMPARE(read.size(), 1000);
        QCOMPARE(read.first(), entry(5000));
        // The oldest entry is dropped only when the log was full.
        QCOMPARE(read.last(), entry(storedCount == 1000 ? 2 : 1));
        // With 999 stored nothing is dropped and entries 1 to 999 follow the new one. With 1000
        // stored entry 1 goes and 2 to 1000 remain. The start, storedCount - 998, gives 1 and 2
        // for the two rows.
        QCOMPARE(read.mid(1), entries(storedCount - 998, storedCount));
    }

    // Texts survive the store unchanged, also across a restart of the store.
    void textsSurvive()
    {
        const QString awkward = QStringLiteral("\"quoted\" back\\slash\\\\ line\nbreak\r\nCRLF\ttab \u0001 Größe Ωμέγα "
                                               "Кириллица 中文 \U0001F600 \u2028 ") +
                                QChar(0xD800) + u'x';
        const LogEntry first(awkward, QStringLiteral("=[]{},:;'"), false,
                             LocalTimestamp(QDate(2024, 3, 5), QTime(8, 4, 9, 7), 120));
        const LogEntry second(QStringLiteral(" blanks "), awkward, true,
                              LocalTimestamp(QDate(2024, 3, 5), QTime(8, 4, 10, 0), 0));
        QTemporaryDir folder;
        const QString file = folder.filePath("settings.ini");
        {
            SettingsStore store(file);
            LogService service(store);
            QCoro::waitFor(service.addLog(first));
            QCoro::waitFor(service.addLog(second));
            QCOMPARE(QCoro::waitFor(service.getLogs()), (QList<LogEntry>{second, first}));
        }
        // The first store is gone at the end of the block above, so what this one returns must
        // come from the file.
        SettingsStore reopened(file);
        // The temporary service lives until the end of the full expression, and so until the wait
        // is over.
        QCOMPARE(QCoro::waitFor(LogService(reopened).getLogs()), (QList<LogEntry>{second, first}));
    }

    // Appends issued without waiting, from several services, with a clear among them: each
    // takes effect in the order issued, so only the entries issued after the clear remain.
    void overlappingAppendsAndClear()
    {
        QTemporaryDir folder;
        SettingsStore store(folder.filePath("settings.ini"));
        // Ten entries from before the first append; the clear has to remove them too.
        storeRawLog(store, StoredLogs::encode(entries(1000, 1009)));
        LogService scanner(store);
        LogService viewer(store);
        LogService other(store);
        LogService *services[] = {&scanner, &viewer, &other};

        std::vector<QCoro::Task<>> pending;
        for (int number = 0; number < 200; ++number) {
            // QCoro tasks start when they are called, so later appends are issued while earlier
            // ones may still be running. Neighbouring numbers go to different services: 119 to
            // other, the clear to viewer, 120 to scanner. The order must therefore hold across
            // services that share a store, not just within one.
            pending.push_back(services[number % 3]->addLog(entry(number, number % 2 == 0)));
            if (number == 119)
                pending.push_back(viewer.clearLogs());
        }
        for (QCoro::Task<> &task : pending)
            QCoro::waitFor(task);

        QList<LogEntry> expected;
        // Numbers 120 to 199 were issued after the clear, which leaves 80 entries, listed from the
        // highest down.
        for (int number = 199; number >= 120; --number)
            expected.append(entry(number, number % 2 == 0));
        QCOMPARE(QCoro::waitFor(scanner.getLogs()), expected);
    }

    void clearLogs()
    {
        QTemporaryDir folder;
        SettingsStore store(folder.filePath("settings.ini"));
        LogService service(store);
        QCoro::waitFor(service.clearLogs()); // an empty log clears without complaint
        // Clearing removes the value itself and does not leave an empty array behind.
        QCOMPARE(rawLog(store), std::nullopt);

        storeRawLog(store, StoredLogs::encode(entries(1, 3)));
        QCoro::waitFor(service.clearLogs());
        QCOMPARE(rawLog(store), std::nullopt);
        QCOMPARE(QCoro::waitFor(service.getLogs()), QList<LogEntry>());
        QCoro::waitFor(service.addLog(entry(4)));
        QCOMPARE(QCoro::waitFor(service.getLogs()), QList<LogEntry>{entry(4)});
        // The values cleared here were missing or readable, and neither kind leaves a copy.
        QVERIFY(keptCopies(folder).isEmpty());
    }

    // Every unreadable value that is replaced or cleared gets its own file, even within one
    // millisecond.
    void unreadableValuesAreNeverOverwritten()
    {
        QTemporaryDir folder;
        SettingsStore store(folder.filePath("settings.ini"));
        LogService service(store);
        QStringList texts;
        for (int i = 0; i < 4; ++i) {
            texts.append(QStringLiteral("broken %1 {").arg(i));
            // Puts a new unreadable value in place each time, as the step before has either
            // removed the last one or replaced it with a readable log.
            storeRawLog(store, texts.last());
            const Warnings warnings;
            // Alternates between the two operations that discard a stored value, as both have to
            // keep a copy: rounds 0 and 2 clear, rounds 1 and 3 append.
            if (i % 2 == 0)
                QCoro::waitFor(service.clearLogs());
            else
                QCoro::waitFor(service.addLog(entry(i)));
            QCOMPARE(warnings.matching(keptWarning), 1);
        }
        QStringList kept;
        for (const QString &name : keptCopies(folder))
            kept.append(fileText(folder.filePath(name)));
        // Sorted by content, so the check does not rely on how the file names sort. The texts
        // "broken 0 {" to "broken 3 {" are in ascending order already.
        kept.sort();
        QCOMPARE(kept, texts);
    }

    void storeFailureReachesCaller()
    {
        QTemporaryDir folder;
        // An ordinary file takes the place of the folder that the settings path needs, so nothing
        // can be created below it. This holds whatever rights the user running the tests has.
        QFile blocker(folder.filePath("not-a-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SettingsStore store(folder.filePath("not-a-folder/settings.ini"));
        LogService service(store);
        // The failure has to come out of the awaited task, for adding as well as for clearing, so
        // that a caller can report it.
        QVERIFY(waitForError(service.addLog(entry(1))).startsWith("Exception: "));
        QVERIFY(waitForError(service.clearLogs()).startsWith("Exception: "));
    }
};

QTEST_GUILESS_MAIN(TestLogService)
#include "tst_log_service.moc"
