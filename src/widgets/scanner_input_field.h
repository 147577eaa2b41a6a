#pragma once

#include "widgets/text_controller.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// State of the scanner input field: the text-change handling behind the box,
// including the decoding of keyboard-wedge scanners that type every character
// as its three-digit decimal code. The text itself lives in `controller`, which
// the screen owns; the QML view only draws this state and forwards the user's
// edits, key presses and the clear button.
class ScannerInputField : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ScannerInputFieldState)
    Q_PROPERTY(TextController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool collectingAscii READ collectingAscii NOTIFY collectingAsciiChanged)

public:
    // Quiet period after the last change of a code burst before it is decoded.
    static constexpr int scanQuietPeriodMs = 500;
    // Delay after a decoded label until the field is reset and asks for the focus again.
    static constexpr int refocusDelayMs = 600;

    explicit ScannerInputField(QObject *parent = nullptr);

    TextController *controller() const { return _controller; }
    void setController(TextController *controller);
    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);
    bool collectingAscii() const { return _isCollectingAscii; }

    // A change of the box's text made by the user (typing, pasting, deleting, a
    // wedge scanner), with the caret where the box has it; -1 means at the end.
    // Control characters are filtered out before the text reaches `controller`.
    Q_INVOKABLE void userEdit(const QString &newText, int cursorPosition = -1);
    // The clear button: cancels a code burst and empties the text; no callback.
    Q_INVOKABLE void clearPressed();
    // Asks the view to give the box the keyboard focus.
    Q_INVOKABLE void requestFocus() { emit focusRequested(); }
    // Whether the box swallows this key-down: lock, Pause, Print Screen and Insert
    // keys that some scanners and keyboards send must reach neither the text nor
    // any shortcut of the screen. Repeats pass.
    Q_INVOKABLE static bool consumesKey(int key, bool isAutoRepeat);

    // Removes the control characters the box does not take (tab, line feed and
    // carriage return stay).
    static QString filterControlCharacters(const QString &text);
    // True when the text is made only of digits 0-9 and has at least 30 of them.
    static bool _looksLikeAsciiCodes(const QString &text);
    // Decodes three-digit decimal character codes into printable ASCII text.
    static QString _convertAsciiCodesToText(const QString &codes);

signals:
    void controllerChanged();
    void enabledChanged();
    void collectingAsciiChanged();
    // A complete label has arrived; the field's `onScanComplete`.
    void scanComplete(const QString &text);
    void focusRequested();

private:
    void _handleTextChange(const QString &text);
    void _processCompleteAsciiScan();
    void setCollectingAscii(bool collecting);

    QPointer<TextController> _controller;
    bool _enabled = true;
    QTimer _scanTimer;
    QString _asciiBuffer;
    bool _isCollectingAscii = false;
};
