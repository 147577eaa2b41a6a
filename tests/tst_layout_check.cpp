// A scanner set for a US keyboard on a PC with another layout: its labels arrive without their
// separators, and the station names the cause instead of blaming the label. The layouts are
// the system's own tables (xkbcommon).

#include "scanner_station.h"
#include "platform/keyboard_layout.h"
#include "scan/layout_check.h"

#include <QtTest>

namespace {

std::optional<KeyboardLayout> layoutOrSkip(const QString &name, const QString &variant = QString())
{
    return KeyboardLayout::fromXkb(name, variant);
}

} // namespace

class TestLayoutCheck : public QObject
{
    Q_OBJECT

private slots:
    void theSystemsTablesSayWhatAUsScannerTypes()
    {
        const auto german = layoutOrSkip("de");
        if (!german)
            QSKIP("No XKB tables on this machine");
        QCOMPARE(german->asArrivingHere(";-/YZ"), QString("\u00f6\u00df-ZY"));
        QCOMPARE(german->asMeantOnUs("\u00f6\u00df-ZY"), QString(";-/YZ"));
        const auto romanian = layoutOrSkip("ro", "std");
        QVERIFY(romanian);
        QCOMPARE(romanian->asArrivingHere(";'"), QString("\u0219\u021b"));
        QVERIFY(KeyboardLayout::fromXkb("us")->typesAsUs());
    }

    void aMisreadLabelIsRedWithItsCauseNamed_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("name");
        QTest::newRow("de") << "de" << "" << "German";
        QTest::newRow("ro-std") << "ro" << "std" << "Romanian (standard)";
        QTest::newRow("fr") << "fr" << "" << "French";
    }
    void aMisreadLabelIsRedWithItsCauseNamed()
    {
        QFETCH(QString, layout);
        QFETCH(QString, variant);
        QFETCH(QString, name);
        const auto here = layoutOrSkip(layout, variant);
        if (!here)
            QSKIP("No XKB tables on this machine");
        QCOMPARE(here->name(), name);
        ScreenStation station;
        station.screen->setKeyboardLayout(*here);
        // Even a unit whose report passes: the station never checks a guessed label.
        writeFile(station.reports + "/" + kReportName, report("000505", "450032383", kLabel).toUtf8());
        station.chooseFolder();
        const QString arrived = here->asArrivingHere(kLabel);
        QVERIFY(!arrived.contains(';'));
        station.process(arrived);
        QCOMPARE(station.screen->verdict(), ScannerScreenState::Verdict::Error);
        QCOMPARE(station.screen->statusMessage(),
                 QString("The scanner types for a US keyboard; this PC uses %1. Set the scanner's keyboard country to "
                         "%1, or use the three-digit code mode.\nOn a US keyboard it would read: %2")
                     .arg(name, kLabel));
        QCOMPARE(station.screen->statusLabel(), arrived);
        const QList<LogEntry> logs = station.logs();
        QCOMPARE(logs.size(), 1);
        QVERIFY(!logs.first().success());
        QCOMPARE(logs.first().scannedText(), arrived);
    }

    void aCorrectlyTypedLabelIsUnaffected_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("status");
        QTest::newRow("the label") << kLabel << "Validation successful! Text found in file.";
        // Too few fields whatever the layout: the label's fault, said as always.
        QTest::newRow("a short text") << "000505"
                                      << "Error: FormatException: Invalid format: Text must contain at least 5 "
                                         "semicolon-separated values";
    }
    void aCorrectlyTypedLabelIsUnaffected()
    {
        QFETCH(QString, text);
        QFETCH(QString, status);
        const auto german = layoutOrSkip("de");
        if (!german)
            QSKIP("No XKB tables on this machine");
        ScreenStation station;
        station.screen->setKeyboardLayout(*german);
        writeFile(station.reports + "/" + kReportName, report("000505", "450032383", kLabel).toUtf8());
        station.chooseFolder();
        station.process(text);
        QCOMPARE(station.screen->statusMessage(), status);
    }

    void aSerialOrCameraTextIsNotReadThroughTheLayout()
    {
        const auto german = layoutOrSkip("de");
        if (!german)
            QSKIP("No XKB tables on this machine");
        QCOMPARE(LayoutCheck::misreadLabel(german->asArrivingHere(kLabel), *german), std::optional(kLabel));
        ScreenStation station;
        station.screen->setKeyboardLayout(*german);
        station.chooseFolder();
        QCoro::waitFor(TestAccess::submitScan(*station.screen, german->asArrivingHere(kLabel), ScanOrigin::Serial));
        QVERIFY(!station.screen->statusMessage().contains("US keyboard"));
    }

    void theTestCodeShowsADiagnosisAndIsNotLogged_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("capsLock");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("matching") << "us" << false
                                  << QStringList{"Keyboard layout check",
                                                 "The scanner's keyboard country matches this PC's layout (English (US)).",
                                                 "Caps Lock is off", "Suffix seen: enter"};
        QTest::newRow("matching, Caps Lock") << "us" << true
                                             << QStringList{"Keyboard layout check",
                                                            "The scanner's keyboard country matches this PC's layout "
                                                            "(English (US)).",
                                                            "Caps Lock is on", "Suffix seen: enter"};
        QTest::newRow("mismatched")
            << "de" << false
            << QStringList{"Keyboard layout check",
                           "The scanner's keyboard country does not match this PC's layout (German).",
                           "The scanner types for a US keyboard; this PC uses German. Set the scanner's keyboard "
                           "country to German, or use the three-digit code mode.",
                           // In the order the test code holds them: LAYOUT's Y comes early.
                           "- came as \u00df, Y came as Z, ; came as \u00f6, : came as \u00d6, _ came as ?, / came as -, "
                           "Z came as Y, y came as z, z came as y",
                           "Caps Lock is off", "Suffix seen: enter"};
    }
    void theTestCodeShowsADiagnosisAndIsNotLogged()
    {
        QFETCH(QString, layout);
        QFETCH(bool, capsLock);
        QFETCH(QStringList, lines);
        const auto here = layoutOrSkip(layout);
        if (!here)
            QSKIP("No XKB tables on this machine");
        ScreenStation station;
        ScannerSetup setup;
        setup.set(ScannerSetup::Mode::Auto, ScannerSetup::Suffix::Enter, 0);
        station.screen->setScannerSetup(&setup);
        station.screen->setKeyboardLayout(*here);
        station.chooseFolder();
        QString arrived = here->asArrivingHere(LayoutCheck::testCode);
        if (capsLock) {
            for (QChar &c : arrived)
                c = c.isUpper() ? c.toLower() : c.toUpper();
        }
        station.process(arrived);
        QCOMPARE(station.screen->statusMessage().split('\n'), lines);
        QCOMPARE(station.screen->verdict(), ScannerScreenState::Verdict::None);
        QTest::qWait(200);
        QCOMPARE(station.logs().size(), 0);
    }
};

QTEST_MAIN(TestLayoutCheck)
#include "tst_layout_check.moc"
