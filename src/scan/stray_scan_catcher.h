#pragma once

#include "scan/station_clock.h"
#include "scan/window_key_filter.h"

#include <QPointer>

#include <memory>
#include <vector>

class QKeyEvent;
class ScannerInputField;

// A unit scanned while another screen is on top (the log viewer, the camera), or while a
// menu is open on the scanner screen, must not vanish. Keys that arrive there at a
// scanner's pace are taken from that screen or menu, put into the scanner's field, the
// menu is closed and the scanner screen is asked back. Keys that come at a hand's pace
// reach the screen or menu on top a moment later, unchanged and in order. A dialog that
// is typed into (a file name, a folder) keeps its keys whatever their pace: they are the
// operator's, and a dialog's answer is never taken for a scan.
class StrayScanCatcher : public WindowKeyFilter
{
    Q_OBJECT
    QML_ELEMENT
    // True while another screen is on top of the scanner screen.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // True while the scanner screen itself is on top: a menu open there gives a scan back to it.
    Q_PROPERTY(bool homeOnTop MEMBER _homeOnTop NOTIFY homeOnTopChanged)
    Q_PROPERTY(ScannerInputField *field READ field WRITE setField NOTIFY fieldChanged)

public:
    explicit StrayScanCatcher(QObject *parent = nullptr);
    bool active() const { return _active; }
    void setActive(bool active);
    ScannerInputField *field() const { return _field; }
    void setField(ScannerInputField *field);

    void setClock(StationClock &clock);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void activeChanged();
    void homeOnTopChanged();
    void fieldChanged();
    // A scan was caught: the scanner screen should come back on top.
    void scanCaught();

private:
    bool keyPressed(QKeyEvent *key);
    // Whether keys at a scanner's pace now belong to the field: another screen or a menu has
    // them, and no dialog that is typed into.
    bool catching() const;
    // The open popup that has the keys, or none; closes the menus of a caught scan.
    QObject *popupWithTheKeys() const;
    void closeMenus();
    bool keyReleased(QKeyEvent *key);
    // Lets the held keys go on to the screen on top, in the order they came.
    void releaseHeld();
    int heldPresses() const;

    bool _active = false;
    bool _homeOnTop = false;
    QPointer<ScannerInputField> _field;
    StationClock *_clock;
    ClockTimer _releaseTimer;
    std::vector<std::unique_ptr<QKeyEvent>> _held;
    qint64 _lastKeyAt = 0;
    // The keys of a caught scan go to the field until its quiet period.
    bool _routing = false;
    bool _replaying = false;
};
