#pragma once

#include <Qt>

// The keys a station keeps away from labels and shortcuts: the keyboard's lock keys,
// and beside them Pause, Print Screen and Insert, which some scanners and keyboards
// send as well. One list, so that the application's keyboard guard and the scanner
// input field always agree on what a lock key is.
namespace LockKeys {

struct Entry
{
    Qt::Key key;
    // Num Lock, Caps Lock, Scroll Lock: the keyboard guard claims every event of these.
    bool togglesLock;
};

inline constexpr Entry list[] = {
    {Qt::Key_NumLock, true},
    {Qt::Key_CapsLock, true},
    {Qt::Key_ScrollLock, true},
    {Qt::Key_Pause, false},
    {Qt::Key_Print, false},
    {Qt::Key_Insert, false},
};

// Num Lock, Caps Lock or Scroll Lock.
constexpr bool isLockKey(int key)
{
    for (const Entry &entry : list) {
        if (entry.togglesLock && entry.key == key)
            return true;
    }
    return false;
}

// Any key of the list: the scanner input field swallows its key-down.
constexpr bool isSwallowedKey(int key)
{
    for (const Entry &entry : list) {
        if (entry.key == key)
            return true;
    }
    return false;
}

} // namespace LockKeys
