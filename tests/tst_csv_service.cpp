/*
 * Checks how report files are found in a folder by serial and order number, then read, validated
 * and searched for a label. The tests write real files into temporary folders and compare results
 * or the exact error text. The report check does the reading, validating, searching and hashing in
 * one pass over pieces of kPiece bytes, so many rows place a label, a character or a fault to the
 * byte at the end of a piece. Its answers are held against the functions that work on the whole
 * content, and the UTF-8 check is held against Qt's own decoder.
 */
#include "await_helpers.h"
#include "scan/csv_service.h"
#include "scan/report_lookup.h"
#include "core/utf8_check.h"
#include "core/time_specs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

// The size of the pieces a report is read in.
constexpr qsizetype kPiece = 1 << 20;

// Makes the parent folders first, so names such as "sub/x.csv" work, and replaces what the file
// held. It returns nothing because QVERIFY2 can only be used in a function returning void.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    // The file is closed, and so flushed, when it goes out of scope; the bytes are on disk once
    // the caller goes on.
    file.write(bytes);
}

// Keeps the order of the paths, so a caller that compares with a fixed list has to sort the
// result.
QStringList fileNames(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths)
        names.append(QFileInfo(path).fileName());
    return names;
}

// Collects debug output, so that a test can check the exact lines and their absence.
class DebugCapture
{
public:
    // Replaces the process-wide handler for as long as the object lives. Restoring it in the
    // destructor covers a test that a failed comparison ends early.
    DebugCapture() { _previous = qInstallMessageHandler(&DebugCapture::handle); }
    ~DebugCapture() { qInstallMessageHandler(_previous); }
    // Static because the handler gets no object to write to. The list outlives each capture, so a
    // test clears it before it counts on the content.
    static QStringList &lines()
    {
        static QStringList captured;
        return captured;
    }

private:
    // The message type is ignored: a warning is collected just like debug output and would show up
    // as an extra line.
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message) { lines().append(message); }
    QtMessageHandler _previous;
};

} // namespace

class TestCsvService : public QObject
{
    Q_OBJECT

private slots:
    void findMatchingCsvFiles_data()
    {
        // files: created empty ("x/" makes a folder, "sub/x" a file in a subfolder);
        // links: "name>target", targets relative to the folder.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("expected");

        // The numbers are handled as text; read as an integer this one would lose its leading
        // zeros.
        const QString serial = QStringLiteral("000505");
        const QString order = QStringLiteral("450032383");
        const QStringList none;

        QTest::newRow("plain match") << QStringList{"R_000505_450032383_PASS.csv", "R_000506_450032383_PASS.csv"}
                                     << none << serial << order << QStringList{"R_000505_450032383_PASS.csv"};
        // The extension matches in any letter case, while the word PASS must be in capitals, as
        // the row on its other spellings shows.
        QTest::newRow("capital and mixed extension")
            << QStringList{"A_000505_450032383_PASS.CSV", "B_000505_450032383_PASS.cSv"} << none << serial << order
            << QStringList{"A_000505_450032383_PASS.CSV", "B_000505_450032383_PASS.cSv"};
        // Serial, order and PASS are looked for anywhere in the name; neither their order nor the
        // character between them matters.
        QTest::newRow("parts in any order") << QStringList{"PASS-450032383-000505.csv"} << none << serial << order
                                            << QStringList{"PASS-450032383-000505.csv"};
        QTest::newRow("PASS in other case")
            << QStringList{"000505_450032383_pass.csv", "000505_450032383_Pass.csv"} << none << serial << order << none;
        QTest::newRow("numbers are case-sensitive")
            << QStringList{"ab12_cd34_PASS.csv", "AB12_cd34_PASS.csv", "ab12_CD34_PASS.csv"} << none << "ab12"
            << "cd34" << QStringList{"ab12_cd34_PASS.csv"};
        // The search does not go down into subfolders.
        QTest::newRow("report in a subfolder")
            << QStringList{"sub/000505_450032383_PASS.csv"} << none << serial << order << none;
        QTest::newRow("folder with a report's name")
            << QStringList{"000505_450032383_PASS.csv/"} << none << serial << order << none;
        // The extension has to be the last part, dot included: ".csv.bak" goes on after it, "_csv"
        // has no dot and ".csvx" is longer.
        QTest::newRow("further or other extension")
            << QStringList{"000505_450032383_PASS.csv.bak", "000505_450032383_PASS.txt", "000505_450032383_PASS_csv",
                           "000505_450032383_PASS.csvx"}
            << none << serial << order << none;
        QTest::newRow("file named .csv") << QStringList{".csv", "x.txt"} << none << ""
                                         << "" << none;
        // With empty numbers PASS and the extension alone decide. A leading dot does not hide the
        // first name, and the second fails for want of a dot before "csv".
        QTest::newRow("hidden name with extension") << QStringList{".PASS.csv", ".PASScsv"} << none << ""
                                                    << "" << QStringList{".PASS.csv"};
        // A link is judged by its own name and by the kind of its target: "report.txt" would not
        // match by name, but it is a file.
        QTest::newRow("symlink to a file")
            << QStringList{"data/report.txt"} << QStringList{"000505_450032383_PASS.csv>data/report.txt"} << serial
            << order << QStringList{"000505_450032383_PASS.csv"};
        QTest::newRow("broken symlink") << none << QStringList{"000505_450032383_PASS.csv>missing.txt"} << serial
                                        << order << none;
        // The name fits, but following the link ends at a folder, which is no report.
        QTest::newRow("symlink to a folder")
            << QStringList{"data/"} << QStringList{"000505_450032383_PASS.csv>data"} << serial << order << none;
        // An empty text is contained in any name, so the other two conditions decide: B lacks PASS
        // and C has the wrong extension.
        QTest::newRow("empty serial and order") << QStringList{"A_PASS.csv", "B_FAIL.csv", "C_PASS.txt"} << none << ""
                                                << "" << QStringList{"A_PASS.csv"};
        QTest::newRow("empty serial") << QStringList{"X_450032383_PASS.csv", "X_450032384_PASS.csv"} << none << ""
                                      << order << QStringList{"X_450032383_PASS.csv"};
        // The first characters of the serials, Ä and A, are different letters to the search;
        // accents are not folded away.
        QTest::newRow("non-ASCII names") << QStringList{"Prüfung_Ä-7_Ω9_PASS.csv", "Prüfung_A-7_Ω9_PASS.csv"} << none
                                         << "Ä-7"
                                         << "Ω9" << QStringList{"Prüfung_Ä-7_Ω9_PASS.csv"};
    }

