/*
 * Marks key presses and releases accepted when LockKeys recognises their key.
 */
#include "app/keyboard_guard.h"

#include "scan/lock_keys.h"

#include <QKeyEvent>

bool KeyboardGuard::claims(int key)
{
    return LockKeys::isLockKey(key);
}

bool KeyboardGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        if (claims(static_cast<QKeyEvent *>(event)->key()))
            event->accept();
    }
    // QObject's version returns false, which is what keeps delivery going.
    return QObject::eventFilter(watched, event);
}
