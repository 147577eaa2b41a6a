// The settings file itself: its INI text, what QSettings makes of it, and what happens when it
// cannot be written.

#include "await_helpers.h"
#include "services/settings_store.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// The key most value tests use. The hand-written INI texts below spell it out as scan_logs, so the
// two have to change together.
const QString &key = SettingsStore::scanLogsKey;

// Waits until the job has ended, which is what allows the lambda to capture its arguments by
// reference.
void write(SettingsStore &store, const QString &name, const QString &value)
{
    store.run([&](SettingsAccess &access) { access.write(name, value); }).waitForFinished();
}

// Blocks until the job has delivered its result. A key that is not stored gives an empty optional.
std::optional<QString> read(SettingsStore &store, const QString &name)
{
    return store.run([&](SettingsAccess &access) { return access.read(name); }).result();
}

// Opened without text mode, so line ends arrive as they are on the disk, which the layout test
// relies on under Windows. A missing file reads as empty.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Also without text mode, so that a BOM, CRLF or invalid UTF-8 lands in the file byte for byte.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// What QSettings reads from the file. It reads a copy: QSettings keeps files it has seen in a
// cache that a rewrite of the same size within the same millisecond would not invalidate.
std::unique_ptr<QSettings> qsettingsReading(const QString &path)
{
    // Counts across the whole process, so no copy reuses a path that QSettings may still have in
    // its cache. The copies lie beside the original and vanish with the temporary folder.
    static int copies = 0;
    const QString copy = path + QStringLiteral(".copy-%1.ini").arg(++copies);
    // QVERIFY needs a void function, so a failed copy ends the whole run here instead of just the
    // test.
    if (!QFile::copy(path, copy))
        qFatal("cannot copy %s", qPrintable(path));
    return std::make_unique<QSettings>(copy, QSettings::IniFormat);
}

QString largeLogJson()
{
    QJsonArray entries;
    // Measuring the size serialises the whole array, so it happens once per 50 entries and not
    // after each one. The limit counts UTF-8 bytes, not characters.
    for (int number = 0; QJsonDocument(entries).toJson(QJsonDocument::Compact).size() < 200000; number += 50) {
        for (int step = 0; step < 50; ++step) {
            // Pads the number to six digits: 7 gives "OV23000007-C;9030-330-023;25/03". Each label
            // is therefore unique, and the semicolons have to survive as content.
            const QString label = QStringLiteral("OV23%1-C;9030-330-023;25/03").arg(number + step, 6, 10, QChar(u'0'));
            entries.append(QJsonObject{
                {"scannedText", label},
                {"foundText", QStringLiteral("Prüfbericht;Größe;\"Ω\" C:\\Berichte\\%1\n\tSerie 漢 😀").arg(label)},
                {"success", step % 5 != 0},
                {"timestamp", "2024-03-05T08:04:09.007"}});
        }
    }
    return QString::fromUtf8(QJsonDocument(entries).toJson(QJsonDocument::Compact));
}

// One table for both directions, our writer and QSettings' writer. Each row holds one thing that
// INI text or QSettings would read as something other than plain content.
void addAwkwardValues()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("empty") << QString("");
    QTest::newRow("plain") << QString("en");
    // The value ends in a backslash. Left single, it would escape the closing quote and the value
    // would run on.
    QTest::newRow("quotes and backslashes") << QString("say \"hi\" \\ C:\\Reports\\ \\\\server\\ \\\"x\\\" \\");
    QTest::newRow("INI syntax") << QString("a;b,c=d #e [General] ;f\n[other]\nk=v");
    QTest::newRow("comment look-alike") << QString("; not a comment");
    // Blanks around an unquoted value are trimmed on reading, so these survive only in quotes or
    // as escapes.
    QTest::newRow("leading and trailing blanks") << QString("  padded\t ");
    QTest::newRow("blanks only") << QString(" \t ");
    QTest::newRow("line breaks and tabs") << QString("one\ntwo\r\nthree\rfour\tfive\n");
    QTest::newRow("control characters") << QStringLiteral("\u0001\u001f\u007f\u000b\u000c\u0007\u0008") + QChar(0) +
                                               "end";
    // QSettings reads a hex escape for as long as hex digits follow. Character 1 written as \x1
    // before "abc" would be read as one longer number, so the digit behind an escape needs
    // escaping too.
    QTest::newRow("hex digits after control characters")
        << QStringLiteral("\u0001abcdef0123456789ABCDEF\u001f0") + QChar(0) + "7z";
    // Backslashes and percent signs as content: \x41 has to come back as four characters, not as
    // the letter A.
    QTest::newRow("escape look-alikes") << QString("\\x41 \\101 \\0 \\n \\u00e4 %41 %U00E4 \"\\");
    // QSettings takes a leading @ as the start of a typed value and marks a literal one by
    // doubling it. So "@@x" has to stand in the file with three.
    QTest::newRow("type marker") << QString("@String(value)");
    QTest::newRow("no-value marker") << QString("@Invalid()");
    QTest::newRow("doubled marker") << QString("@@x");
    QTest::newRow("non-Latin letters") << QStringLiteral("Größe Ωμέγα Кириллица 中文 ţș عربى \u00a0\u2028\ufeff\u0085");
    QTest::newRow("emoji") << QStringLiteral("😀 👍🏽 🇷🇴 \U0010FFFF");
    // Half of a surrogate pair has no valid UTF-8 form. Plain encoding would turn it into a
    // replacement character, so it has to be stored as an escape. The "1" after one of them again
    // tests a following hex digit.
    QTest::newRow("lone surrogates") << QString(QChar(0xD800)) + "x" + QChar(0xDC00) + "1" + QChar(0xDBFF);
    QTest::newRow("200 KB log") << largeLogJson();
}

} // namespace