    void findMatchingCsvFiles()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, links);
        QFETCH(QString, serial);
        QFETCH(QString, order);
        QFETCH(QStringList, expected);

        QTemporaryDir folder;
        for (const QString &file : files) {
            // mkpath is used for the trailing slash because the row wants a folder, not a file,
            // under that name.
            if (file.endsWith(u'/'))
                QVERIFY(QDir(folder.path()).mkpath(file));
            else
                writeFile(folder.filePath(file), "x");
        }
        for (const QString &link : links) {
            // The link's name comes first and its target second. The target is stored as written,
            // so the system resolves it from the link's own folder.
            const QStringList parts = link.split(u'>');
            std::error_code error;
            std::filesystem::create_symlink(parts[1].toStdU16String(), folder.filePath(parts[0]).toStdU16String(),
                                            error);
            // Windows may refuse to make symbolic links without a special right; that says nothing
            // about the lookup, so the row is skipped.
            if (error)
                QSKIP("symbolic links cannot be made here");
        }

        CsvService service;
        // The platform's lookup, and the portable one it is held against.
        for (QStringList found : {QCoro::waitFor(service.findMatchingCsvFiles(folder.path(), serial, order)),
                                  ReportFiles::findMatchingPortable(folder.path(), serial, order)}) {
            // Each path must be absolute and lie directly in the folder searched. The const view
            // keeps the loop from detaching the shared list.
            for (const QString &path : std::as_const(found))
                QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
            found = fileNames(found);
            // The order of a listing is up to the file system, so the names are sorted; the
            // expected lists are written in sorted order.
            found.sort();
            QCOMPARE(found, expected);
        }
    }

    void keepsListingOrder()
    {
        QTemporaryDir folder;
        QStringList matching;
        for (int i = 0; i < 12; ++i) {
            // As 7 and 12 share no factor, i * 7 % 12 meets each of 0 to 11 once: the letters come
            // as a, h, c, j and so on. The files are thus not created in alphabetical order.
            const QString name = QStringLiteral("%1_000505_450032383_PASS.csv").arg(QChar(u'a' + (i * 7) % 12));
            matching.append(name);
            writeFile(folder.filePath(name), "x");
            // Files that do not match are mixed in, so that leaving them out must not disturb the
            // order of the others.
            writeFile(folder.filePath(QStringLiteral("%1_000505_450032383_FAIL.csv").arg(i)), "x");
        }

        // The platform's own listing, reduced to the matching names.
        QStringList listed;
        // The folder does not change between this listing and the service's, so both should meet
        // the entries in the same order. Sorting in the service would show wherever the platform
        // lists unsorted.
        for (const auto &entry : std::filesystem::directory_iterator(folder.path().toStdU16String())) {
            const QString name = QString::fromStdU16String(entry.path().filename().u16string());
            if (matching.contains(name))
                listed.append(folder.path() + u'/' + name);
        }

        CsvService service;
        QCOMPARE(QCoro::waitFor(service.findMatchingCsvFiles(folder.path(), "000505", "450032383")), listed);
        // A folder path ending in a separator gets no second one.
        QCOMPARE(QCoro::waitFor(service.findMatchingCsvFiles(folder.path() + u'/', "000505", "450032383")), listed);
    }

    // Deeper than the 260 characters where the plain Windows calls stop.
    void deepFolderIsListedAndRead()
    {
        QTemporaryDir root;
        QString folder = root.path();
        // Each round adds 41 characters, a slash and a name of 40, until the path is longer than
        // 300. The single names stay short, since file systems limit those separately.
        while (folder.size() <= 300)
            folder += u'/' + QString(40, u'd');
        const QString report = folder + "/000505_450032383_PASS.csv";
        writeFile(report, "000505;450032383\n");
        CsvService service;
        // The path must come back in the form it was given, without any prefix that a platform may
        // need for long paths.
        QCOMPARE(QCoro::waitFor(service.findMatchingCsvFiles(folder, "000505", "450032383")), QStringList{report});
        QCOMPARE(QCoro::waitFor(service.readCsvContent(report)), QString("000505;450032383\n"));
    }

    void missingFolder_data()
    {
        // %1 stands for a temporary folder.
        QTest::addColumn<QString>("pathPattern");
        QTest::newRow("missing path") << "%1/nowhere";
        // The entry exists and its name would even match, but it is a file and cannot be listed.
        QTest::newRow("path names a file") << "%1/000505_450032383_PASS.csv";
        QTest::newRow("symlink to nothing") << "%1/dangling";
        // Without a %1 there is nothing to replace, so the path stays empty and the message ends
        // after its colon and space.
        QTest::newRow("empty path") << "";
    }

    void missingFolder()
    {
        QFETCH(QString, pathPattern);
        QTemporaryDir folder;
        writeFile(folder.filePath("000505_450032383_PASS.csv"), "x");
        std::error_code ignored;
        // A failure to make the link may be ignored: "dangling" is then simply a missing name, for
        // which the same error is expected.
        std::filesystem::create_symlink("nowhere", folder.filePath("dangling").toStdU16String(), ignored);

        const QString path = QString(pathPattern).replace("%1", folder.path());
        CsvService service;
        QCOMPARE(waitForError(service.findMatchingCsvFiles(path, "000505", "450032383")),
                 "Exception: Directory does not exist: " + QDir::toNativeSeparators(path));
    }

    void unlistableFolder()
    {
#ifdef Q_OS_WIN
        QSKIP("permissions are POSIX-only here");
#else
        // Permissions do not hold root back, so the folder below would be listed without an error.
        if (geteuid() == 0)
            QSKIP("root can list every folder");
        QTemporaryDir folder;
        const QString locked = folder.filePath("locked");
        QVERIFY(QDir().mkdir(locked));
        // The folder exists but may not be read, which sets this case apart from a missing one and
        // its different message.
        QFile::setPermissions(locked, QFileDevice::WriteOwner);
        CsvService service;
        const QString error = waitForError(service.findMatchingCsvFiles(locked, "", ""));
        // Given back before the check, because a failed check returns at once and the temporary
        // folder could then not be cleaned up.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Just the start is compared; what may follow it, such as the system's own reason, differs
        // between platforms.
        QVERIFY2(error.startsWith("Exception: Cannot list directory, path = '" + locked + "'"), qPrintable(error));
#endif
    }

    void readCsvContent_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");

        // The literal is split after \x9f because a hex escape takes in every hex digit that
        // follows, and the "e" of the word is one. The CR LF pairs must survive the reading
        // unchanged.
        QTest::newRow("UTF-8 with umlaut and CRLF") << QByteArray("Line 1\r\nGr\xc3\xb6\xc3\x9f"
                                                                  "e 000505\r\n")
                                                    << QStringLiteral("Line 1\r\nGröße 000505\r\n");
        // The three bytes come out as the character U+FEFF at the start of the text instead of
        // being removed.
        QTest::newRow("byte order mark is kept") << QByteArray("\xef\xbb\xbfx;y") << QStringLiteral("\uFEFFx;y");
        // One character in the file becomes two QChars, a surrogate pair.
        QTest::newRow("four-byte character") << QByteArray("\xf0\x9f\x98\x80") << QStringLiteral("\U0001F600");
        // An empty report is valid and gives an empty text, not an error.
        QTest::newRow("empty file") << QByteArray() << QString();
    }

    void readCsvContent()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        // The umlaut in the file name checks that the path, too, survives its way to the system.
        const QString path = folder.filePath("Prüfbericht_PASS.csv");
        writeFile(path, bytes);
        CsvService service;
        QCOMPARE(QCoro::waitFor(service.readCsvContent(path)), expected);
    }

    void unreadableReport_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // In UTF-8 the byte E4 opens a three-byte character, and the letter "r" after it cannot
        // continue one.
        QTest::newRow("Windows-1252 umlaut") << QByteArray("Seriennummer:\n\xe4rger 000505\n");
        // Here nothing follows the opening byte, so the fault is known only once the data ends.
        QTest::newRow("Windows-1252 umlaut at the end") << QByteArray("Gr\xe4");
        // ED A0 80 would decode to U+D800, half of a surrogate pair, which UTF-8 does not allow.
        QTest::newRow("encoded surrogate") << QByteArray("a\xed\xa0\x80z");
        // C0 AF spells "/" in two bytes; UTF-8 allows a character its shortest form only.
        QTest::newRow("overlong encoding") << QByteArray("a\xc0\xafz");
    }

    void unreadableReport()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir folder;
        const QString path = folder.filePath("report_PASS.csv");
        writeFile(path, bytes);
        CsvService service;
        const QString error = "Exception: Error reading file: Invalid UTF-8 data, path = '" + QDir::toNativeSeparators(path) + "'";
        QCOMPARE(waitForError(service.readCsvContent(path)), error);
        // The one-pass check must fail with the same words as the plain reading, and must not
        // return a result for a report that cannot be decoded.
        QCOMPARE(waitForError(service.checkReport(path, "000505", "450032383", "x")), error);
        // The same fault deep in a large report.
        writeFile(path, QByteArray(kPiece + 3, 'a') + bytes);
        // The filler takes up the first piece and three bytes of the second, so the fault lies in
        // the second piece. The message is the same wherever the fault lies.
        QCOMPARE(waitForError(service.checkReport(path, "000505", "450032383", "x")), error);
    }

    // The quick UTF-8 check used on large reports accepts exactly what the decoder accepts.
    void utf8CheckAgreesWithTheDecoder()
    {
        const auto bytesOf = [](std::initializer_list<int> values) {
            QByteArray bytes;
            for (const int value : values)
                bytes.append(char(value));
            return bytes;
        };
        QList<QByteArray> samples;
        // All 65,536 pairs of bytes, which covers each two-byte character and each wrong start or
        // continuation.
        for (int a = 0; a < 256; ++a) {
            for (int b = 0; b < 256; ++b)
                samples << bytesOf({a, b});
        }
        // These leads include the ones with special limits on the second byte: E0 and F0 against
        // overlong forms, ED against surrogates, F4 against values above U+10FFFF. F5 is never
        // valid, and the others are ordinary.
        for (const int lead : {0xE0, 0xE1, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF4, 0xF5}) {
            for (int b = 0; b < 256; ++b) {
                // The lowest and highest continuation bytes, 80 and BF, with a letter and C0, the
                // first value above the range.
                for (const int c : {0x41, 0x80, 0xBF, 0xC0}) {
                    samples << bytesOf({lead, b, c});
                    for (const int d : {0x80, 0xBF, 0x41})
                        samples << bytesOf({lead, b, c, d});
                }
            }
        }
        for (const QByteArray &bytes : std::as_const(samples)) {
            // Behind ASCII, so that the word-at-a-time path runs too.
            const QByteArray sample = "0123456789" + bytes + "z";
            // Stateless makes the decoder treat each sample as complete instead of keeping a cut
            // character for a later call.
            QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
            // decode() works lazily: the conversion to QString is what runs it, so hasError()
            // means something only after this line.
            const QString decoded = decoder.decode(sample);
            const qsizetype prefix = Utf8Check::validPrefix(sample.constData(), sample.size(), true);
            QVERIFY2(decoder.hasError() == (prefix < 0), sample.toHex().constData());
            // An accepted sample has to be accepted up to its last byte; a shorter prefix would
            // mean that the check stopped early.
            if (prefix >= 0)
                QCOMPARE(prefix, sample.size());
        }
        // A sequence cut by the end of a piece waits for the next one.
        QCOMPARE(Utf8Check::validPrefix("ab\xe2\x82", 4, false), 2);
        // With nothing more to come, the same two bytes are a character that is never completed,
        // and the result turns from 2 to -1.
        QCOMPARE(Utf8Check::validPrefix("ab\xe2\x82", 4, true), -1);
    }

    // Where a piece ends inside a character, its bytes are left for the check of the next
    // piece; where the data ends, they are a fault. Any other fault is found at once.
    void utf8CheckAtThePieceEnd_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Both numbers count the leading bytes that form whole, valid characters; -1 stands for a
        // fault.
        QTest::addColumn<qsizetype>("prefixWhileMoreFollows");
        QTest::addColumn<qsizetype>("prefixAtTheEnd");
        QTest::newRow("lead of a two-byte character") << QByteArray("ab\xc3") << qsizetype(2) << qsizetype(-1);
        // F0 announces four bytes and three are there, so the count stops at 2, behind "ab".
        QTest::newRow("three bytes of a four-byte character")
            << QByteArray("ab\xf0\x9f\x98") << qsizetype(2) << qsizetype(-1);
        QTest::newRow("whole four-byte character") << QByteArray("ab\xf0\x9f\x98\x80") << qsizetype(6) << qsizetype(6);
        QTest::newRow("continuation byte without a lead") << QByteArray("ab\x80") << qsizetype(-1) << qsizetype(-1);
        // E2 82 AC is complete, so the 80 after it belongs to nothing. The result is -1, not the 3
        // good bytes before it.
        QTest::newRow("continuation byte after a whole character")
            << QByteArray("\xe2\x82\xac\x80") << qsizetype(-1) << qsizetype(-1);
        QTest::newRow("byte that opens no character") << QByteArray("ab\xf8") << qsizetype(-1) << qsizetype(-1);
        // FF is wrong whatever follows; the cut character at the end must not turn the answer into
        // "wait for more".
        QTest::newRow("fault before a cut character") << QByteArray("a\xffz\xe2\x82") << qsizetype(-1) << qsizetype(-1);
    }
    void utf8CheckAtThePieceEnd()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qsizetype, prefixWhileMoreFollows);
        QFETCH(qsizetype, prefixAtTheEnd);
        // The last argument tells whether the data ends here. In this table just the rows with a
        // cut character get different answers from the two calls.
        QCOMPARE(Utf8Check::validPrefix(bytes.constData(), bytes.size(), false), prefixWhileMoreFollows);
        QCOMPARE(Utf8Check::validPrefix(bytes.constData(), bytes.size(), true), prefixAtTheEnd);
    }

    // A faulty character cut in two by the end of the first piece is found with the second.
    void unreadableCharacterAcrossPieces_data()
    {
        QTest::addColumn<QByteArray>("start"); // the last bytes of the first piece
        QTest::addColumn<QByteArray>("rest");
        // ED may well open a valid character; it is the A0 at the start of the next piece that
        // makes it a surrogate.
        QTest::newRow("encoded surrogate") << QByteArray("\xed") << QByteArray("\xa0\x80");
        QTest::newRow("overlong encoding") << QByteArray("\xe0\x80") << QByteArray("\xaf");
        // F4 90 80 80 would be U+110000, one above the last code point.
        QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90") << QByteArray("\x80\x80");
        // Three correct bytes wait for a fourth, and the next piece opens with a letter instead.
        QTest::newRow("four-byte character ending in a letter") << QByteArray("\xf0\x9f\x98") << QByteArray("A");
    }
    void unreadableCharacterAcrossPieces()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, rest);
        QTemporaryDir folder;
        const QString path = folder.filePath("report_PASS.csv");
        // The filler is shortened by the size of `start`, so `start` ends exactly with the first
        // piece and `rest` opens the second. For one byte of `start` that leaves kPiece - 1
        // letters before it.
        writeFile(path, QByteArray(kPiece - start.size(), 'a') + start + rest + "\n");
        CsvService service;
        const QString error =
            "Exception: Error reading file: Invalid UTF-8 data, path = '" + QDir::toNativeSeparators(path) + "'";
        QCOMPARE(waitForError(service.checkReport(path, "000505", "450032383", "x")), error);
    }

    // The one-pass check of a report agrees with reading it whole, validating and
    // searching it, wherever its pieces are cut.
    void checkReportAgreesWithTheWholeContent_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("found");
        const QString label = "OV231699-C;9030-330-023;25/03;000505;450032383;100024860";
        const QByteArray head = "Report\nStation 7\nSerial 000505\nOrder 450032383\n";
        const QByteArray labelBytes = label.toUtf8();
        const qsizetype size = labelBytes.size();
        // `middle` on a line of its own that starts at byte `at`.
        const auto padded = [&](qsizetype at, const QByteArray &middle) {
            // The filler stops one byte early to leave room for the line feed, which lands at `at`
            // - 1.
            return head + QByteArray(at - 1 - head.size(), 'x') + "\n" + middle + "\n";
        };
        // The label at byte `at`, right between `before` and `after`.
        const auto around = [&](qsizetype at, const QByteArray &before, const QByteArray &after) {
            // Taking off the size of `before` keeps the label at `at` however many bytes stand in
            // front of it. The filler is letters, so `before` alone separates it from the label.
            return head + QByteArray(at - before.size() - head.size(), 'x') + before + labelBytes + after + "\n";
        };

        QTest::newRow("label present") << head + labelBytes + "\n" << label << true;
        QTest::newRow("label missing") << head + "nothing\n" << label << false;
        QTest::newRow("line 3 lacks the serial") << QByteArray("R\nS\nSerial 1\nOrder 450032383\n") + labelBytes
                                                 << label << true;
        // The text kept for display is the first 100 characters. This content fills that exactly
        // and must stay whole; the next row has one more and gets "..." behind the cut.
        QTest::newRow("exactly 100 characters") << head + QByteArray(100 - head.size(), 'y') << label << false;
        QTest::newRow("101 characters") << head + QByteArray(101 - head.size(), 'y') << label << false;
        // The label is 56 bytes long: 20 of them end the first piece and 36 open the second.
        QTest::newRow("label across two pieces") << padded(kPiece - 20, labelBytes) << label << true;
        // The label fits the first piece to the byte, but the line feed that proves it whole comes
        // with the second.
        QTest::newRow("label ends a piece") << padded(kPiece - size, labelBytes) << label << true;
        // The searched text begins with the umlaut, whose first byte ends one piece while its
        // second opens the next.
        QTest::newRow("umlaut across two pieces")
            << padded(kPiece - 1, "\xc3\xa4 " + labelBytes) << QString("ä " + label) << true;
        QTest::newRow("four-byte character across two pieces")
            << padded(kPiece - 2, "\xf0\x9f\x98\x80" + labelBytes) << QString("\U0001F600" + label) << true;
        // The label lies far behind the part kept for showing, so the search must not be limited
        // to that part.
        QTest::newRow("longer than shown") << padded(3 * CsvService::shownContentLimit, labelBytes) << label << true;
        // The first half of the surrogate pair would be the last character shown; the shown part
        // has to end before it.
        QTest::newRow("surrogate pair where the shown part ends")
            << padded(CsvService::shownContentLimit - 1, "\xf0\x9f\x98\x80") << label << false;
        QTest::newRow("byte order mark") << "\xef\xbb\xbf" + head + labelBytes << label << true;
        // The file holds U+FFFD, the character that a lone surrogate is usually replaced with in
        // UTF-8. Converting the label carelessly would therefore find it.
        QTest::newRow("label with a lone surrogate") << head + "\xef\xbf\xbd\n" << QString(QChar(0xD800)) << false;
        QTest::newRow("empty report") << QByteArray() << label << false;
        QTest::newRow("label after several pieces") << padded(3 * kPiece + 12345, labelBytes) << label << true;
        // More pieces than wait for the hash at once: the check waits for room, the hash has all.
        QTest::newRow("label after more pieces than the hash queues")
            << padded(20 * kPiece + 12345, labelBytes) << label << true;

        // The characters around the label lie in the other piece, whole or cut in two.
        QTest::newRow("label ends a piece, separator next") << around(kPiece - size, ";", ";") << label << true;
        // The digit that makes the number a longer one is the first byte of the second piece, so a
        // match at the end of a piece cannot be settled yet.
        QTest::newRow("label ends a piece, digit next") << around(kPiece - size, ";", "1") << label << false;
        QTest::newRow("label ends a piece, no-break space next")
            << around(kPiece - size, " ", "\xc2\xa0") << label << true;
        // The label ends one byte before the piece does: C2 is the last byte there and A0 the
        // first of the next. Neither byte alone tells that this is a space.
        QTest::newRow("no-break space cut by the piece end")
            << around(kPiece - size - 1, ";", "\xc2\xa0") << label << true;
        // Two of the three bytes, E3 80, stand in the first piece and the last one in the second.
        QTest::newRow("ideographic space cut by the piece end")
            << around(kPiece - size - 2, "\t", "\xe3\x80\x80") << label << true;
        // Cut in the same way as the no-break space above, but the whole character is a letter and
        // so continues the field.
        QTest::newRow("umlaut cut by the piece end") << around(kPiece - size - 1, ";", "\xc3\xa4") << label << false;
        // The character in front of the label went by with the piece before, so something of that
        // piece must be kept.
        QTest::newRow("label starts a piece after a space") << around(kPiece, " ", ";") << label << true;
        QTest::newRow("label starts a piece after a digit") << around(kPiece, "1", ";") << label << false;
        // The last byte before the label, 80, says nothing by itself; all three bytes are needed
        // to recognise the space.
        QTest::newRow("label starts a piece after an ideographic space")
            << around(kPiece, "\xe3\x80\x80", ";") << label << true;
        // F0 A0 80 80 is U+20000, a letter, so the label does not stand alone. The next row has a
        // symbol of the same length, which ends a field.
        QTest::newRow("label starts a piece after a four-byte letter")
            << around(kPiece, "\xf0\xa0\x80\x80", ";") << label << false;
        QTest::newRow("label starts a piece after a four-byte symbol")
            << around(kPiece, "\xf0\x9f\x98\x80", ";") << label << true;
        // Two bytes lie on each side of the cut, and whether they form a letter or a symbol is
        // known only with the second piece.
        QTest::newRow("four-byte letter cut by the piece end")
            << around(kPiece - size - 2, ";", "\xf0\xa0\x80\x80") << label << false;
        QTest::newRow("four-byte symbol cut by the piece end")
            << around(kPiece - size - 2, ";", "\xf0\x9f\x98\x80") << label << true;
        // Dropping the final line feed makes the file exactly kPiece bytes long. The end of the
        // data then has to count as the end of the label.
        QTest::newRow("label ends the file where a piece ends")
            << padded(kPiece - size, labelBytes).chopped(1) << label << true;
        // The first occurrence is spoilt by the "7" in the next piece; the search has to go on and
        // find the second one after the semicolon.
        QTest::newRow("longer number ends a piece, whole label follows")
            << padded(kPiece - size, labelBytes + "7;" + labelBytes) << label << true;
        // Both occurrences run on into a digit, 7 and 8, so a rejected match must not be taken up
        // again at the end.
        QTest::newRow("longer number ends a piece, nothing follows")
            << padded(kPiece - size, labelBytes + "7;" + labelBytes + "8") << label << false;
    }
    void checkReportAgreesWithTheWholeContent()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, label);
        QFETCH(bool, found);
        QTemporaryDir folder;
        const QString path = folder.filePath("report_000505_450032383_PASS.csv");
        writeFile(path, bytes);
        CsvService service;
        // The same file read whole gives the content against which the one-pass answers are
        // compared.
        const QString content = QCoro::waitFor(service.readCsvContent(path));
        const ReportFiles::ReportCheck check =
            QCoro::waitFor(service.checkReport(path, "000505", "450032383", label));

        QCOMPARE(check.linesNameTheUnit, service.validateCsvContent(content, "000505", "450032383"));
        QCOMPARE(check.containsText, found);
        QCOMPARE(service.containsText(content, label), found);
        QVERIFY(content.startsWith(check.shownContent));
        QVERIFY(check.shownContent.size() <= CsvService::shownContentLimit);
        // The shown part may fall one short of the limit, when the limit would split a surrogate
        // pair, but no further. A shorter report is shown whole.
        QVERIFY(check.shownContent.size() >= std::min(content.size(), CsvService::shownContentLimit - 1));
        // D83D is the first half of the emoji used in the rows above; the shown text must not end
        // with it.
        QVERIFY(!check.shownContent.endsWith(QChar(0xD83D)));
        // The flag is set exactly when something was left out, so a report that just fits is not
        // called cut.
        QCOMPARE(check.contentCut, content.size() > check.shownContent.size());
        QCOMPARE(check.foundText, content.size() <= 100 ? content : content.left(100) + "...");
        // Every byte went into the hash, once, in the same pass.
        QCOMPARE(check.size, bytes.size());
        // The hash is taken over the raw bytes, with any byte order mark and line ends, not over
        // the decoded text.
        QCOMPARE(check.sha256, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
    }

    // The layouts in which plants' reports hold the label: wherever it stands whole, the
    // report check finds it, whatever the report wraps it in.
    void reportLayouts_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("found");
        // Its first and last fields hold letters and digits only.
        const QString label = "OV231699C;9030-330-023;25/03;000505;450032383;100024860";
        // For the rows that share this label and expect it to be found; the others are written
        // out.
        const auto row = [&](const char *name, const QString &line) { QTest::newRow(name) << line << label << true; };

        row("in brackets", "Label [" + label + "]");
        row("in parentheses", "Label (" + label + ")");
        row("between pipes", "|" + label + "|");
        row("in angle brackets", "<" + label + ">");
        row("before a full stop", "Label " + label + ".");
        row("after #", "#" + label);
        row("after /", "labels/" + label);
        row("between dashes", "-" + label + "-");
        row("after _", "label_" + label);
        row("in an XML-like tag", "<label>" + label + "</label>");
        row("on a line of its own", label);
        row("between semicolons", "Label;" + label + ";OK");
        row("between commas", "Label," + label + ",OK");
        row("in double quotes", "\"" + label + "\"");
        row("in single quotes", "'" + label + "'");
        row("after Label: ", "Label: " + label);
        row("after =", "label=" + label);
        // With the line feed that the test adds, the CR at the end makes this line end in CR LF.
        row("between tabs, with CR LF", "Label\t" + label + "\tOK\r");
        // A letter, accented or not, may be the first character of the label that a
        // misprint lost: the report then holds the right unit's longer first field, and
        // a green there would pass the wrong label. So it continues the field.
        QTest::newRow("after an accented letter") << QString("Etiqueta\u00E9" + label) << label << false;
        // The space between them ends the accented letter's word, so just the character right
        // beside the label counts.
        QTest::newRow("after an accented letter and a space") << QString("\u00E9 " + label) << label << true;

        const QString dashed = "OV231699-C;9030-330-023;25/03;000505;450032383;100024860";
        // The first field, "OV231699-C", has a dash of its own, so a dash in front might belong to
        // a longer field of that kind.
        QTest::newRow("after a dash, the first field holds one") << "-" + dashed << dashed << false;
        // The last field, "100024860", has no dash, so here the dash ends it. The two sides of a
        // label are judged by different fields.
        QTest::newRow("before a dash, the last field holds none") << dashed + "-" << dashed << true;
        // The shortened label ends in "10002486" and the report goes on with "0", a digit, so this
        // is no whole label.
        QTest::newRow("missing its last character") << "Label [" + label + "]" << label.chopped(1) << false;
        QTest::newRow("missing its first character") << "Label [" + label + "]" << label.mid(1) << false;
        QTest::newRow("start of a longer serial") << "<serial>1000248601</serial>"
                                                  << "100024860" << false;
    }
    void reportLayouts()
    {
        QFETCH(QString, line);
        QFETCH(QString, label);
        QFETCH(bool, found);
        QTemporaryDir folder;
        const QString path = folder.filePath("Report_000505_450032383_PASS.csv");
        const QString content = "Report\nStation 7\nSerial 000505\nOrder 450032383\n" + line + "\nEnd\n";
        writeFile(path, content.toUtf8());
        CsvService service;
        const ReportFiles::ReportCheck check =
            QCoro::waitFor(service.checkReport(path, "000505", "450032383", label));
        QCOMPARE(check.containsText, found);
        // The search in the decoded text must give the same answer as the search over the file's
        // bytes.
        QCOMPARE(service.containsText(content, label), found);
    }

    // What the record keeps of a report: its size, its modification time in UTC to the
    // millisecond, and the SHA-256 of its bytes.
    void checkReportTellsTheReportsFacts()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("Report_000505_450032383_PASS.csv");
        const QByteArray content = "Report\nStation 7\nSerial 000505\nOrder 450032383\nabc\n";
        writeFile(path, content);
        // The 250 milliseconds would be lost if the time were kept in whole seconds.
        const QDateTime modified(QDate(2024, 3, 5), QTime(7, 59, 58, 250), TimeSpecs::utc());
        {
            // The block closes the file before the check reads it, so the time that was set is in
            // place by then.
            QFile file(path);
            // WriteOnly would empty the file; ReadWrite keeps its content while the time is
            // changed.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(modified.toLocalTime(), QFileDevice::FileModificationTime));
        }
        CsvService service;
        const ReportFiles::ReportCheck check = QCoro::waitFor(service.checkReport(path, "000505", "450032383", "abc"));
        QCOMPARE(check.size, content.size());
        QCOMPARE(check.modifiedUtc, modified);
        // Needed beside the line above, because two QDateTime values are equal when they mean the
        // same instant, even if one is in local time.
        QCOMPARE(check.modifiedUtc.timeSpec(), Qt::UTC);
        QCOMPARE(check.sha256, QCryptographicHash::hash(content, QCryptographicHash::Sha256));
    }

    void missingReport()
    {
        QTemporaryDir folder;
        CsvService service;
        // A name that does not exist, and a folder, which exists but cannot be read as a file.
        for (const QString &path : {folder.filePath("gone.csv"), folder.path()}) {
            const QString error = waitForError(service.readCsvContent(path));
            // The bracket opens the system's reason, which differs between platforms, so the
            // comparison stops there.
            QVERIFY2(error.startsWith("Exception: Error reading file: Cannot open file, path = '" + QDir::toNativeSeparators(path) + "' ("),
                     qPrintable(error));
        }
    }

    void validateCsvContent_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("valid");
        // The exact messages expected, in order; an empty list means that nothing may be logged.
        QTest::addColumn<QStringList>("debugLines");

        const QStringList quiet;
        QTest::newRow("valid") << "h1\nh2\nSN;000505\nAuftrag;450032383\nmore"
                               << "000505"
                               << "450032383" << true << quiet;
        QTest::newRow("valid with CRLF") << "h1\r\nh2\r\nSN;000505\r\nAuftrag;450032383\r\n"
                                         << "000505"
                                         << "450032383" << true << quiet;
        // "10005051" holds the serial, and that is enough here. The label search is stricter and
        // would reject a number inside a longer one.
        QTest::newRow("serial inside a longer number") << "h\nh\n10005051\n450032383"
                                                       << "000505"
                                                       << "450032383" << true << quiet;
        QTest::newRow("three lines fail silently") << "h1\nh2\n000505"
                                                   << "000505"
                                                   << "" << false << quiet;
        // The final line feed opens an empty fourth line. The order is now looked for there, and
        // the message ends with that empty line.
        QTest::newRow("three lines and a final line feed")
            << "h1\nh2\n000505\n"
            << "000505"
            << "450032383" << false << QStringList{"Auftragsnummer 450032383 nicht in Zeile 4 gefunden: "};
        // The same content passes with an empty order, since an empty text is contained in the
        // empty fourth line.
        QTest::newRow("final line feed and empty order") << "h1\nh2\n000505\n"
                                                         << "000505"
                                                         << "" << true << quiet;
        // The message shows the line without the space, tab, byte order mark, no-break space and
        // CR around it.
        QTest::newRow("serial missing, line trimmed")
            << "h\nh\n \t\uFEFFSN;000506\u00A0\r\n450032383"
            << "000505"
            << "450032383" << false << QStringList{"Seriennummer 000505 nicht in Zeile 3 gefunden: SN;000506"};
        QTest::newRow("serial only in line 4")
            << "h\nh\nx\n000505 450032383"
            << "000505"
            << "450032383" << false << QStringList{"Seriennummer 000505 nicht in Zeile 3 gefunden: x"};
        QTest::newRow("order only in line 3")
            << "h\nh\n000505 450032383\n\n"
            << "000505"
            << "450032383" << false << QStringList{"Auftragsnummer 450032383 nicht in Zeile 4 gefunden: "};
        QTest::newRow("case-sensitive") << "h\nh\nsn-ab\nOR-CD"
                                        << "SN-AB"
                                        << "OR-CD" << false
                                        << QStringList{"Seriennummer SN-AB nicht in Zeile 3 gefunden: sn-ab"};
        // The CR leaves serial and order on one line, so there are three lines and the check fails
        // without a message.
        QTest::newRow("CR alone does not end a line") << "h\nh\n000505\r450032383"
                                                      << "000505"
                                                      << "450032383" << false << quiet;
    }

    void validateCsvContent()
    {
        QFETCH(QString, content);
        QFETCH(QString, serial);
        QFETCH(QString, order);
        QFETCH(bool, valid);
        QFETCH(QStringList, debugLines);

        DebugCapture capture;
        // Messages from earlier rows are still in the static list and would be counted here.
        DebugCapture::lines().clear();
        QCOMPARE(CsvService().validateCsvContent(content, serial, order), valid);
        // Comparing the whole list also catches a message that should not have been logged.
        QCOMPARE(DebugCapture::lines(), debugLines);
    }

    // A label counts only as a whole: a misprinted label must not pass inside a longer
    // field of the right unit's report.
    void containsText_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("contained");
        const QString label = "OV231699-C;9030-330-023;25/03;000505;450032383;100024860";
        QTest::newRow("label in a line") << "x\nOV1;9030;25/03;000505;450032383;1\ny"
                                         << "OV1;9030;25/03;000505;450032383;1" << true;
        QTest::newRow("other letter case") << "abc"
                                           << "ABC" << false;
        // The content's CR LF is not the LF of the text, so the same words on two lines do not
        // match.
        QTest::newRow("line ends not normalised") << "a\r\nb"
                                                  << "a\nb" << false;
        QTest::newRow("empty text in empty content") << ""
                                                     << "" << true;
        // An empty text has no field to continue, so the characters around it do not matter.
        QTest::newRow("empty text in any content") << "a1"
                                                   << "" << true;
        // Whatever a lone surrogate would be replaced with in UTF-8 is no match for it.
        QTest::newRow("label with a lone surrogate") << QString(QChar(0xFFFD)) + " ?" << QString(QChar(0xD800))
                                                     << false;

        // Without its last "0" the label still occurs in the content, but the digit after it shows
        // that the field goes on.
        QTest::newRow("label missing its last character") << "x\n" + label + "\n" << label.chopped(1) << false;
        QTest::newRow("label missing its first character") << "x\n" + label + "\n" << label.mid(1) << false;
        QTest::newRow("start of a longer serial") << "Serial;0005051;x"
                                                  << "000505" << false;
        QTest::newRow("end of a longer serial") << "Serial;1000505;x"
                                                << "000505" << false;

        QTest::newRow("followed by ;") << "Serial;000505;x"
                                       << "000505" << true;
        QTest::newRow("followed by ,") << "000505,x"
                                       << "000505" << true;
        QTest::newRow("followed by CR") << "000505\r\nx"
                                        << "000505" << true;
        QTest::newRow("followed by LF") << "000505\nx"
                                        << "000505" << true;
        // The end of the content closes the label just as a separator does.
        QTest::newRow("followed by the end") << "Serial " + label << label << true;
        QTest::newRow("followed by a space") << "000505 x"
                                             << "000505" << true;
        QTest::newRow("between double quotes") << "\"000505\""
                                               << "000505" << true;
        QTest::newRow("between single quotes") << "'000505'"
                                               << "000505" << true;
        QTest::newRow("preceded by Label:") << "Label: " + label + "\n" << label << true;
        QTest::newRow("preceded by ;") << "a;000505"
                                       << "000505" << true;
        QTest::newRow("preceded by =") << "SN=000505"
                                       << "000505" << true;
        QTest::newRow("preceded by :") << "S:000505"
                                       << "000505" << true;
        QTest::newRow("at the start of a line") << "h\n" + label + "\ny" << label << true;
        QTest::newRow("at the start of the content") << label + ";x" << label << true;

        // The number is met first behind a 1, then before a 1. Both are passed over, and the third
        // occurrence stands alone.
        QTest::newRow("longer serial first, then the label") << "1000505;0005051;000505\n"
                                                              << "000505" << true;
        QTest::newRow("only longer serials") << "1000505;0005051;000505A"
                                             << "000505" << false;
        // The label opens with a semicolon, but the letter "A" in front of it still counts against
        // it.
        QTest::newRow("label starting with a separator") << "A;000505"
                                                         << ";000505" << false;

        QTest::newRow("no-break and ideographic space") << "\u00A0000505\u3000"
                                                        << "000505" << true;
        QTest::newRow("byte order mark and next line") << "\uFEFF000505\u0085"
                                                       << "000505" << true;
        QTest::newRow("em space and line separator") << "x\u2003000505\u2028y"
                                                     << "000505" << true;
        QTest::newRow("umlaut before") << "\u00E4000505"
                                       << "000505" << false;
        QTest::newRow("sharp s after") << "000505\u00DF"
                                       << "000505" << false;
        // U+20000 takes two QChars; taken singly the first is a bare surrogate, so the pair must
        // be read as one character.
        QTest::newRow("four-byte letter after") << "000505\U00020000"
                                                << "000505" << false;
        // In front of the label the nearest QChar is the second half of the pair, so the check has
        // to step back one more.
        QTest::newRow("four-byte letter before") << "\U0001D400000505"
                                                 << "000505" << false;
        // Also a surrogate pair, but it encodes a symbol, so being outside the basic plane does
        // not by itself continue a field.
        QTest::newRow("four-byte symbol after") << "000505\U0001F600"
                                                << "000505" << true;
        QTest::newRow("four-byte symbol before") << "\U0001F600000505"
                                                 << "000505" << true;
        // An accent written apart from its letter makes the same letter as a composed one.
        QTest::newRow("combining accent before") << "e\u0301000505"
                                                 << "000505" << false;
        // The accent belongs to the last digit, so the label's final character is not the one on
        // the page.
        QTest::newRow("combining accent after") << "000505\u0301"
                                                << "000505" << false;
        // Digits count in any script, not just 0 to 9.
        QTest::newRow("Arabic-Indic digit after") << "000505\u0661"
                                                  << "000505" << false;
        QTest::newRow("superscript two after") << "000505\u00B2"
                                               << "000505" << false;
        // A private-use character has no general meaning, so it is taken to continue the field;
        // the unassigned code point below is treated alike.
        QTest::newRow("private use before") << "\uE000000505"
                                            << "000505" << false;
        QTest::newRow("unassigned code point after") << "000505\u0378"
                                                     << "000505" << false;
        QTest::newRow("word joiner before a digit") << "000505\u20601"
                                                    << "000505" << false;
        QTest::newRow("soft hyphen before a digit") << "000505\u00AD1"
                                                    << "000505" << false;
        QTest::newRow("guillemets") << "\u00AB000505\u00BB"
                                    << "000505" << true;

        // Letters and digits continue every field.
        for (const QChar c : QStringView(u"aZ09")) {
            // addRow formats the row's name like printf; the characters are all ASCII, so toLatin1
            // loses nothing.
            QTest::addRow("'%c' before", c.toLatin1()) << c + label << label << false;
            QTest::addRow("'%c' after", c.toLatin1()) << label + c << label << false;
        }
        // Any other character continues a field that holds it, and ends one that does not.
        for (const QChar c : QStringView(u"-/._#|:= ")) {
            // Puts the character into both the first and the last field: for "-" these are
            // "OV23-C" and "1000-860".
            const QString holding = QString("OV23") + c + "C;9030;25/03;000505;450032383;1000" + c + "860";
            const QString without = "OV231699C;9030;25/03;000505;450032383;100024860";
            const char name = c.toLatin1();
            QTest::addRow("'%c' before a first field that holds it", name) << c + holding << holding << false;
            QTest::addRow("'%c' after a last field that holds it", name) << holding + c << holding << false;
            // The same neighbour is now a separator, because "OV231699C" does not contain it.
            QTest::addRow("'%c' before a first field without it", name) << c + without << without << true;
            QTest::addRow("'%c' after a last field without it", name) << without + c << without << true;
        }
        // Only the first field counts before the label, only the last one after it.
        QTest::newRow("'-' before, held by a middle field only") << "-OV1;90-30;x" << "OV1;90-30;x" << true;
        // After the label the last field, "x", decides; the dash in "O-V1" has no say there.
        QTest::newRow("'-' after, held by the first field only") << "O-V1;9030;x-" << "O-V1;9030;x" << true;
        // With a single field, that field is both the first and the last, so its slash counts on
        // either side.
        QTest::newRow("'/' after a one-field label that holds it") << "25/03/" << "25/03" << false;
        // Behind the final semicolon the last field is empty and holds no dash, so the dash ends
        // the label; the letter in the next row continues even an empty field.
        QTest::newRow("label ending with a separator, '-' next") << "000505;-" << "000505;" << true;
        QTest::newRow("label ending with a separator, letter next") << "000505;a" << "000505;" << false;
    }

    void containsText()
    {
        QFETCH(QString, content);
        QFETCH(QString, text);
        QFETCH(bool, contained);
        QCOMPARE(CsvService().containsText(content, text), contained);
    }
};

// Makes a core application without a GUI, so the tests need no display; the event loop that
// QCoro::waitFor relies on is still there.
QTEST_GUILESS_MAIN(TestCsvService)
#include "tst_csv_service.moc"
