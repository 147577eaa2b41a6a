#include "platform/keyboard_layout.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

#ifdef OSTREVAN_XKBCOMMON
#include <xkbcommon/xkbcommon.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

QString mapped(const QString &text, const QHash<char32_t, char32_t> &table)
{
    if (table.isEmpty())
        return text;
    QString out;
    for (const char32_t c : text.toUcs4()) {
        const char32_t to = table.value(c, c);
        out += QString::fromUcs4(&to, 1);
    }
    return out;
}

// Printable characters only: dead keys and control keys type nothing a label holds.
bool isPrintable(char32_t c)
{
    return c >= 0x20 && c != 0x7f && !(c >= 0x80 && c < 0xa0);
}

#ifdef OSTREVAN_XKBCOMMON
struct XkbKeymap
{
    xkb_context *context = nullptr;
    xkb_keymap *keymap = nullptr;
    XkbKeymap(const QString &layout, const QString &variant)
    {
        context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
        if (!context)
            return;
        const QByteArray l = layout.toUtf8(), v = variant.toUtf8();
        const xkb_rule_names names{"evdev", "pc105", l.constData(), v.constData(), nullptr};
        keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    }
    ~XkbKeymap()
    {
        xkb_keymap_unref(keymap);
        xkb_context_unref(context);
    }
    char32_t at(xkb_keycode_t key, xkb_level_index_t level) const
    {
        const xkb_keysym_t *syms = nullptr;
        if (xkb_keymap_key_get_syms_by_level(keymap, key, 0, level, &syms) != 1)
            return 0;
        return xkb_keysym_to_utf32(syms[0]);
    }
};

// The layout the desktop is set to: the environment's, or the system's keyboard file.
std::pair<QString, QString> configuredXkbLayout()
{
    QString layout = qEnvironmentVariable("XKB_DEFAULT_LAYOUT");
    QString variant = qEnvironmentVariable("XKB_DEFAULT_VARIANT");
    if (layout.isEmpty()) {
        QFile file(QStringLiteral("/etc/default/keyboard"));
        if (file.open(QIODevice::ReadOnly)) {
            const QString text = QString::fromUtf8(file.readAll());
            static const QRegularExpression layoutLine(QStringLiteral("^XKBLAYOUT=\"?([^\"\\n]*)"),
                                                       QRegularExpression::MultilineOption);
            static const QRegularExpression variantLine(QStringLiteral("^XKBVARIANT=\"?([^\"\\n]*)"),
                                                        QRegularExpression::MultilineOption);
            layout = layoutLine.match(text).captured(1);
            variant = variantLine.match(text).captured(1);
        }
    }
    // The first of several layouts is the one a station types with.
    return {layout.section(QLatin1Char(','), 0, 0).trimmed(), variant.section(QLatin1Char(','), 0, 0).trimmed()};
}
#endif

#ifdef Q_OS_WIN
// A keyboard layout loaded for reading its tables. Loading one adds it to the user's list of
// input languages (the task bar's language switch shows it), so one that was not there before
// is unloaded again.
class LoadedLayout
{
public:
    explicit LoadedLayout(const QString &layoutId)
    {
        HKL before[64] = {};
        const int count = GetKeyboardLayoutList(64, before);
        handle = LoadKeyboardLayoutW(reinterpret_cast<const wchar_t *>(layoutId.utf16()), KLF_NOTELLSHELL);
        if (!handle)
            return;
        // Windows gives its default layout for one it cannot load: the language tells.
        bool ok = false;
        const UINT language = layoutId.right(4).toUInt(&ok, 16);
        if (!ok || LOWORD(reinterpret_cast<UINT_PTR>(handle)) != language) {
            handle = nullptr;
            return;
        }
        ownsHandle = std::find(before, before + std::max(count, 0), handle) == before + std::max(count, 0);
    }
    ~LoadedLayout()
    {
        if (ownsHandle)
            UnloadKeyboardLayout(handle);
    }
    LoadedLayout(const LoadedLayout &) = delete;
    LoadedLayout &operator=(const LoadedLayout &) = delete;

    HKL handle = nullptr;

private:
    bool ownsHandle = false;
};

