/*
 * Checks that VerifiedFile::replace swaps a file's content as a whole or leaves the old file as it
 * was. One test injects a fault at a chosen step of the write and looks at the error text, the old
 * content and the folder; the other writes without a fault and then into a missing folder. errorOf
 * turns the thrown AppError into text to compare.
 */
#include "core/app_error.h"
#include "core/verified_file.h"
#include "system_errors.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <functional>

namespace {

// A file that cannot be opened reads as empty, so a comparison tells something only against
// content that is not.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns an empty text when the write succeeds, so a check for a message also fails if nothing
// was thrown. Exceptions other than AppError pass through and fail the test.
QString errorOf(const std::function<void()> &write)
{
    try {
        write();
    } catch (const AppError &error) {
        return error.toString();
    }
    return {};
}

} // namespace

// Saving over a file the operator already has: on a full disk the old file stays whole.
class TestVerifiedFile : public QObject
{
    Q_OBJECT

private slots:
    void aFailedExportLeavesTheOldFileAndSaysWhy_data()
    {
        using VerifiedFile::Step;
        QTest::addColumn<int>("step");
        QTest::addColumn<qint64>("writtenBytes");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("cause");
        // The expected cause is the system's own message for the code, so it fits whatever
        // platform and language the test runs on.
        const QString full = qt_error_string(diskFullError);
        QTest::newRow("no room for a new file") << int(Step::Create) << qint64(0) << false << full;
        QTest::newRow("the disk fills while writing") << int(Step::Write) << qint64(4096) << false << full;
        // No system error exists here, so the cause is the byte count. The 100000 is the size of
        // the content written in the test below; both have to change together.
        QTest::newRow("a write cut short without a word") << int(Step::Write) << qint64(4096) << true
                                                         << QString("4096 of 100000 bytes");
        QTest::newRow("the flush to the disk") << int(Step::Sync) << qint64(0) << false << full;
        QTest::newRow("the rename") << int(Step::Rename) << qint64(0) << false << full;
    }
    void aFailedExportLeavesTheOldFileAndSaysWhy()
    {
        QFETCH(int, step);
        QFETCH(qint64, writtenBytes);
        QFETCH(bool, silent);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        const QString path = dir.filePath("ostrevan_logs_20261216_101500.csv");
        VerifiedFile::replace(path, "the export of yesterday\n");
        const QByteArray old = fileBytes(path);

        // Only after the first replace, which has to succeed to leave an old file.
        VerifiedFile::injectFault(VerifiedFile::Fault{VerifiedFile::Step(step), diskFullError, writtenBytes, silent});
        const QString error = errorOf([&] { VerifiedFile::replace(path, QByteArray(100'000, 'x')); });
        QVERIFY2(error.startsWith("Exception: Cannot write file") && error.contains(cause), qPrintable(error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        QCOMPARE(fileBytes(path), old);
        // Hidden files count too, so a temporary file left behind under a dot name would make this
        // 2.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void aWriteReplacesTheWholeFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("export.json");
        VerifiedFile::replace(path, QByteArray(50'000, 'a'));
        // Four bytes over 50000: a write in place without truncating would leave the old tail.
        VerifiedFile::replace(path, "[\n]\n");
        QCOMPARE(fileBytes(path), QByteArray("[\n]\n"));
        // A folder that is not there is a plain error, not a crash or a stray file.
        const QString missing = dir.filePath("no such folder/export.json");
        QVERIFY(errorOf([&] { VerifiedFile::replace(missing, "x"); }).contains(qt_error_string(pathNotFoundError)));
    }
};

QTEST_GUILESS_MAIN(TestVerifiedFile)
#include "tst_verified_file.moc"
