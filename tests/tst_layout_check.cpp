// A scanner set for a US keyboard on a PC with another layout: its labels arrive without their
// separators, and the station names the cause instead of blaming the label. The layouts are
// the system's own tables: xkbcommon on Linux, the keyboard calls of user32 on Windows, each
// layout loaded by its identifier. Wine loads none but the default one, whose tables are the
// X server's keymap: there only the US rows run, and the others skip saying so.

#include "scanner_station.h"
#include "platform/keyboard_layout.h"
#include "scan/layout_check.h"

#include <QtTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// A layout as each system names it: XKB's layout and variant, and Windows' layout identifier.
struct LayoutName
{
    QString xkb;
    QString variant;
    QString windowsId;
};

const QHash<QString, LayoutName> layouts{
    {QStringLiteral("us"), {QStringLiteral("us"), QString(), QStringLiteral("00000409")}},
    {QStringLiteral("de"), {QStringLiteral("de"), QString(), QStringLiteral("00000407")}},
    {QStringLiteral("ro-std"), {QStringLiteral("ro"), QStringLiteral("std"), QStringLiteral("00010418")}},
    {QStringLiteral("fr"), {QStringLiteral("fr"), QString(), QStringLiteral("0000040C")}},
};

#ifdef Q_OS_WIN
const QString usName = QStringLiteral("English (United States)");
const QString germanName = QStringLiteral("German (Germany)");

// The version of Wine this runs under; empty on Windows itself.
QString wineVersion()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const FARPROC proc = ntdll ? GetProcAddress(ntdll, "wine_get_version") : nullptr;
    if (!proc)
        return QString();
    using Version = const char *(__cdecl *)();
    return QString::fromLatin1(reinterpret_cast<Version>(reinterpret_cast<void (*)()>(proc))());
}
#else
const QString usName = QStringLiteral("English (US)");
const QString germanName = QStringLiteral("German");
#endif

// The layout's tables; else why this machine cannot give them, and whether that is a reason to
// skip (false: a fault).
std::optional<KeyboardLayout> layoutOrReason(const QString &key, QString *reason, bool *skip)
{
    const LayoutName name = layouts.value(key);
#ifdef Q_OS_WIN
    const QString wine = wineVersion();
    // Windows itself has every layout named here.
    *skip = !wine.isEmpty();
    *reason = wine.isEmpty()
                  ? QStringLiteral("Windows did not load the layout %1 (%2), or the US one to compare it with")
                        .arg(name.windowsId, key)
                  : QStringLiteral("Wine %1 does not load the Windows layout %2 (%3) by its identifier: it gives "
                                   "its default layout instead, and reads every layout from the X server's keymap")
                        .arg(wine, name.windowsId, key);
    return KeyboardLayout::fromWindows(name.windowsId);
#else
    *skip = true;
    *reason = QStringLiteral("No XKB tables for %1 on this machine").arg(key);
    return KeyboardLayout::fromXkb(name.xkb, name.variant);
#endif
}

