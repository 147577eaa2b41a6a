#pragma once

#include "scan/scanner_setup.h"
#include "scan/station_clock.h"
#include "scan/text_controller.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

// State of the scanner input field: the text-change handling behind the box. It
// tells when a keyboard-wedge scanner types every character as its three-digit
// decimal code, and has the burst decoded (WedgeDecoding) once it is over. The
// text itself lives in `controller`, which the screen owns; the QML view only
// draws this state and forwards the user's edits, key presses and the clear button.
//
// A station scans without pause, so the field tells one scan from the next: a
// text is complete at the scanner's suffix (Enter or Tab) typed after it. Once the
// station knows that its scanner sends a suffix (ScannerSetup), a text that came at a
// scanner's pace ends there and nowhere else: a pause or a stall never cuts it, and one
// whose suffix never comes is refused as incomplete. Only while no suffix is known does
// the quiet period end such a text. A timer that fires late has seen the station stall
// and waits once more for the keys still on their way. The first key after a complete
// text starts a new one, and no key is ever refused, not even while the screen
// processes the previous scan.
class ScannerInputField : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ScannerInputFieldState)
    QML_UNCREATABLE("Owned by the scanner screen")
    Q_PROPERTY(TextController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool collectingAscii READ collectingAscii NOTIFY collectingAsciiChanged)

public:
    // Quiet period after the last change of a code burst before it is decoded; the
    // same quiet period ends a label that a scanner types without a suffix.
    static constexpr int scanQuietPeriodMs = 500;
    // Delay after a decoded label until the field asks for the focus again.
    static constexpr int refocusDelayMs = 600;
    // A label of this many keys or more that came on average closer than the slow
    // interval comes from a scanner, slow ones included; a hand is slower.
    static constexpr int minimumScannerKeys = 8;
    static constexpr int slowScannerKeyIntervalMs = 90;
    // Even a short text is a scanner's when this many keys came closer than the fast
    // interval: no hand keeps that pace over four keys.
    static constexpr int minimumFastScannerKeys = 4;
    static constexpr int fastScannerKeyIntervalMs = 40;
    // Far above any label, and above a code burst of a 1,000-character label.
    static constexpr int maximumTextLength = 4096;
    // A timer this late has seen the station stall rather than the scanner stop.
    static constexpr int stallToleranceMs = 100;
    // While a text is open the field looks this often whether the application runs: a key
    // that comes after the application stood still came late, not slowly.
    static constexpr int loopWatchMs = 25;

    explicit ScannerInputField(QObject *parent = nullptr);

    TextController *controller() const { return _controller; }
    void setController(TextController *controller);
    // False while the screen processes: the clear button is hidden, yet keys are
    // still taken, so that none of the next scan is lost.
    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);
    bool collectingAscii() const { return _isCollectingAscii; }

    // A change of the box's text made by the user (typing, pasting, deleting, a
    // wedge scanner), with the caret where the box has it; -1 means at the end.
    // Control characters are filtered out before the text reaches `controller`.
    Q_INVOKABLE void userEdit(const QString &newText, int cursorPosition = -1);
    // Replaces the selection with text as one user edit, cut to what the field
    // holds, so that a huge clipboard never reaches the box.
    Q_INVOKABLE void paste(const QString &text, int selectionStart, int selectionEnd);
    // Pastes the clipboard's text over the selection.
    Q_INVOKABLE void pasteClipboard(int selectionStart, int selectionEnd);
    // The clear button: cancels a code burst and empties the text; no callback.
    Q_INVOKABLE void clearPressed();
    // Asks the view to give the box the keyboard focus.
    Q_INVOKABLE void requestFocus() { emit focusRequested(); }
    // Whether the box swallows this key-down: the keys of LockKeys (the lock keys,
    // Pause, Print Screen and Insert), which some scanners and keyboards send, must
    // reach neither the text nor any shortcut of the screen. Repeats pass.
    Q_INVOKABLE static bool consumesKey(int key, bool isAutoRepeat);

    // Keys that reached the window while another screen was on top, as if typed here
    // at the end of the text ("\n" for Enter, "\t" for Tab).
    void typeText(const QString &keys);
    // A program write that begins a new text (a camera result).
    void replaceText(const QString &text);

    // The screen has taken the current text for processing: the next key the
    // user types begins a new text.
    void closeText();
    // Counts texts: the screen's clear removes a text only while it is the same one,
    // so that an identical next scan stays.
    quint64 textGeneration() const { return _textGeneration; }
    // The current text came whole, not key by key: a paste.
    bool pastedInto() const { return _otherEdits && _keyCount == 0; }
    // The current text's keys came at a scanner's pace (a wedge scanner), not a hand's.
    bool typedAtScannerPace() const { return typedByScanner() || typedAtOnce(); }

    // The clock the keys and the quiet periods are measured on; tests drive it by hand.
    void setClock(StationClock &clock);
    // How the station's scanner ends a scan; none known without one.
    void setSetup(ScannerSetup *setup) { _setup = setup; }
    // A text typed at a scanner's pace waits for its suffix: its keys belong here, however
    // long the scanner pauses.
    bool awaitingSuffix() const { return _incompleteTimer.isActive(); }
    // Delivers the input that waits in the queue. Called before a quiet period may end a
    // text: after a stall of the application, the keys that were typed in time come
    // before the timer's verdict on them.
    void setInputDrain(std::function<void()> drain) { _drainInput = std::move(drain); }

    // Removes the control characters the box does not take (tab, line feed and
    // carriage return stay).
    static QString filterControlCharacters(const QString &text);

