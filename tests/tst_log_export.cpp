/*
 * Checks the plain text, CSV and JSON exports of the log, byte for byte. Entries take the whole
 * path of the program: they are added through LogService, stored in a settings file inside a
 * temporary folder, and exported from there. Larger results are compared with fixture files, short
 * ones with literals. The quoting of single CSV fields is tested directly, without a store.
 */
#include "scanlog/log_export.h"
#include "scanlog/log_service.h"
#include "store_helpers.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Reads in binary mode, so no line endings are translated before the comparison. A missing fixture
// ends the whole program through qFatal rather than passing for an empty export.
QByteArray fixture(const QString &name)
{
    QFile file(QFINDTESTDATA("data/" + name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

} // namespace

class TestLogExport : public QObject
{
    Q_OBJECT

private slots:
    // Two entries, the newest a success with microseconds, the older a failure whose texts need
    // quoting and escaping, appended through the service and exported from the store.
    void twoEntries_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("fixtureName");
        QTest::newRow("plain text") << "text"
                                    << "log_export.txt";
        QTest::newRow("CSV") << "csv"
                             << "log_export.csv";
        QTest::newRow("JSON") << "json"
                              << "log_export.json";
    }

    void twoEntries()
    {
        QFETCH(QString, format);
        QFETCH(QString, fixtureName);
        const QString label = QStringLiteral("OV231699-C;9030-330-023;25/03;000505;450032383;100024860");
        const QDate day(2024, 3, 5);

        // The order of these three matters: they are destroyed in reverse, so the service goes
        // before the store it refers to, and the store before its folder is deleted.
        QTemporaryDir folder;
        SettingsStore store(folder.filePath("settings.ini"));
        LogService service(store);
        // Added first, so it comes out last. Its time, 08:04:10, is later than the 08:04:09.007 of
        // the entry added next, which shows that the export follows the order of adding and not
        // the timestamps.
        QCoro::waitFor(service.addLog(LogEntry(QStringLiteral("Größe, \"Ω\" 5\nZeile 2\rX\tY"),
                                               QStringLiteral(" Ωμέγα \u0001 Ende "), false,
                                               LocalTimestamp(day, QTime(8, 4, 10)))));
        QCoro::waitFor(service.addLog(LogEntry(label, label, true, LocalTimestamp(day, QTime(8, 4, 9, 7), 120))));

        const QString exported = format == "text"  ? QCoro::waitFor(service.exportLogs())
                                 : format == "csv" ? QCoro::waitFor(service.exportLogsAsCsv())
                                                   : QCoro::waitFor(service.exportLogsAsJson());
        QCOMPARE(exported.toUtf8(), fixture(fixtureName));
        if (format == "json")
            QCOMPARE(exported.split(u'\n').size(), 16);
    }

    // The export writes every character but the required escapes as it is, also a U+FEFF that
    // opens a text; the stored log it comes through escapes that one.
    void jsonKeepsAnOpeningFeffRaw()
    {
        QTemporaryDir folder;
        SettingsStore store(folder.filePath("settings.ini"));
        LogService service(store);
        QCoro::waitFor(service.addLog(LogEntry(QStringLiteral("\uFEFFOV1;000505"), QStringLiteral("\uFEFF"), false,
                                               LocalTimestamp(QDate(2024, 3, 5), QTime(8, 4, 9, 7)))));
        // The three bytes EF BB BF are U+FEFF in UTF-8. A hex escape in a literal runs on over hex
        // digits, so text placed after \xBF must not begin with 0-9 or A-F; the "O" here ends it.
        QCOMPARE(QCoro::waitFor(service.exportLogsAsJson()).toUtf8(),
                 QByteArray("[\n"
                            "  {\n"
                            "    \"gescannterText\": \"\xEF\xBB\xBFOV1;000505\",\n"
                            "    \"gefundenerText\": \"\xEF\xBB\xBF\",\n"
                            "    \"ergebnis\": \"Fehler\",\n"
                            "    \"erfolg\": false,\n"
                            "    \"zeitstempel\": \"2024-03-05T08:04:09.007\"\n"
                            "  }\n"
                            "]"));
    }

    void emptyLog()
    {
        QTemporaryDir folder;
        SettingsStore store(folder.filePath("settings.ini"));
        LogService service(store);
        QCOMPARE(QCoro::waitFor(service.exportLogs()), QString());
        // The heading line, with its line feed, is written even when there are no entries, while
        // the plain text is empty.
        QCOMPARE(QCoro::waitFor(service.exportLogsAsCsv()), "Gescannter Text,Gefundener Text,Ergebnis,Zeitstempel\n");
        QCOMPARE(QCoro::waitFor(service.exportLogsAsJson()), "[]");

        // An unreadable stored log exports as an empty one.
        storeRawLog(store, QStringLiteral("{\"kaputt\":"));
        // The stored value is cut off in the middle of an object; the exports must neither fail
        // nor show parts of it.
        QCOMPARE(QCoro::waitFor(service.exportLogs()), QString());
        QCOMPARE(QCoro::waitFor(service.exportLogsAsJson()), "[]");
    }

    void escapeCsvField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "OV1;000505"
                               << "OV1;000505";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("comma") << "a,b"
                               << "\"a,b\"";
        // A field with a comma, a double quote or a line feed is put in quotes, and each quote
        // inside is doubled. The last word gives three in a row: two for its own quote and one
        // that closes the field.
        QTest::newRow("double quotes") << "say \"hi\""
                                       << "\"say \"\"hi\"\"\"";
        QTest::newRow("line feed") << "a\nb"
                                   << "\"a\nb\"";
        // A carriage return alone does not cause quoting, nor do blanks or tabs at the edges.
        QTest::newRow("carriage return alone") << "a\rb"
                                               << "a\rb";
        QTest::newRow("surrounding blanks and tab") << " a\tb "
                                                    << " a\tb ";
        // One quote becomes four: the doubled one and the pair around the field.
        QTest::newRow("only a quote") << "\""
                                      << "\"\"\"\"";
    }

    void escapeCsvField()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(LogExport::escapeCsvField(text), field);
    }
};

QTEST_GUILESS_MAIN(TestLogExport)
#include "tst_log_export.moc"
