#pragma once

#include "platform/keyboard_layout.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class AppLocalizations;

// A keyboard-wedge scanner left at its factory setting types for a US keyboard. On a PC with
// another layout its labels lose their separators (";" comes as "ö" on a German one), and
// every good unit would be refused as "too few fields", blaming the label. The station names
// the cause instead, and a fixed test code tells an operator at once whether the scanner and
// the PC agree. A guessed label is never checked: the verdict stays red.
namespace LayoutCheck {

// The test code printed in docs/ (docs/layout-test-code.png): letters, digits and the
// characters labels are made of, on keys that differ between common layouts. No key of it is
// a dead key on German, Romanian or French layouts.
inline const QString testCode = QStringLiteral("OSTREVAN-LAYOUT-TEST;:-_/.YZyz0123456789");

// The label a US-set scanner meant by `text`: only when the text has no ";" and would have
// the fields of a label if its keys had been read on a US layout.
std::optional<QString> misreadLabel(const QString &text, const KeyboardLayout &layout);

// What a scan of the test code says of the station's set-up.
struct Diagnosis
{
    bool layoutMatches = false;
    // The text fits neither layout: the scanner is set some other way.
    bool explained = true;
    bool capsLockOn = false;
    // What the scanner sent and what came instead, each character once.
    QList<QPair<QString, QString>> wrong;
};
// Nothing when `text` is not the test code, however typed.
std::optional<Diagnosis> diagnose(const QString &text, const KeyboardLayout &layout);

// The card's text for a diagnosis: its title, the layout, the wrong characters, Caps Lock and
// the suffix (empty: none seen).
QString describe(const Diagnosis &diagnosis, const KeyboardLayout &layout, const QString &suffix,
                 const AppLocalizations &texts);

} // namespace LayoutCheck
