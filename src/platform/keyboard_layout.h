#pragma once

#include <QHash>
#include <QString>

#include <optional>

// What a keyboard-wedge scanner set for a US keyboard types on this PC's layout, key by key.
// A scanner sends key presses, not characters: for each character of a label it presses the
// key that makes it on a US keyboard, and the PC reads that key through its own layout (on a
// German one, the key of ";" gives "ö"). Read from the system's own keyboard tables:
// xkbcommon on Linux, the active layout through GetKeyboardLayout and MapVirtualKeyEx on
// Windows; only the keys of the main block, with and without Shift, are compared.
class KeyboardLayout
{
public:
    // A layout that types as a US keyboard does: nothing differs.
    KeyboardLayout() = default;

    // The layout this PC uses now; a US one when it cannot be told.
    static const KeyboardLayout &system();
    // An XKB layout by its name ("de", "ro" with variant "std", "fr"); nothing when the
    // system's tables do not know it or are not there.
    static std::optional<KeyboardLayout> fromXkb(const QString &layout, const QString &variant = QString());
    // A Windows layout by its identifier ("00000407" German, "00010418" Romanian (standard));
    // nothing when the system cannot load that very layout (Windows then gives its default
    // one instead) or the US one to compare it with, or off Windows.
    static std::optional<KeyboardLayout> fromWindows(const QString &layoutId);

    // The layout's name as the system gives it ("German", "Romanian (standard)").
    const QString &name() const { return _name; }
    // Whether a US-set scanner types correctly here.
    bool typesAsUs() const { return _usToHere.isEmpty(); }
    // How many characters of the main block, with and without Shift, were read on both the
    // US layout and this one: none when the system's tables could not be read.
    int comparedCharacters() const { return _compared; }
    // What arrives here when a US-set scanner sends `text`.
    QString asArrivingHere(const QString &text) const;
    // What a US-set scanner meant, for a text that arrived here.
    QString asMeantOnUs(const QString &text) const;

private:
    // Records that the key making `us` on a US keyboard makes `here` on this layout.
    void add(char32_t us, char32_t here);
#ifdef Q_OS_WIN
    // The tables of a loaded Windows layout (an HKL), against those of the US one.
    static KeyboardLayout fromWindowsHandle(void *layout);
#endif

    QString _name = QStringLiteral("English (US)");
    int _compared = 0;
    QHash<char32_t, char32_t> _usToHere;
    QHash<char32_t, char32_t> _hereToUs;
};
