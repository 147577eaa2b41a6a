/*
 * Compares a scanned text with what a US-set scanner's keys give on the station's layout, in both
 * directions: a label is mapped back to its US reading, the test code forward to the text it
 * should arrive as. diagnose() fills a Diagnosis, which describe() turns into the card's lines.
 * Nothing is kept between calls.
 */
#include "scan/layout_check.h"

#include "l10n/app_localizations.h"
#include "scan/scanner_setup.h"

namespace {

// As Caps Lock turns a scanner's letters: upper case to lower and back.
QString caseSwapped(const QString &text)
{
    QString swapped = text;
    // One character for one, so the length stays: "aB-1" gives "Ab-1".
    for (QChar &c : swapped)
        c = c.isUpper() ? c.toLower() : c.isLower() ? c.toUpper() : c;
    return swapped;
}

} // namespace

std::optional<QString> LayoutCheck::misreadLabel(const QString &text, const KeyboardLayout &layout)
{
    if (layout.typesAsUs() || text.contains(QLatin1Char(';')))
        return std::nullopt;
    const QString meant = layout.asMeantOnUs(text);
    // Fields are one more than their separators: two ";" make three fields.
    if (meant.count(QLatin1Char(';')) + 1 < ScannerSetup::minimumFieldCount)
        return std::nullopt;
    return meant;
}

std::optional<LayoutCheck::Diagnosis> LayoutCheck::diagnose(const QString &text, const KeyboardLayout &layout)
{
    const QString arriving = layout.asArrivingHere(testCode);
    Diagnosis diagnosis;
    // Must come before the comparison with `arriving`: where both texts are equal, that branch
    // would report a mismatch with no wrong characters.
    if (text == testCode || text == caseSwapped(testCode)) {
        diagnosis.layoutMatches = true;
        diagnosis.capsLockOn = text != testCode;
        return diagnosis;
    }
    if (text == arriving || text == caseSwapped(arriving)) {
        diagnosis.capsLockOn = text != arriving;
        // Pairs come from `arriving`, not `text`, so Caps Lock adds none; "-" occurs three times
        // in the code but is listed once.
        for (qsizetype i = 0; i < testCode.size() && i < arriving.size(); ++i) {
            const QPair<QString, QString> pair{testCode.at(i), arriving.at(i)};
            if (pair.first != pair.second && !diagnosis.wrong.contains(pair))
                diagnosis.wrong.append(pair);
        }
        return diagnosis;
    }
    // Recognised by its letters, which most layouts keep: it is the test code, changed
    // beyond what the layout explains.
    QString letters;
    for (const QChar c : text)
        if (c.isLetter())
            letters += c.toUpper();
    // Only the start is compared, so the code's closing "YZyz" may arrive in any form.
    if (!letters.startsWith(QLatin1String("OSTREVANLAYOUTTEST")))
        return std::nullopt;
    diagnosis.explained = false;
    return diagnosis;
}

QString LayoutCheck::describe(const Diagnosis &diagnosis, const KeyboardLayout &layout, const QString &suffix,
                              const AppLocalizations &texts)
{
    QStringList lines{texts.layoutTestTitle()};
    // Tested first, because `layoutMatches` is false here too and would select the mismatch lines.
    if (!diagnosis.explained) {
        lines << texts.layoutTestUnreadable();
    } else if (diagnosis.layoutMatches) {
        lines << texts.layoutTestMatches(layout.name());
    } else {
        lines << texts.layoutTestMismatch(layout.name()) << texts.layoutMismatch(layout.name());
        QStringList wrong;
        for (const auto &[sent, arrived] : diagnosis.wrong)
            wrong << texts.layoutTestCameAs(sent, arrived);
        lines << wrong.join(QStringLiteral(", "));
    }
    lines << (diagnosis.capsLockOn ? texts.layoutTestCapsLockOn() : texts.layoutTestCapsLockOff());
    lines << (suffix.isEmpty() ? texts.noSuffixSeen() : texts.suffixSeen(suffix));
    return lines.join(QLatin1Char('\n'));
}