class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    // Through our writer and reader, and through our writer and QSettings' reader.
    void valuesComeBackExactly_data() { addAwkwardValues(); }
    void valuesComeBackExactly()
    {
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        {
            SettingsStore store(path);
            write(store, key, value);
            QCOMPARE(read(store, key), std::optional<QString>(value));
        }
        // The first store could answer from memory; a new one has to read the file.
        SettingsStore reopened(path);
        QCOMPARE(read(reopened, key), std::optional<QString>(value));

        const QVariant seen = qsettingsReading(path)->value(key);
        // An invalid variant also converts to an empty string, so without the type check a lost
        // value would pass in the "empty" row.
        QCOMPARE(seen.typeId(), QMetaType::QString);
        QCOMPARE(seen.toString(), value);
    }

    // A file QSettings wrote reads as QSettings reads it.
    void readsWhatQSettingsWrote_data() { addAwkwardValues(); }
    void readsWhatQSettingsWrote()
    {
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        {
            QSettings settings(path, QSettings::IniFormat);
            settings.setValue(key, value);
            // Forces the text onto the disk, so that the status below covers the write as well.
            settings.sync();
            QCOMPARE(settings.status(), QSettings::NoError);
        }
        SettingsStore store(path);
        // Compared with what QSettings reads back, not with the value put in: the rule is
        // agreement with QSettings, even where it does not return a value unchanged.
        QCOMPARE(read(store, key), std::optional<QString>(qsettingsReading(path)->value(key).toString()));
    }

    // Hand-edited text: our reader and QSettings agree on every value.
    void readsHandEditedTextAsQSettingsDoes_data()
    {
        QTest::addColumn<QByteArray>("text");
        // An empty optional stands for a key that counts as absent, which differs from one with an
        // empty value.
        QTest::addColumn<std::optional<QString>>("expected");
        using Value = std::optional<QString>;
        QTest::newRow("unquoted") << QByteArray("[General]\nscan_logs = plain text \t\n") << Value("plain text");
        // The first semicolon is inside quotes and belongs to the value; the second starts a
        // comment.
        QTest::newRow("comment after the value") << QByteArray("[General]\nscan_logs=\"a;b\" ; note\n") << Value("a;b");
        QTest::newRow("unquoted value ends at ;") << QByteArray("[General]\nscan_logs=a;b\n") << Value("a");
        QTest::newRow("comment lines") << QByteArray("; scan_logs=1\n[General]\n;x\nscan_logs=2\n") << Value("2");
        QTest::newRow("no group header") << QByteArray("scan_logs=1\n") << Value("1");
        QTest::newRow("lower-case general") << QByteArray("[general]\nscan_logs=1\n") << Value("1");
        QTest::newRow("other group") << QByteArray("[window]\nscan_logs=1\n") << Value();
        QTest::newRow("later duplicate wins") << QByteArray("[General]\nscan_logs=1\nscan_logs=2\n") << Value("2");
        QTest::newRow("CRLF and BOM") << QByteArray("\xEF\xBB\xBF[General]\r\nscan_logs=\"a\"\r\n") << Value("a");
        // A backslash at the end of a line joins it to the next and leaves no trace, unlike a line
        // break inside quotes, which is kept.
        QTest::newRow("escaped line break") << QByteArray("[General]\nscan_logs=a\\\nb\n") << Value("ab");
        QTest::newRow("line break in quotes") << QByteArray("[General]\nscan_logs=\"a\nb\"\n") << Value("a\nb");
        // Octal 101 is 65, "A", and hex 42 is "B". The unknown escape \q disappears together with
        // its letter, so only the full stop follows the vertical tab.
        QTest::newRow("short escapes") << QByteArray("[General]\nscan_logs=\\101\\x42\\?\\'\\v\\q.\n")
                                       << Value(QStringLiteral("AB?'\u000b."));
        // The escaped tab counts as content and stays, while the two real blanks after it are
        // trimmed.
        QTest::newRow("escaped blank stays") << QByteArray("[General]\nscan_logs=a\\t  \n") << Value("a\t");
        // After a quoted part the blank before b is dropped, but the one behind it is kept.
        QTest::newRow("text after quotes") << QByteArray("[General]\nscan_logs=\"a\" b \n") << Value("ab ");
        QTest::newRow("no value") << QByteArray("[General]\nscan_logs=@Invalid()\n") << Value();
        // Keys use percent escapes: %5F is the underscore, so this is the same key.
        QTest::newRow("escaped key") << QByteArray("[General]\nscan%5Flogs=1\n") << Value("1");
        // C3 A4 is a valid "ä"; the single FF becomes one replacement character and does not spoil
        // the rest of the value.
        QTest::newRow("invalid UTF-8") << QByteArray("[General]\nscan_logs=\xC3\xA4\xFF\n")
                                       << Value(QStringLiteral("ä\ufffd"));
        QTest::newRow("empty") << QByteArray("[General]\nscan_logs=\n") << Value("");
    }
    void readsHandEditedTextAsQSettingsDoes()
    {
        QFETCH(QByteArray, text);
        QFETCH(std::optional<QString>, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        writeFile(path, text);
        SettingsStore store(path);
        QCOMPARE(read(store, key), expected);
        const QVariant seen = qsettingsReading(path)->value(key);
        // toString() would turn a missing value into an empty string, so validity is checked first
        // to keep the two apart.
        QCOMPARE(seen.isValid() ? std::optional<QString>(seen.toString()) : std::nullopt, expected);
    }

    void fileHasItsDocumentedLayout()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        SettingsStore store(path);
        // Written in the reverse of the expected order: the file sorts its keys by name, whatever
        // the order of the writes.
        write(store, SettingsStore::scanLogsKey, "[{\"a\":\"x;y\"}]");
        write(store, SettingsStore::languageCodeKey, "en");
        write(store, SettingsStore::csvDirectoryKey, "C:\\Berichte 2024");
        QByteArray expected = "[General]\n"
                              "csv_directory=\"C:\\\\Berichte 2024\"\n"
                              "language_code=\"en\"\n"
                              "scan_logs=\"[{\\\"a\\\":\\\"x;y\\\"}]\"\n";
#ifdef Q_OS_WIN
        // The file is read as raw bytes, so the platform's line ends show up in the comparison.
        expected.replace("\n", "\r\n");
#endif
        QCOMPARE(fileBytes(path), expected);
    }

    // A file of an earlier version, which QSettings wrote, with a group of someone else's.
    void takesOverAFileQSettingsWrote()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        const QString log =
            "[{\"scannedText\":\"OV23-C;9030\",\"foundText\":\"Prüfbericht \\\"Ω\\\"\",\"success\":true}]";
        {
            // The block matters: QSettings writes its pending values at the latest when it is
            // destroyed, and the store must not read before that.
            QSettings settings(path, QSettings::IniFormat);
            settings.setValue(SettingsStore::languageCodeKey, "ro");
            settings.setValue(SettingsStore::csvDirectoryKey, "/home/anna/Berichte 2024");
            settings.setValue(SettingsStore::scanLogsKey, log);
            // The slash makes "window" a group of its own, outside the keys this store knows.
            settings.setValue("window/geometry", "10 20");
        }
        SettingsStore store(path);
        QCOMPARE(read(store, SettingsStore::languageCodeKey), std::optional<QString>("ro"));
        QCOMPARE(read(store, SettingsStore::csvDirectoryKey), std::optional<QString>("/home/anna/Berichte 2024"));
        QCOMPARE(read(store, SettingsStore::scanLogsKey), std::optional<QString>(log));

        write(store, SettingsStore::languageCodeKey, "en");
        const std::unique_ptr<QSettings> seen = qsettingsReading(path);
        // Three known keys and the foreign one: changing a single value must neither lose a key
        // nor add one.
        QCOMPARE(seen->allKeys().size(), 4);
        QCOMPARE(seen->value(SettingsStore::languageCodeKey), QVariant("en"));
        QCOMPARE(seen->value(SettingsStore::csvDirectoryKey), QVariant("/home/anna/Berichte 2024"));
        QCOMPARE(seen->value(SettingsStore::scanLogsKey), QVariant(log));
        QCOMPARE(seen->value("window/geometry"), QVariant("10 20"));
    }

    void removeDropsOnlyThatKey()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        SettingsStore store(path);
        write(store, SettingsStore::languageCodeKey, "de");
        write(store, SettingsStore::scanLogsKey, "[]");
        store
            .run([](SettingsAccess &access) {
                access.remove(SettingsStore::scanLogsKey);
                access.remove(SettingsStore::csvDirectoryKey); // never stored: no error
            })
            .waitForFinished();
        QCOMPARE(read(store, SettingsStore::scanLogsKey), std::nullopt);
        QCOMPARE(read(store, SettingsStore::languageCodeKey), std::optional<QString>("de"));
        const std::unique_ptr<QSettings> seen = qsettingsReading(path);
        // The complete key list also catches a removed key that stayed behind with an empty value.
        QCOMPARE(seen->allKeys(), QStringList{SettingsStore::languageCodeKey});
        QCOMPARE(seen->value(SettingsStore::languageCodeKey), QVariant("de"));

        store.run([](SettingsAccess &access) { access.remove(SettingsStore::languageCodeKey); }).waitForFinished();
        // With the last key gone, the group header goes too. A deleted file would pass here as
        // well, since it reads as empty.
        QCOMPARE(fileBytes(path), QByteArray());
    }

    // A change that cannot be written fails, and neither the file nor the stored values change.
    void failedChangeKeepsFileAndValues_data()
    {
        QTest::addColumn<bool>("folderAtFilePath"); // else a file where the settings folder is
        QTest::addColumn<QString>("change");
        QTest::newRow("overwrite, a folder at the file's path") << true << "overwrite";
        QTest::newRow("add, a folder at the file's path") << true << "add";
        QTest::newRow("remove, a folder at the file's path") << true << "remove";
        QTest::newRow("overwrite, a file at the folder's path") << false << "overwrite";
        QTest::newRow("remove, a file at the folder's path") << false << "remove";
    }
    void failedChangeKeepsFileAndValues()
    {
        QFETCH(bool, folderAtFilePath);
        QFETCH(QString, change);
        QTemporaryDir dir;
        // This folder does not exist yet; the first write has to create it.
        const QString folder = dir.filePath("config");
        const QString path = folder + "/settings.ini";
        SettingsStore store(path);
        write(store, SettingsStore::languageCodeKey, "de");
        write(store, SettingsStore::scanLogsKey, "[]");
        const QByteArray before = fileBytes(path);

        // Put the file out of the way and block its place; root may write anywhere else.
        const QString blocked = folderAtFilePath ? path : folder;
        // Moves the original aside untouched: just the file in the first case, the whole folder
        // with the file in it in the second.
        QVERIFY(QFile::rename(blocked, blocked + ".away"));
        if (folderAtFilePath)
            QVERIFY(QDir().mkdir(blocked));
        else
            writeFile(blocked, "not a folder");

        // Only the chosen branch creates a task. QCoro tasks can be moved but not copied, hence
        // the move below.
        QCoro::Task<> task = change == "overwrite" ? store.setValue(SettingsStore::languageCodeKey, "en")
                             : change == "add"     ? store.setValue(SettingsStore::csvDirectoryKey, "/tmp")
                                                   : store.remove(SettingsStore::scanLogsKey);
        QVERIFY(waitForError(std::move(task)).startsWith("Exception: Cannot write settings file: "));
        // The path is still blocked during these reads. The same three values are expected
        // whichever change was tried, since none may take effect.
        QCOMPARE(read(store, SettingsStore::languageCodeKey), std::optional<QString>("de"));
        QCOMPARE(read(store, SettingsStore::csvDirectoryKey), std::nullopt);
        QCOMPARE(read(store, SettingsStore::scanLogsKey), std::optional<QString>("[]"));

        // rmdir removes only an empty folder, so this also fails if the attempted write left
        // something inside.
        QVERIFY(folderAtFilePath ? QDir().rmdir(blocked) : QFile::remove(blocked));
        QVERIFY(QFile::rename(blocked + ".away", blocked));
        QCOMPARE(fileBytes(path), before);
        // Nothing but the settings file may remain, so a temporary file from the failed attempt
        // would show up here.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"settings.ini"});

        // Once the path is free again, the next change writes every value.
        write(store, SettingsStore::csvDirectoryKey, "/reports");
        // A fresh store proves that the two older values are on the disk beside the new one, and
        // not just in the first store's memory.
        SettingsStore reopened(path);
        QCOMPARE(read(reopened, SettingsStore::languageCodeKey), std::optional<QString>("de"));
        QCOMPARE(read(reopened, SettingsStore::csvDirectoryKey), std::optional<QString>("/reports"));
        QCOMPARE(read(reopened, SettingsStore::scanLogsKey), std::optional<QString>("[]"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settings_file.moc"