// The character a key of the main block types on `layout`, with or without Shift; 0 for none.
char32_t typedOn(HKL layout, UINT scanCode, bool shift)
{
    const UINT key = MapVirtualKeyExW(scanCode, MAPVK_VSC_TO_VK_EX, layout);
    if (key == 0)
        return 0;
    BYTE keys[256] = {};
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    wchar_t text[4] = {};
    // Flag 4: the keyboard's dead-key state is left as it is (Windows 10 1607 and newer).
    const int count = ToUnicodeEx(key, scanCode, keys, text, 4, 4, layout);
    if (count < 0) {
        // A dead key. Where flag 4 is not honoured, it waits to change the next key read: a
        // space takes it, so that every key is read as if pressed alone.
        const BYTE none[256] = {};
        wchar_t taken[4] = {};
        ToUnicodeEx(VK_SPACE, MapVirtualKeyExW(VK_SPACE, MAPVK_VK_TO_VSC, layout), none, taken, 4, 4, layout);
        return 0;
    }
    return count == 1 ? char32_t(text[0]) : 0;
}
#endif

} // namespace

void KeyboardLayout::add(char32_t us, char32_t here)
{
    if (!isPrintable(us) || !isPrintable(here))
        return;
    ++_compared;
    if (us == here)
        return;
    _usToHere.insert(us, here);
    // The first key that makes a character is the one a scanner's text came from.
    if (!_hereToUs.contains(here))
        _hereToUs.insert(here, us);
}

QString KeyboardLayout::asArrivingHere(const QString &text) const
{
    return mapped(text, _usToHere);
}

QString KeyboardLayout::asMeantOnUs(const QString &text) const
{
    return mapped(text, _hereToUs);
}

std::optional<KeyboardLayout> KeyboardLayout::fromXkb(const QString &layout, const QString &variant)
{
#ifdef OSTREVAN_XKBCOMMON
    const XkbKeymap us(QStringLiteral("us"), QString());
    const XkbKeymap here(layout, variant);
    if (!us.keymap || !here.keymap)
        return std::nullopt;
    KeyboardLayout map;
    if (const char *name = xkb_keymap_layout_get_name(here.keymap, 0))
        map._name = QString::fromUtf8(name);
    // The main block: the digit row to the slash key (evdev codes 2 to 53, plus 8).
    for (xkb_keycode_t key = 2 + 8; key <= 53 + 8; ++key) {
        for (xkb_level_index_t level = 0; level < 2; ++level)
            map.add(us.at(key, level), here.at(key, level));
    }
    return map;
#else
    Q_UNUSED(layout);
    Q_UNUSED(variant);
    return std::nullopt;
#endif
}

#ifdef Q_OS_WIN
KeyboardLayout KeyboardLayout::fromWindowsHandle(void *layout)
{
    const HKL here = static_cast<HKL>(layout);
    KeyboardLayout map;
    wchar_t language[128] = {};
    if (GetLocaleInfoW(MAKELCID(LOWORD(reinterpret_cast<UINT_PTR>(here)), SORT_DEFAULT), LOCALE_SLANGUAGE, language,
                       128) > 0)
        map._name = QString::fromWCharArray(language);
    const LoadedLayout us(QStringLiteral("00000409"));
    if (!us.handle)
        return map;
    // The main block by scan code: the digit row to the slash key.
    for (UINT scanCode = 0x02; scanCode <= 0x35; ++scanCode) {
        for (const bool shift : {false, true})
            map.add(typedOn(us.handle, scanCode, shift), typedOn(here, scanCode, shift));
    }
    return map;
}
#endif

std::optional<KeyboardLayout> KeyboardLayout::fromWindows(const QString &layoutId)
{
#ifdef Q_OS_WIN
    const LoadedLayout here(layoutId);
    if (!here.handle)
        return std::nullopt;
    KeyboardLayout map = fromWindowsHandle(here.handle);
    // Without the US tables to compare with, nothing was read: not a layout that types as US.
    if (map._compared == 0)
        return std::nullopt;
    return map;
#else
    Q_UNUSED(layoutId);
    return std::nullopt;
#endif
}

const KeyboardLayout &KeyboardLayout::system()
{
    static const KeyboardLayout layout = [] {
#if defined(Q_OS_WIN)
        return fromWindowsHandle(GetKeyboardLayout(0));
#elif defined(OSTREVAN_XKBCOMMON)
        const auto [name, variant] = configuredXkbLayout();
        if (name.isEmpty())
            return KeyboardLayout();
        return fromXkb(name, variant).value_or(KeyboardLayout());
#else
        return KeyboardLayout();
#endif
    }();
    return layout;
}
