#include "platform/keyboard_layout.h"

#include <QFile>
#include <QRegularExpression>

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

} // namespace

void KeyboardLayout::add(char32_t us, char32_t here)
{
    if (us == here || !isPrintable(us) || !isPrintable(here))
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

const KeyboardLayout &KeyboardLayout::system()
{
    static const KeyboardLayout layout = [] {
#if defined(Q_OS_WIN)
        KeyboardLayout map;
        const HKL here = GetKeyboardLayout(0);
        const HKL us = LoadKeyboardLayoutW(L"00000409", KLF_NOTELLSHELL);
        wchar_t language[128] = {};
        if (GetLocaleInfoW(MAKELCID(LOWORD(reinterpret_cast<UINT_PTR>(here)), SORT_DEFAULT), LOCALE_SLANGUAGE,
                           language, 128) > 0)
            map._name = QString::fromWCharArray(language);
        if (!us)
            return map;
        BYTE keys[256] = {};
        // The main block by scan code: the digit row to the slash key.
        for (UINT scanCode = 0x02; scanCode <= 0x35; ++scanCode) {
            const UINT usKey = MapVirtualKeyExW(scanCode, MAPVK_VSC_TO_VK_EX, us);
            const UINT hereKey = MapVirtualKeyExW(scanCode, MAPVK_VSC_TO_VK_EX, here);
            for (const bool shift : {false, true}) {
                keys[VK_SHIFT] = shift ? 0x80 : 0;
                wchar_t usText[4] = {}, hereText[4] = {};
                // Flag 4: the keyboard's dead-key state is left as it is.
                const int usCount = ToUnicodeEx(usKey, scanCode, keys, usText, 4, 4, us);
                const int hereCount = ToUnicodeEx(hereKey, scanCode, keys, hereText, 4, 4, here);
                if (usCount == 1 && hereCount == 1)
                    map.add(char32_t(usText[0]), char32_t(hereText[0]));
            }
        }
        return map;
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
