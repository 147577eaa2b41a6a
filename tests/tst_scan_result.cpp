/*
 * Checks how ScanResult::fromText takes a label text apart: the fourth semicolon-separated field
 * is the serial number, the fifth the order number, and further fields are ignored. One table
 * holds texts that parse, the other texts with fewer than five fields, which must raise an
 * AppError. Qt Test runs a test function once per row of the _data function that shares its name.
 */
#include "core/app_error.h"
#include "scan/scan_result.h"

#include <QTest>

class TestScanResult : public QObject
{
    Q_OBJECT

private slots:
    void fromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("serialNumber");
        QTest::addColumn<QString>("orderNumber");

        QTest::newRow("sample label") << "OV231699-C;9030-330-023;25/03;000505;450032383;100024860"
                                      << "000505"
                                      << "450032383";
        QTest::newRow("exactly five fields") << "a;b;c;d;e"
                                             << "d"
                                             << "e";
        // A closing semicolon opens one more field, so "a;b;c;000505;" has five and passes with an
        // empty order number. What counts is the number of fields, not whether they hold anything.
        QTest::newRow("closing semicolon gives empty order") << "a;b;c;000505;"
                                                             << "000505"
                                                             << "";
        QTest::newRow("four semicolons alone") << ";;;;"
                                               << ""
                                               << "";
        QTest::newRow("blanks stay in the field") << "a;b;c; 000505 ;450032383"
                                                  << " 000505 "
                                                  << "450032383";
        QTest::newRow("eight fields") << "1;2;3;4;5;6;7;8"
                                      << "4"
                                      << "5";
        QTest::newRow("empty fields in between") << "a;;;d;;f"
                                                 << "d"
                                                 << "";
    }

    void fromText()
    {
        QFETCH(QString, text);
        QFETCH(QString, serialNumber);
        QFETCH(QString, orderNumber);
        const ScanResult result = ScanResult::fromText(text);
        QCOMPARE(result.serialNumber(), serialNumber);
        QCOMPARE(result.orderNumber(), orderNumber);
    }

    void tooFewFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("three semicolons") << "a;b;c;d";
        QTest::newRow("no semicolon") << "OV231699-C";
        QTest::newRow("empty") << "";
        QTest::newRow("three semicolons alone") << ";;;";
    }

    void tooFewFields()
    {
        QFETCH(QString, text);
        try {
            ScanResult::fromText(text);
            // Reached only when fromText returned normally. QFAIL records the failure and leaves
            // the function. The handler below catches AppError alone, so an exception of an
            // unrelated type would not pass for the expected one.
            QFAIL("no error raised");
        } catch (const AppError &error) {
            QCOMPARE(error.toString(),
                     "FormatException: Invalid format: Text must contain at least 5 semicolon-separated values");
        }
    }
};

QTEST_GUILESS_MAIN(TestScanResult)
#include "tst_scan_result.moc"