signals:
    void controllerChanged();
    void enabledChanged();
    void collectingAsciiChanged();
    // A complete label has arrived; the field's `onScanComplete`.
    void scanComplete(const QString &text);
    // A text typed at a scanner's pace whose suffix did not come: it is no whole label.
    void scanIncomplete(const QString &text);
    // The user's first key of a new text: what the screen shows of the last scan is old now.
    void textStarted();
    // A text typed by hand rests without being a scan (a partial label and Enter): the screen
    // shows again what it showed before it.
    void textSettled();
    void focusRequested();

private:
    // Tests and benchmarks reach the private steps.
    friend struct TestAccess;
    // How the user's change reached the text.
    enum class Arrival { Typed, TypedSuffix, Pasted };
    void _handleTextChange(const QString &text, Arrival arrival);
    void _processCompleteAsciiScan();
    void _completeScannerLabel();
    void _refuseIncompleteScan();
    void settle();
    // Runs `step` when `timer`'s time is over: not after a stall, which only starts it again,
    // nor when keys that waited in the queue say otherwise.
    void whenQuiet(ClockTimer &timer, void (ScannerInputField::*step)());
    // A timer's quiet period is over, unless keys that waited in the queue say otherwise.
    bool quietPeriodHolds();
    // Starts what ends a scanner's open text: its quiet period, or, once the station knows
    // its scanner's suffix, the limit for that suffix to come.
    void awaitEnd(ClockTimer &quietPeriod);
    bool suffixKnown() const { return _setup && _setup->suffixKnown(); }
    // Whether the key just typed ends the scan it closes.
    bool endsScan(QChar key) const;
    // A read of a character or two, every key at a scanner's pace: a short read with its suffix.
    bool typedAtOnce() const;
    void learnSuffix(const QString &text);
    void setCollectingAscii(bool collecting);
    void completeLabel(const QString &text);
    // A scanner's text with too few fields is a scan too: it gets its (red) verdict.
    void completeShortScan(const QString &text);
    // Ends the current text, as its quiet period would, because the next scan begins.
    void finishCurrentText();
    void startNewText();
    void recordEdit(qint64 now, bool singleKey);
    // The application ran at `now`: a longer gap since it last did was a stall.
    void seeLoopRun(qint64 now);
    // Puts a user's text (already filtered and cut) into the controller and handles it.
    void takeUserText(const QString &text, int caret, qint64 now, bool singleKey, Arrival arrival, bool cut);
    // Cuts the text at the field's maximum; true when it had to.
    static bool cutToMaximum(QString &text);
    bool keysCameFasterThan(int minimumKeys, int intervalMs) const;
    // A scanner typed the text, perhaps a slow one: a complete label ends at its quiet period.
    bool typedByScanner() const;
    // Certainly a scanner: any text it typed ends at its quiet period or its suffix.
    bool typedByFastScanner() const;
    bool endsAtQuietPeriod(const QString &text) const;

    QPointer<TextController> _controller;
    QPointer<ScannerSetup> _setup;
    bool _enabled = true;
    StationClock *_clock;
    std::function<void()> _drainInput;
    ClockTimer _scanTimer;
    QString _asciiBuffer;
    bool _isCollectingAscii = false;

    // The quiet period of a text typed by a scanner without a suffix.
    ClockTimer _labelTimer;
    // The limit for a scanner's suffix to come, once the station knows it sends one.
    ClockTimer _incompleteTimer;
    // The quiet period after which a text typed by hand rests.
    ClockTimer _settleTimer;
    bool _settled = false;
    // The delayed step after a decoded label, and the text it was set for.
    ClockTimer _refocusTimer;
    quint64 _refocusGeneration = 0;
    // The current text is complete; the next key that is not white space begins another.
    bool _textClosed = false;
    // Counts texts, so that a step scheduled for one never touches the next.
    quint64 _textGeneration = 0;
    // How the current text arrived: single keys, and when the first and last came.
    int _keyCount = 0;
    bool _otherEdits = false;
    qint64 _firstKeyAt = 0;
    qint64 _lastEditAt = 0;
    // The longest time between two of the text's keys, stalls left out.
    qint64 _slowestKeyGap = 0;
    // The application's stalls: since the last key, and in the whole text. The scanner typed
    // on meanwhile; its keys only came late.
    ClockTimer _loopWatch;
    qint64 _loopSeenAt = 0;
    qint64 _stalledSinceLastKey = 0;
    qint64 _stalledInText = 0;
    // Counts the user's edits, so that a quiet period sees the keys that came while it ran out.
    quint64 _editCount = 0;
};
