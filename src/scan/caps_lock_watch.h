#pragma once

#include "scan/window_key_filter.h"

class QKeyEvent;

// Whether Caps Lock is on, as far as the keys tell: a scanner that types plain text
// sends its letters with Shift where they are capitals, so with Caps Lock on every
// letter arrives in the wrong case and a good unit fails. The window's key events
// show it: a capital without Shift, or a small letter with it. Where the system can
// be asked (Windows), it is asked too.
class CapsLockWatch : public WindowKeyFilter
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool capsLockOn READ capsLockOn NOTIFY capsLockOnChanged)

public:
    using WindowKeyFilter::WindowKeyFilter;

    bool capsLockOn() const { return _capsLockOn; }

    // What a key press says of Caps Lock: on, off, or nothing (-1).
    static int capsLockFrom(const QKeyEvent &key);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void capsLockOnChanged();

private:
    void watching() override { askTheSystem(); }
    void setCapsLockOn(bool on);
    void toggled();
    void askTheSystem();

    bool _capsLockOn = false;
};
