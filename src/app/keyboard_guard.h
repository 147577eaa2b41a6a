#pragma once

#include <QObject>

class QEvent;

// Application-wide keyboard guard: claims every event (press, repeat, release)
// of Num Lock, Caps Lock and Scroll Lock and nothing else. Claiming marks the
// event handled; delivery to the focused control goes on regardless.
class KeyboardGuard : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The lock keys of LockKeys, which the scanner input field swallows as well.
    static bool claims(int key);
    bool eventFilter(QObject *watched, QEvent *event) override;
};
