/*
 * Turns portable key names into the platform's spelling and appends them to tooltips.
 */
#include "ui/shortcut_keys.h"

#include <QKeySequence>

QString ShortcutKeys::nativeText(const QStringList &keys)
{
    if (keys.isEmpty())
        return {};
    return QKeySequence(keys.first(), QKeySequence::PortableText).toString(QKeySequence::NativeText);
}

QString ShortcutKeys::withKey(const QString &text, const QStringList &keys)
{
    const QString key = nativeText(keys);
    // "Log" with F3 gives "Log (F3)"; when one part is empty, the other stands alone without
    // brackets.
    if (text.isEmpty() || key.isEmpty())
        return text.isEmpty() ? key : text;
    return text + QStringLiteral(" (") + key + QLatin1Char(')');
}
