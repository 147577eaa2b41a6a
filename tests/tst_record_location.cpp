// The record moves from the roaming profile to this PC's data folder, with its write-ahead log.

#include "record/record_location.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestRecordLocation : public QObject
{
    Q_OBJECT

private slots:
    void movedWithItsLogOnTheFirstStart_data()
    {
        QTest::addColumn<bool>("withLog");
        QTest::addColumn<bool>("interruptedBefore");
        QTest::newRow("database and log") << true << false;
        QTest::newRow("database alone") << false << false;
        // The log went first, then the process was killed: the next start finishes the move.
        QTest::newRow("a move interrupted after the log") << true << true;
    }

    void movedWithItsLogOnTheFirstStart()
    {
        QFETCH(bool, withLog);
        QFETCH(bool, interruptedBefore);
        QTemporaryDir roaming;
        QTemporaryDir local;
        const QString source = roaming.filePath(RecordLocation::fileName);
        const QString target = local.filePath("Ostrevan Scanner/" + RecordLocation::fileName);
        write(source, "database");
        write(source + "-shm", "index");
        if (withLog)
            write(interruptedBefore ? (QDir().mkpath(local.filePath("Ostrevan Scanner")), target + "-wal")
                                    : source + "-wal",
                  "committed");

        const RecordLocation::Found found = RecordLocation::moveFromRoaming(roaming.path(), local.filePath("Ostrevan Scanner"));
        QCOMPARE(found.problem, QString());
        QCOMPARE(found.filePath, target);
        QCOMPARE(read(target), QByteArray("database"));
        QCOMPARE(read(target + "-wal"), withLog ? QByteArray("committed") : QByteArray());
        QVERIFY(!QFile::exists(source));
        QVERIFY(!QFile::exists(source + "-wal"));
        QVERIFY(!QFile::exists(source + "-shm"));
    }

    // A record already in the local folder is the station's: nothing is moved over it.
    void aLocalRecordIsNeverReplaced()
    {
        QTemporaryDir roaming;
        QTemporaryDir local;
        write(roaming.filePath(RecordLocation::fileName), "roaming");
        write(local.filePath(RecordLocation::fileName), "local");
        const RecordLocation::Found found = RecordLocation::moveFromRoaming(roaming.path(), local.path());
        QCOMPARE(found.filePath, local.filePath(RecordLocation::fileName));
        QCOMPARE(read(found.filePath), QByteArray("local"));
        QCOMPARE(read(roaming.filePath(RecordLocation::fileName)), QByteArray("roaming"));
    }

    // Where the move cannot be made, the roaming record stays in use, whole, and the reason is given.
    void aRecordThatCannotMoveStaysInUse()
    {
        QTemporaryDir roaming;
        QTemporaryDir local;
        write(roaming.filePath(RecordLocation::fileName), "database");
        write(roaming.filePath(RecordLocation::fileName) + "-wal", "committed");
        // A file where the folder would be.
        write(local.filePath("blocked"), "");
        const RecordLocation::Found found = RecordLocation::moveFromRoaming(roaming.path(), local.filePath("blocked"));
        QCOMPARE(found.filePath, roaming.filePath(RecordLocation::fileName));
        QVERIFY(found.problem.contains(RecordLocation::fileName));
        QCOMPARE(read(found.filePath + "-wal"), QByteArray("committed"));
    }
};

QTEST_GUILESS_MAIN(TestRecordLocation)
#include "tst_record_location.moc"
