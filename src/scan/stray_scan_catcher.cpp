#include "scan/stray_scan_catcher.h"

#include "core/logging.h"
#include "scan/scanner_input_field.h"

#include <QCoreApplication>
#include <QKeyEvent>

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
    if (field == _field)
        return;
    _field = field;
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
    if (_routing && !text.isEmpty() && now - _lastKeyAt < ScannerInputField::scanQuietPeriodMs) {
        _lastKeyAt = now;
        if (_field)
            _field->typeText(text);
        return true;
    }
    _routing = false;

    // A held key is let go when the next one comes too late for a scanner.
    if (!_held.empty() && now - _lastKeyAt >= ScannerInputField::fastScannerKeyIntervalMs)
        releaseHeld();
    if (!_active || !_field || text.isEmpty() || key->isAutoRepeat() || (isSuffix(text) && _held.empty())) {
        releaseHeld();
        return false;
    }
    _held.emplace_back(key->clone());
    _lastKeyAt = now;
    if (heldPresses() < ScannerInputField::minimumFastScannerKeys) {
        _releaseTimer.start();
        return true;
    }

    // No hand types that fast: a scanner's label, which belongs to the scanner screen.
    qCDebug(lcScan).noquote() << QStringLiteral("Scan auf einem anderen Bildschirm erkannt, zurück zum Scanner");
    _releaseTimer.stop();
    _routing = true;
    std::vector<std::unique_ptr<QKeyEvent>> held = std::move(_held);
    _held.clear();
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
