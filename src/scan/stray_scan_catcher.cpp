#include "scan/stray_scan_catcher.h"

#include "core/assign_changed.h"
#include "scan/scan_logging.h"
#include "scan/scanner_input_field.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>

namespace {

// What a key types into a text box, or nothing for keys that edit or command.
QString typedText(const QKeyEvent &key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\n");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    default:
        break;
    }
    const QString text = key.text();
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() != 0x7F; }))
        return {};
    return text;
}

// Shift and the like come on their own before the key they change.
bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_AltGr ||
           key == Qt::Key_Meta;
}

bool isSuffix(const QString &text)
{
    return text == QLatin1String("\n") || text == QLatin1String("\t");
}

// A popup's own item, of the toolkit's private class: its QObject parent is the popup.
bool isPopupItem(const QQuickItem *item)
{
    return qstrcmp(item->metaObject()->className(), "QQuickPopupItem") == 0;
}

bool isTextInput(const QQuickItem *item)
{
    return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

} // namespace

StrayScanCatcher::StrayScanCatcher(QObject *parent) : WindowKeyFilter(parent), _clock(&StationClock::standard())
{
    // A key waits no longer than a scanner's next key would take to come.
    _releaseTimer.setInterval(ScannerInputField::fastScannerKeyIntervalMs);
    connect(&_releaseTimer, &ClockTimer::timeout, this, &StrayScanCatcher::releaseHeld);
}

void StrayScanCatcher::setActive(bool active)
{
    if (active == _active)
        return;
    _active = active;
    if (!_active)
        releaseHeld();
    emit activeChanged();
}

void StrayScanCatcher::setField(ScannerInputField *field)
{
    if (assignChanged(_field, field))
        emit fieldChanged();
}

void StrayScanCatcher::setClock(StationClock &clock)
{
    _clock = &clock;
    _releaseTimer.setClock(clock);
}

bool StrayScanCatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (!watches(watched) || _replaying)
        return false;
    if (event->type() == QEvent::KeyPress)
        return keyPressed(static_cast<QKeyEvent *>(event));
    if (event->type() == QEvent::KeyRelease)
        return keyReleased(static_cast<QKeyEvent *>(event));
    return false;
}

bool StrayScanCatcher::keyPressed(QKeyEvent *key)
{
    if (isModifierKey(key->key())) {
        // Neither ends a scan nor lets the held keys go: it belongs to the next key.
        if (_held.empty())
            return false;
        _held.emplace_back(key->clone());
        return true;
    }
    const qint64 now = _clock->now();
    const QString text = typedText(*key);
    // A scan that waits for its suffix goes on however long its scanner pauses.
    const bool scanGoesOn =
        now - _lastKeyAt < ScannerInputField::scanQuietPeriodMs || (_field && _field->awaitingSuffix());
    if (_routing && !text.isEmpty() && scanGoesOn) {
        _lastKeyAt = now;
        if (_field)
            _field->typeText(text);
        return true;
    }
    _routing = false;

    // A held key is let go when the next one comes too late for a scanner.
    if (!_held.empty() && now - _lastKeyAt >= ScannerInputField::fastScannerKeyIntervalMs)
        releaseHeld();
    if (!catching() || !_field || text.isEmpty() || key->isAutoRepeat() || (isSuffix(text) && _held.empty())) {
        releaseHeld();
        return false;
    }
    _held.emplace_back(key->clone());
    _lastKeyAt = now;
    // A menu takes no characters (it is worked with the arrows, Enter and Escape): one that
    // comes while a menu is open is a scan's, however short the scan.
    const QObject *popup = popupWithTheKeys();
    const bool menuHasTheKeys = popup && !popup->inherits("QQuickDialog");
    if (heldPresses() < ScannerInputField::minimumFastScannerKeys &&
        !(menuHasTheKeys && text != QLatin1String(" "))) {
        _releaseTimer.start();
        return true;
    }

    // No hand types that fast: a scanner's label, which belongs to the scanner screen.
    qCDebug(lcScan).noquote() << QStringLiteral("Scan auf einem anderen Bildschirm erkannt, zurück zum Scanner");
    _releaseTimer.stop();
    _routing = true;
    std::vector<std::unique_ptr<QKeyEvent>> held = std::move(_held);
    _held.clear();
    closeMenus();
    emit scanCaught();
    for (const auto &press : held) {
        if (press->type() == QEvent::KeyPress && _field)
            _field->typeText(typedText(*press));
    }
    return true;
}

bool StrayScanCatcher::keyReleased(QKeyEvent *key)
{
    if (!_held.empty()) {
        // Goes with its press, after it.
        _held.emplace_back(key->clone());
        return true;
    }
    // The press went into the field; its release belongs nowhere else.
    return _routing && !typedText(*key).isEmpty();
}

QObject *StrayScanCatcher::popupWithTheKeys() const
{
    const QQuickWindow *target = window();
    if (!target)
        return nullptr;
    for (QQuickItem *item = target->activeFocusItem(); item; item = item->parentItem()) {
        if (isPopupItem(item))
            return item->parent();
    }
    return nullptr;
}

bool StrayScanCatcher::catching() const
{
    const QObject *popup = popupWithTheKeys();
    if (!popup)
        return _active;
    if (!popup->inherits("QQuickDialog"))
        return _active || _homeOnTop;
    // The platform's file and folder dialogs, and a dialog with a field that has the keys.
    const QString kind = QString::fromLatin1(popup->metaObject()->className());
    const QQuickItem *focused = window()->activeFocusItem();
    return !(kind.contains(QLatin1String("FileDialog")) || kind.contains(QLatin1String("FolderDialog")) ||
             (focused && isTextInput(focused)));
}

void StrayScanCatcher::closeMenus()
{
    // A submenu's parent menu has the keys next: each is closed in turn.
    for (int open = 0; open < 8; ++open) {
        QObject *popup = popupWithTheKeys();
        if (!popup || popup->inherits("QQuickDialog"))
            return;
        QMetaObject::invokeMethod(popup, "close");
        if (popupWithTheKeys() == popup)
            return;
    }
}

int StrayScanCatcher::heldPresses() const
{
    return int(std::count_if(_held.begin(), _held.end(),
                             [](const auto &event) { return event->type() == QEvent::KeyPress; }));
}

void StrayScanCatcher::releaseHeld()
{
    _releaseTimer.stop();
    if (_held.empty())
        return;
    std::vector<std::unique_ptr<QKeyEvent>> held = std::move(_held);
    _held.clear();
    QQuickWindow *target = window();
    if (!target)
        return;
    const QPointer<StrayScanCatcher> self(this);
    _replaying = true;
    for (const auto &event : held) {
        QCoreApplication::sendEvent(target, event.get());
        if (!self)
            return;
    }
    _replaying = false;
}
