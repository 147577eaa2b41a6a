/*
 * Turns the shortcut lists into the key text that tooltips show.
 */
#include "ui/shortcut_keys.h"

#include <QKeySequence>

QString ShortcutKeys::nativeText(const QVariantList &keys)
{
    if (keys.isEmpty())
        return {};
    return QKeySequence(keys.first().toString(), QKeySequence::PortableText).toString(QKeySequence::NativeText);
}

QString ShortcutKeys::withKey(const QString &text, const QVariantList &keys)
{
    const QString key = nativeText(keys);
    // Brackets need both parts: with one missing the other stands alone, and with both missing the
    // result is empty.
    if (text.isEmpty() || key.isEmpty())
        return text.isEmpty() ? key : text;
    return text + QStringLiteral(" (") + key + QLatin1Char(')');
}
