/*
 * Works out the Caps Lock state from the keys typed in the watched window and, on Windows, from
 * the system. Letters are judged by capsLockFrom; focus coming in asks the system, since the key
 * may have been pressed in another window.
 */
#include "scan/caps_lock_watch.h"

#include "core/assign_changed.h"

#include <QKeyEvent>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

int CapsLockWatch::capsLockFrom(const QKeyEvent &key)
{
    if (key.key() < Qt::Key_A || key.key() > Qt::Key_Z || key.text().size() != 1)
        return -1;
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return -1;
    const QChar letter = key.text().at(0);
    if (!letter.isLetter())
        return -1;
    const bool shift = key.modifiers() & Qt::ShiftModifier;
    // Shift reverses Caps Lock: "A" without Shift gives 1, "A" with Shift 0, "a" with Shift 1.
    return letter.isUpper() != shift ? 1 : 0;
}

bool CapsLockWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watches(watched)) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_CapsLock)
                toggled();
            else if (const int state = capsLockFrom(*key); state >= 0)
                setCapsLockOn(state == 1);
        } else if (event->type() == QEvent::FocusIn) {
            askTheSystem();
        }
    }
    // False lets the event go on to its receiver; this filter just listens.
    return false;
}

void CapsLockWatch::toggled()
{
#ifdef Q_OS_WIN
    askTheSystem();
#else
    // Right as long as the letters so far told the state; the next letter corrects it.
    setCapsLockOn(!_capsLockOn);
#endif
}

void CapsLockWatch::askTheSystem()
{
#ifdef Q_OS_WIN
    // The lowest bit is the toggle state; the highest would tell whether the key is down.
    setCapsLockOn(GetKeyState(VK_CAPITAL) & 1);
#endif
}

void CapsLockWatch::setCapsLockOn(bool on)
{
    if (assignChanged(_capsLockOn, on))
        emit capsLockOnChanged();
}
