/*
 * Holds an editable copy of the operator settings and turns it into keys to write and keys to
 * remove. Edits change only this copy; showRunning() replaces it with what the session uses,
 * dropping edits not yet taken over. A save has to call check() first, then apply values() and
 * removedKeys() together, as both read the same copy. A PIN enters the copy only as a hash,
 * computed on a worker thread.
 */
#include "admin/operators_section.h"

#include "core/detach.h"
#include "l10n/app_localizations.h"
#include "operators/operator_logging.h"
#include "operators/operator_session.h"
#include "settings/admin_pin.h"

#include <QCoroFuture>
#include <QtConcurrent>

namespace {

// Empty text counts as 0, meaning no idle limit, while nullopt marks unusable text. " 15 " gives
// 15, "10080" is still accepted, and "10081", "-1" and "abc" are refused.
std::optional<int> minutesFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    bool isNumber = false;
    const int minutes = trimmed.toInt(&isNumber);
    // Up to a week: more is a typing slip, not an idle time.
    if (!isNumber || minutes < 0 || minutes > 7 * 24 * 60)
        return std::nullopt;
    return minutes;
}

} // namespace

void OperatorsSection::setBadgePrefix(const QString &prefix)
{
    if (prefix == _settings.badgePrefix)
        return;
    _settings.badgePrefix = prefix;
    emit changed();
}

void OperatorsSection::setRequired(bool required)
{
    if (required == _settings.required)
        return;
    _settings.required = required;
    emit changed();
}

void OperatorsSection::setIdleMinutes(const QString &minutes)
{
    if (minutes == _idleMinutes)
        return;
    // Kept as typed, so that unusable text stays in the field; it is judged only in check().
    _idleMinutes = minutes;
    _idleMinutesProblem.clear();
    emit changed();
}

void OperatorsSection::setPin(const QString &operatorId, const QString &pin)
{
    detach(_setPin(operatorId, pin), lcOperators);
}

QCoro::Task<> OperatorsSection::_setPin(QString operatorId, QString pin)
{
    // The section can be destroyed while the coroutine is suspended. The arguments are taken by
    // value because the caller's references may be gone by then.
    QPointer<OperatorsSection> self(this);
    operatorId = operatorId.trimmed();
    if (_hashing || !_texts)
        co_return;
    if (operatorId.isEmpty()) {
        _pinNotice = _texts->enterOperatorId();
        emit changed();
        co_return;
    }
    if (!AdminPin::isAcceptable(pin)) {
        _pinNotice = _texts->pinTooShort(AdminPin::minimumLength);
        emit changed();
        co_return;
    }
    // Until the hash is there, further PIN requests are dropped and check() fails, so a save
    // cannot miss the pending PIN.
    _hashing = true;
    emit changed();
    QFuture<QString> hashing = QtConcurrent::run([pin] { return AdminPin::hash(pin); });
    const QString hash = co_await hashing;
    // No member may be touched before this test.
    if (!self)
        co_return;
    _hashing = false;
    _settings.pins.insert(operatorId, hash);
    _pinNotice = _texts->operatorPinSet(operatorId);
    emit changed();
}

void OperatorsSection::removePin(const QString &operatorId)
{
    if (!_settings.pins.remove(operatorId.trimmed()) || !_texts)
        return;
    _pinNotice = _texts->operatorPinRemoved(operatorId.trimmed());
    emit changed();
}

void OperatorsSection::showRunning()
{
    if (!_session)
        return;
    _settings = _session->settings();
    // 0 is shown as an empty field, which minutesFromText() reads back as 0.
    _idleMinutes = _settings.idleMinutes > 0 ? QString::number(_settings.idleMinutes) : QString();
    _idleMinutesProblem.clear();
    _pinNotice.clear();
    emit changed();
}

bool OperatorsSection::check(const AppLocalizations &texts)
{
    const bool usable = minutesFromText(_idleMinutes).has_value();
    _idleMinutesProblem = usable ? QString() : texts.invalidIdleMinutes();
    emit changed();
    return usable && !_hashing;
}

// Unusable minutes count as 0 here and in removedKeys(), so without a passed check() a typing slip
// would remove the stored idle time.
QList<std::pair<QString, QString>> OperatorsSection::values() const
{
    QList<std::pair<QString, QString>> values;
    if (!_settings.badgePrefix.trimmed().isEmpty())
        values.append({OperatorSettings::badgePrefixKey, _settings.badgePrefix.trimmed()});
    if (!_settings.pins.isEmpty())
        values.append({OperatorSettings::pinsKey, OperatorSettings::formatPins(_settings.pins)});
    if (const int minutes = minutesFromText(_idleMinutes).value_or(0); minutes > 0)
        values.append({OperatorSettings::idleMinutesKey, QString::number(minutes)});
    if (_settings.required)
        values.append({OperatorSettings::requiredKey, QStringLiteral("true")});
    return values;
}

// The conditions mirror those in values(): each of the four keys is in exactly one of the two
// lists. Change them in pairs.
QStringList OperatorsSection::removedKeys() const
{
    // Off is no key at all: the file of a plant without operators stays as it was.
    QStringList removed;
    if (_settings.badgePrefix.trimmed().isEmpty())
        removed.append(OperatorSettings::badgePrefixKey);
    if (_settings.pins.isEmpty())
        removed.append(OperatorSettings::pinsKey);
    if (minutesFromText(_idleMinutes).value_or(0) <= 0)
        removed.append(OperatorSettings::idleMinutesKey);
    if (!_settings.required)
        removed.append(OperatorSettings::requiredKey);
    return removed;
}