// The layout, or a skip where this machine may lack it, or a failure where it must have it.
#define LAYOUT_OR_SKIP(variable, key)                                                                                \
    QString variable##Reason;                                                                                       \
    bool variable##Skip = false;                                                                                    \
    const auto variable = layoutOrReason(key, &variable##Reason, &variable##Skip);                                  \
    if (!variable && variable##Skip)                                                                                 \
        QSKIP(qPrintable(variable##Reason));                                                                        \
    QVERIFY2(variable.has_value(), qPrintable(variable##Reason));

} // namespace

class TestLayoutCheck : public QObject
{
    Q_OBJECT

private slots:
    void theUsLayoutTypesAsAUsScanner()
    {
        LAYOUT_OR_SKIP(us, "us");
        QCOMPARE(us->name(), usName);
        QVERIFY(us->typesAsUs());
        // Every key of the main block, with and without Shift, was read on both sides.
        QCOMPARE(us->comparedCharacters(), 94);
        QCOMPARE(us->asArrivingHere(kLabel), kLabel);
    }

    void thePcsOwnLayoutIsRead()
    {
        const KeyboardLayout &here = KeyboardLayout::system();
#ifndef Q_OS_WIN
        if (here.comparedCharacters() == 0)
            QSKIP("This machine names no keyboard layout");
#endif
        // Dead keys type nothing alone; the other keys of the main block are read.
        QVERIFY2(here.comparedCharacters() > 80, qPrintable(QString::number(here.comparedCharacters())));
        if (here.name() == usName)
            QVERIFY(here.typesAsUs());
    }

    void theSystemsTablesSayWhatAUsScannerTypes_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("arrived");
        QTest::newRow("de") << "de" << ";-/YZ" << "\u00f6\u00df-ZY";
        QTest::newRow("ro-std") << "ro-std" << ";'" << "\u0219\u021b";
    }
    void theSystemsTablesSayWhatAUsScannerTypes()
    {
        QFETCH(QString, layout);
        QFETCH(QString, sent);
        QFETCH(QString, arrived);
        LAYOUT_OR_SKIP(here, layout);
        QVERIFY(!here->typesAsUs());
        QCOMPARE(here->asArrivingHere(sent), arrived);
        QCOMPARE(here->asMeantOnUs(arrived), sent);
    }

    void aMisreadLabelIsRedWithItsCauseNamed_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("name");
#ifdef Q_OS_WIN
        // Windows names a layout by its language.
        QTest::newRow("de") << "de" << germanName;
        QTest::newRow("ro-std") << "ro-std" << "Romanian (Romania)";
        QTest::newRow("fr") << "fr" << "French (France)";
#else
        QTest::newRow("de") << "de" << germanName;
        QTest::newRow("ro-std") << "ro-std" << "Romanian (standard)";
        QTest::newRow("fr") << "fr" << "French";
#endif
    }
    void aMisreadLabelIsRedWithItsCauseNamed()
    {
        QFETCH(QString, layout);
        QFETCH(QString, name);
        LAYOUT_OR_SKIP(here, layout);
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
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("status");
        const QString found = QStringLiteral("Validation successful! Text found in file.");
        // Too few fields whatever the layout: the label's fault, said as always.
        const QString tooFew = QStringLiteral(
            "Error: FormatException: Invalid format: Text must contain at least 5 semicolon-separated values");
        for (const QString &layout : {QStringLiteral("us"), QStringLiteral("de")}) {
            QTest::addRow("the label, %s", qPrintable(layout)) << layout << kLabel << found;
            QTest::addRow("a short text, %s", qPrintable(layout)) << layout << QStringLiteral("000505") << tooFew;
        }
    }
    void aCorrectlyTypedLabelIsUnaffected()
    {
        QFETCH(QString, layout);
        QFETCH(QString, text);
        QFETCH(QString, status);
        LAYOUT_OR_SKIP(here, layout);
        ScreenStation station;
        station.screen->setKeyboardLayout(*here);
        writeFile(station.reports + "/" + kReportName, report("000505", "450032383", kLabel).toUtf8());
        station.chooseFolder();
        station.process(text);
        QCOMPARE(station.screen->statusMessage(), status);
    }

    void aSerialOrCameraTextIsNotReadThroughTheLayout()
    {
        LAYOUT_OR_SKIP(german, "de");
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
                                                 QString("The scanner's keyboard country matches this PC's layout (%1).").arg(usName),
                                                 "Caps Lock is off", "Suffix seen: enter"};
        QTest::newRow("matching, Caps Lock") << "us" << true
                                             << QStringList{"Keyboard layout check",
                                                            QString("The scanner's keyboard country matches "
                                                                    "this PC's layout (%1).")
                                                                .arg(usName),
                                                            "Caps Lock is on", "Suffix seen: enter"};
        QTest::newRow("mismatched")
            << "de" << false
            << QStringList{"Keyboard layout check",
                           QString("The scanner's keyboard country does not match this PC's layout (%1).")
                               .arg(germanName),
                           QString("The scanner types for a US keyboard; this PC uses %1. Set the scanner's keyboard "
                                   "country to %1, or use the three-digit code mode.")
                               .arg(germanName),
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
        LAYOUT_OR_SKIP(here, layout);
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
