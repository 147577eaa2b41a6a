/*
 * Runs SettingsStore, and LogService on top of it, against real files in temporary folders. A test
 * writes through the store and then judges the outcome by a second read, by what QSettings parses
 * from the same file, or by the raw bytes. The store's calls are asynchronous: QCoro::waitFor runs
 * a call to its end before the next step, and waitForError does so for calls meant to fail and
 * hands back the error's text. Failures are provoked by an injected fault, an immutable file, a
 * folder in the file's place or a file system that is too small.
 */
#include "await_helpers.h"
#include "core/verified_file.h"
#include "scanlog/log_service.h"
#include "settings/settings_store.h"
#include "store_helpers.h"
#include "system_errors.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {

// The check macros return from this helper alone: after a failure here the calling test is marked
// as failed but runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A slot ending in _data supplies the rows for the test of the same name, which then runs once per
// row with a new temporary folder and a new store.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void valuesSurviveARestartOfTheStore()
    {
        QTemporaryDir dir;
        // The folder "nested" does not exist yet, so the first write has to create it.
        const QString path = dir.filePath("nested/settings.ini");
        // Holds what an INI file gives a meaning to: backslash, semicolon, quotes, equals sign and
        // a line break. Written raw, the text after the break would read as a new [General]
        // section header.
        const QString awkward = "C:\\Reports\\Line 3;\"quoted\" = ä ţ 漢\n[General]";
        {
            // The store is gone at the end of this scope, so the values compared below come from
            // the file and not from its memory.
            SettingsStore store(path);
            QCoro::waitFor(store.setValue(SettingsStore::csvDirectoryKey, awkward));
            QCoro::waitFor(store.setValue(SettingsStore::languageCodeKey, "en"));
            // Stored first and then removed, so that the reopened store must report a key that
            // once had a value as absent.
            QCoro::waitFor(store.setValue(SettingsStore::scanLogsKey, "[]"));
            QCoro::waitFor(store.remove(SettingsStore::scanLogsKey));
        }
        SettingsStore reopened(path);
        QCOMPARE(QCoro::waitFor(reopened.value(SettingsStore::csvDirectoryKey)), std::optional<QString>(awkward));
        QCOMPARE(QCoro::waitFor(reopened.value(SettingsStore::languageCodeKey)), std::optional<QString>("en"));
        QCOMPARE(QCoro::waitFor(reopened.value(SettingsStore::scanLogsKey)), std::nullopt);
        // An empty string is a present value, not an absent one.
        QCoro::waitFor(reopened.setValue(SettingsStore::languageCodeKey, ""));
        QCOMPARE(QCoro::waitFor(reopened.value(SettingsStore::languageCodeKey)), std::optional<QString>(""));
    }

    void aFailedWriteReachesTheCaller()
    {
        QTemporaryDir dir;
        // A folder where the file should be: nothing can be written there.
        QVERIFY(QDir().mkpath(dir.filePath("settings.ini")));
        // Constructing the store on an unusable path must not throw; the error is expected from
        // the write itself.
        SettingsStore store(dir.filePath("settings.ini"));
        QVERIFY(waitForError(store.setValue(SettingsStore::languageCodeKey, "en")).startsWith("Exception: "));
    }

    // A full disk at any step of a write, and a disk that says a write went whole when it did
    // not: the file on the disk stays as it was, and the caller hears why.
    void aWriteThatFailsAtAnyStepLeavesTheOldFile_data()
    {
        using VerifiedFile::Step;
        // The step travels through the table as an int and is cast back to VerifiedFile::Step when
        // the fault is built.
        QTest::addColumn<int>("step");
        QTest::addColumn<qint64>("writtenBytes");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("cause");
        // The expected cause is the system's own text for the error code, so the comparison holds
        // whatever wording the platform uses.
        const QString full = qt_error_string(diskFullError);
        QTest::newRow("the temporary file") << int(Step::Create) << qint64(0) << false << full;
        QTest::newRow("the first write") << int(Step::Write) << qint64(0) << false << full;
        // 20,000 bytes end inside the 70,000 characters of the new value, so the temporary file
        // holds a truncated text when the error strikes.
        QTest::newRow("a write half way") << int(Step::Write) << qint64(20'000) << false << full;
        // With silent set there is no system error to report. The shortfall has to be found by
        // counting, so the message is expected to name the 20000 bytes that arrived instead of a
        // full disk.
        QTest::newRow("a write cut short without a word")
            << int(Step::Write) << qint64(20'000) << true << QString("20000 of ");
        QTest::newRow("the flush to the disk") << int(Step::Sync) << qint64(0) << false << full;
        QTest::newRow("the rename") << int(Step::Rename) << qint64(0) << false << full;
    }
    void aWriteThatFailsAtAnyStepLeavesTheOldFile()
    {
        QFETCH(int, step);
        QFETCH(qint64, writtenBytes);
        QFETCH(bool, silent);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        SettingsStore store(path);
        // Old and new value differ in letter and length, 60,000 times "o" against 70,000 times
        // "n", so any mixture of the two shows in the byte comparison.
        const QString old(60'000, QLatin1Char('o'));
        QCoro::waitFor(store.setValue(SettingsStore::scanLogsKey, old));
        QCoro::waitFor(store.setValue(SettingsStore::csvDirectoryKey, "/reports"));
        const QByteArray before = fileBytes(path);

        // Set after the two preparing writes, so that it hits the next one. The test never clears
        // it, yet the write of the language code below must succeed: the fault has to be used up
        // by the failing write.
        VerifiedFile::injectFault(VerifiedFile::Fault{VerifiedFile::Step(step), diskFullError, writtenBytes, silent});
        const QString error = waitForError(store.setValue(SettingsStore::scanLogsKey, QString(70'000, 'n')));
        // The message must carry both the cause and the path of the settings file, the latter with
        // the platform's separators.
        QVERIFY2(error.contains(cause), qPrintable(error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));

        // The file and the store are checked separately: the disk could be intact while the store
        // still answered with the rejected value.
        QCOMPARE(fileBytes(path), before);
        QCOMPARE(QCoro::waitFor(store.value(SettingsStore::scanLogsKey)), std::optional<QString>(old));
        // Nothing half-written is left beside it, and the next write goes through.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^settings\\.ini\\.[a-z]{6}$")).size(), 0);
        // Writing another key puts the file on the disk anew. Had the store kept the rejected
        // text, it would go out with this write, and the next check would find "n" instead of "o".
        QCoro::waitFor(store.setValue(SettingsStore::languageCodeKey, "ro"));
        QCOMPARE(parseWithQSettings(path).values.value("scan_logs").toString(), old);
        QCOMPARE(parseWithQSettings(path).values.value("language_code").toString(), QString("ro"));
    }

    // A new text for a stored key is written byte for byte as QSettings writes it, whatever
    // the text holds: the store lays that line out itself.
    void aChangedTextIsStoredAsQSettingsStoresIt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QString("de");
        QTest::newRow("a scan log") << QString(R"([{"scannedText":"OV231699-C;9030-330-023;25/03;000505","success":true}])");
        // An unquoted comma makes QSettings read the value as a list, so the text must be stored
        // in quotes.
        QTest::newRow("comma") << QString("a,b");
        QTest::newRow("semicolon") << QString("a;b");
        QTest::newRow("equals") << QString("a=b");
        QTest::newRow("quotes and backslashes") << QString("C:\\Reports\\\"new\"");
        QTest::newRow("leading space") << QString(" a");
        QTest::newRow("trailing space") << QString("a ");
        QTest::newRow("a space alone") << QString(" ");
        QTest::newRow("C escapes") << QString("\a\b\f\n\r\t\v|");
        // In an INI file a hex escape runs on over following hex digits, so QSettings escapes such
        // a digit too: U+0001 before "a" becomes \x1\x61. The C++ literal is split for the same
        // reason; "g" is no hex digit and needs no split.
        QTest::newRow("control characters before hex digits") << QString("\x01" "a\x1f" "9F\x02g\x7f");
        QTest::newRow("letters of other scripts") << QString("Gr\u00f6\u00dfe \u0163 \u6f22 \U0001F600");
        // QSettings marks its typed values with a leading @, so a plain text that starts with one
        // is stored with a second @ in front.
        QTest::newRow("starting with @") << QString("@Variant(x)");
        // Put together from parts because a QString made from a C string literal would end at the
        // zero character.
        QTest::newRow("U+0000") << QString("a") + QChar(0) + "1";
        QTest::newRow("empty") << QString();
        QTest::newRow("a list by hand") << QString("a, b");
    }
    void aChangedTextIsStoredAsQSettingsStoresIt()
    {
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        {
            SettingsStore store(path);
            QCoro::waitFor(store.setValue(SettingsStore::csvDirectoryKey, "/reports"));
            // The key gets a first value so that the write under test changes a stored line rather
            // than adding one.
            QCoro::waitFor(store.setValue(SettingsStore::scanLogsKey, "[]"));
            QCoro::waitFor(store.setValue(SettingsStore::scanLogsKey, text));
            QCOMPARE(QCoro::waitFor(store.value(SettingsStore::scanLogsKey)), std::optional<QString>(text));
        }
        const QString referencePath = dir.filePath("reference.ini");
        {
            // QSettings writes its changes out at the latest when destroyed, so the scope must end
            // before the bytes are read. The keys are set in the same order as above because the
            // files are compared whole.
            QSettings reference(referencePath, QSettings::IniFormat);
            reference.setValue(SettingsStore::csvDirectoryKey, "/reports");
            reference.setValue(SettingsStore::scanLogsKey, text);
        }
        QCOMPARE(fileBytes(path), fileBytes(referencePath));
    }

    // Files written before the store went through QSettings read as they were, and stay
    // readable by QSettings after our next write.
    void filesOfTheEarlierWriterStillRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        // As the store wrote it before it went through QSettings.
        QVERIFY(QFile::copy(QFINDTESTDATA("data/settings_of_the_earlier_writer.ini"), path));
        // QFile::copy takes over the permissions of its source; from a read-only source tree the
        // copy could otherwise not be written.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        const LogEntry older("@label, with comma", "", false, LocalTimestamp(QDate(2024, 3, 5), QTime(8, 4, 10)));
        const LogEntry oldest("OV23;9030-330-023;25/03;000505;450032383",
                              QStringLiteral("Prüfbericht \"Ω\" C:\\x\n\t漢 😀 =,;"), true,
                              LocalTimestamp(QDate(2024, 3, 5), QTime(8, 4, 9, 7), 120));
        {
            SettingsStore store(path);
            QCOMPARE(QCoro::waitFor(store.value(SettingsStore::csvDirectoryKey)),
                     std::optional<QString>("C:\\Berichte\\Linie 3; \"alt\", 2024"));
            QCOMPARE(QCoro::waitFor(store.value(SettingsStore::languageCodeKey)), std::optional<QString>("ro"));
            LogService logs(store);
            QCOMPARE(QCoro::waitFor(logs.getLogs()), (QList<LogEntry>{older, oldest}));
            // This write replaces the file in today's form; the two old entries must come through
            // it and follow the new one, as the log is read newest first.
            QCoro::waitFor(logs.addLog(numberedEntry(1)));
        }
        const ParsedSettings parsed = parseWithQSettings(path);
        QCOMPARE(parsed.status, QSettings::NoError);
        QCOMPARE(parsed.values.value(SettingsStore::languageCodeKey), QVariant("ro"));
        SettingsStore reopened(path);
        QCOMPARE(QCoro::waitFor(LogService(reopened).getLogs()), (QList<LogEntry>{numberedEntry(1), older, oldest}));
    }

    // What an administrator changes in the file while the application runs survives the
    // application's next write of another key.
    void editsByHandSurviveTheNextAppend_data()
    {
        // An empty optional stands for a key that is not in the file, so the three rows cover
        // value to value, nothing to value and value to nothing.
        QTest::addColumn<std::optional<QString>>("before");
        QTest::addColumn<std::optional<QString>>("edited");
        QTest::newRow("changed") << std::optional<QString>("/srv/berichte") << std::optional<QString>("/srv/neu");
        QTest::newRow("added") << std::optional<QString>() << std::optional<QString>("/srv/neu");
        QTest::newRow("removed") << std::optional<QString>("/srv/berichte") << std::optional<QString>();
    }
    void editsByHandSurviveTheNextAppend()
    {
        QFETCH(std::optional<QString>, before);
        QFETCH(std::optional<QString>, edited);
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        // The store stays open during the edit by hand, so answering from what it read earlier
        // would give the old value.
        SettingsStore store(path);
        LogService logs(store);
        if (before)
            QCoro::waitFor(store.setValue(SettingsStore::csvDirectoryKey, *before));
        QCoro::waitFor(logs.addLog(numberedEntry(1)));
        QCOMPARE(QCoro::waitFor(store.value(SettingsStore::csvDirectoryKey)), before);

        // As an editor saves: the whole text, in place.
        QList<QByteArray> lines = fileBytes(path).split('\n');
        // The key's old line goes first, so that the changed case does not end up with two lines
        // for one key.
        lines.removeIf([](const QByteArray &line) { return line.startsWith("csv_directory="); });
        // Index 1 is right below the first line, the section header; above it the key would fall
        // outside the section.
        if (edited)
            lines.insert(1, "csv_directory=" + edited->toUtf8());
        writeFile(path, lines.join('\n'));

        // Appending to the log concerns another key, but it must take over the edited line instead
        // of writing back the earlier one.
        QCoro::waitFor(logs.addLog(numberedEntry(2)));
        QCOMPARE(QCoro::waitFor(store.value(SettingsStore::csvDirectoryKey)), edited);
        QCOMPARE(QCoro::waitFor(logs.getLogs()), (QList<LogEntry>{numberedEntry(2), numberedEntry(1)}));
        const ParsedSettings parsed = parseWithQSettings(path);
        QCOMPARE(parsed.status, QSettings::NoError);
        QCOMPARE(parsed.values.value(SettingsStore::csvDirectoryKey), edited ? QVariant(*edited) : QVariant());
    }

    // A write that does not reach the disk is taken back: later reads do not see it, and the
    // next write of another key does not carry it along.
    void aFailedWriteIsTakenBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        SettingsStore store(path);
        QCoro::waitFor(store.setValue(SettingsStore::languageCodeKey, "de"));
        QCoro::waitFor(store.setValue(SettingsStore::scanLogsKey, "[]"));

        // An immutable file cannot be replaced, whoever runs the test; it still reads.
        if (QProcess::execute("chattr", {"+i", path}) != 0)
            QSKIP("needs chattr and a file system that keeps the immutable flag");
        // Clears the flag even when a check below returns early; otherwise the temporary folder
        // could not delete the file.
        auto mutableAgain = qScopeGuard([&path] { QProcess::execute("chattr", {"-i", path}); });
        const QString error = waitForError(store.setValue(SettingsStore::scanLogsKey, "[1]"));
        QVERIFY2(error.startsWith("Exception: Cannot write file") && error.contains(path), qPrintable(error));
        // From here the flag is cleared explicitly, because the following write depends on it and
        // the result has to be checked. Without the dismissal, chattr would run a second time at
        // the end.
        mutableAgain.dismiss();
        QCOMPARE(QProcess::execute("chattr", {"-i", path}), 0);

        QCOMPARE(QCoro::waitFor(store.value(SettingsStore::scanLogsKey)), std::optional<QString>("[]"));
        QCoro::waitFor(store.setValue(SettingsStore::languageCodeKey, "en"));
        const ParsedSettings parsed = parseWithQSettings(path);
        QCOMPARE(parsed.status, QSettings::NoError);
        QCOMPARE(parsed.values.value(SettingsStore::scanLogsKey), QVariant("[]"));
        QCOMPARE(parsed.values.value(SettingsStore::languageCodeKey), QVariant("en"));
    }

    // A disk that fills up during a write leaves the value as it was, never cut short.
    void aWriteThatDoesNotFitLeavesTheValueWhole()
    {
        QTemporaryDir dir;
        if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=256k", "tmpfs", dir.path()}) != 0)
            QSKIP("needs to mount a small file system");
        // Declared after the folder, so it runs before the folder is removed.
        auto unmount = qScopeGuard([&dir] { QProcess::execute("umount", {dir.path()}); });
        const QString path = dir.filePath("settings.ini");
        // The value of 160 KiB would fit into the empty file system of 256 KiB, but the filler of
        // 150 KiB leaves at most 106 KiB.
        const QString large(160 * 1024, u'x');
        QString error;
        {
            // The store's scope ends before the file is parsed and the file system unmounted, so
            // nothing it might hold open keeps the mount busy.
            SettingsStore store(path);
            QCoro::waitFor(store.setValue(SettingsStore::scanLogsKey, "[]"));
            writeFile(dir.filePath("filler"), QByteArray(150 * 1024, 'f'));
            error = waitForError(store.setValue(SettingsStore::scanLogsKey, large));
        }
        const QVariant stored = parseWithQSettings(path).values.value(SettingsStore::scanLogsKey);
        // Both outcomes are accepted as long as they agree: no error means the large value is
        // there in full, an error means the earlier one is.
        if (error.isEmpty())
            QCOMPARE(stored, QVariant(large));
        else
            QCOMPARE(stored, QVariant("[]"));
    }

    // A writer killed between writing its temporary file and renaming it leaves a mark; the
    // next job removes its temporary files, and only those.
    void leftoversOfAKilledWriteAreRemoved_data()
    {
        QTest::addColumn<QStringList>("left"); // the killed writer's: its mark and temporary files
        QTest::addColumn<QStringList>("kept");
        // Near misses of a temporary file's name, which is the settings file's name plus six
        // letters: three letters, a digit among six characters, seven letters, and another file's
        // name in front.
        const QStringList others{"settings.ini.old", "settings.ini.Ab3dEf", "settings.ini.AbCdEfG", "other.ini.AbCdEf"};
        QTest::newRow("marked") << QStringList{"settings.ini.AbCdEf", "settings.ini.zzzzzz", "settings.ini.writing"}
                                << others;
        // Without the mark even a file with a fitting name stays, since nothing shows that a
        // killed writer left it.
        QTest::newRow("not marked") << QStringList{} << others + QStringList{"settings.ini.AbCdEf"};
    }
    void leftoversOfAKilledWriteAreRemoved()
    {
        QFETCH(QStringList, left);
        QFETCH(QStringList, kept);
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        writeFile(path, "[General]\nlanguage_code=ro\n");
        for (const QString &name : left + kept)
            writeFile(dir.filePath(name), "[General]\n");

        SettingsStore store(path);
        // A plain read is enough to set off the cleaning, and waiting for its answer ensures the
        // cleaning is over before the folder is listed.
        QCOMPARE(QCoro::waitFor(store.value(SettingsStore::languageCodeKey)), std::optional<QString>("ro"));
        // The whole listing is compared, so a file removed by mistake fails the test just as a
        // leftover does, and so does a mark that stays behind.
        QStringList expected = kept + QStringList{"settings.ini"};
        expected.sort();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
