#include "app/keyboard_guard.h"

#include <QKeyEvent>

bool KeyboardGuard::claims(int key)
{
    return key == Qt::Key_NumLock || key == Qt::Key_CapsLock || key == Qt::Key_ScrollLock;
}

bool KeyboardGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        if (claims(static_cast<QKeyEvent *>(event)->key()))
            event->accept();
    }
    return QObject::eventFilter(watched, event);
}
