/*
 * Compares snapshots of a fixed set of setting keys and turns the differences into SettingChange
 * entries. read() takes a snapshot, changes() compares two of them by text, and changesSince()
 * compares one with the digests the record last saw. Both mask secrets through isSecret() and
 * attach a digest of the new text, so a later comparison can do without the secret itself.
 * recordOutsideChanges() chains the steps: read, fetch the last seen view, compare, then log.
 */
#include "admin/settings_audit_trail.h"

#include "core/app_error.h"
#include "admin/admin_logging.h"
#include "gate/fail_latch.h"
#include "platform/sha256.h"
#include "record/plant_store.h"
#include "record/record_settings.h"
#include "scan/scanner_setup.h"
#include "scan/serial_scanner_settings.h"
#include "settings/admin_pin.h"
#include "settings/settings_store.h"
#include "shift/shift_counts.h"
#include "signal/signal_settings.h"
#include "sound/sound_cues.h"

namespace SettingsAuditTrail {

const QStringList &auditedKeys()
{
    // Built on the first call and kept, so the returned reference stays valid. A key added here
    // that is already set counts as a change at the next start, because the record has not seen
    // it.
    static const QStringList keys{
        FailLatch::enabledKey, FailLatch::repeatIsFailureKey, FailLatch::acknowledgementCodeKey,
        FailLatch::reasonsKey, SoundCues::enabledKey, SoundCues::volumeKey, ShiftCounts::shiftStartsKey,
        ScannerSetup::suffixKey, ScannerSetup::labelFieldCountKey, SignalSettings::outputKey,
        SignalSettings::greenCoilKey, SignalSettings::amberCoilKey, SignalSettings::redCoilKey,
        SignalSettings::buzzerCoilKey, SignalSettings::lineRunCoilKey, SignalSettings::rejectCoilKey,
        SignalSettings::heartbeatRegisterKey, SignalSettings::buzzerMsKey, SignalSettings::rejectMsKey,
        SignalSettings::heartbeatMsKey, SerialScannerSettings::portKey, SerialScannerSettings::serialKey,
        SerialScannerSettings::lineEndingKey, SerialScannerSettings::replyPassKey,
        SerialScannerSettings::replyFailKey, PlantStore::plantStoreKey, RecordSettings::retentionDaysKey,
        RecordSettings::stationNameKey, AdminPin::hashKey};
    return keys;
}

bool isSecret(const QString &key)
{
    // The plant store's connection options may hold its password.
    return key == AdminPin::hashKey || key == PlantStore::plantStoreKey;
}

Values read(SettingsAccess &access)
{
    Values values;
    for (const QString &key : auditedKeys())
        values.insert(key, access.read(key));
    return values;
}

namespace {

QByteArray digestOf(const std::optional<QString> &value)
{
    // An unset value gives an empty array instead of a hash, so removing a key still differs from
    // the digest of its former text.
    return value ? Sha256::hash(value->toUtf8()) : QByteArray();
}

std::optional<QString> shown(const QString &key, const std::optional<QString> &value)
{
    // An unset secret falls through as nullopt, so its removal is not shown as "changed".
    if (value && isSecret(key))
        return secretChanged;
    return value;
}

} // namespace

QList<SettingChange> changes(const Values &before, const Values &after)
{
    QList<SettingChange> found;
    for (const QString &key : auditedKeys()) {
        const std::optional<QString> old = before.value(key);
        const std::optional<QString> now = after.value(key);
        if (old == now)
            continue;
        // A secret's old value is not shown either: that it changed is all there is to say.
        found.append({key, isSecret(key) ? std::nullopt : old, shown(key, now), digestOf(now)});
    }
    return found;
}

// Digests are compared, since a secret's text is masked before it goes to the record. With an
// empty seen, each audited key that is set is reported, without an old value.
QList<SettingChange> changesSince(const QHash<QString, SeenSetting> &seen, const Values &now)
{
    QList<SettingChange> found;
    for (const QString &key : auditedKeys()) {
        const std::optional<QString> value = now.value(key);
        const QByteArray digest = digestOf(value);
        const auto last = seen.constFind(key);
        // A key the record never saw and that is not set either has not changed.
        if (last == seen.cend() ? !value.has_value() : last->digest == digest)
            continue;
        found.append({key, last == seen.cend() || isSecret(key) ? std::nullopt : last->value, shown(key, value),
                      digest});
    }
    return found;
}

// store and log are held by reference across the awaits, so both must outlive the returned task.
QCoro::Task<> recordOutsideChanges(SettingsStore &store, SettingsAuditLog &log)
{
    try {
        QFuture<Values> reading = store.run([](SettingsAccess &access) { return read(access); });
        const Values now = co_await reading;
        const QHash<QString, SeenSetting> seen = co_await log.lastSeen();
        const QList<SettingChange> found = changesSince(seen, now);
        if (found.isEmpty())
            co_return;
        co_await log.recordChanges(found, changedOutside);
        // Reached only after recordChanges() has finished without throwing; a failed write goes to
        // the handler below instead.
        qCWarning(lcAdmin).noquote()
            << QStringLiteral("%1 Einstellungen außerhalb der Anwendung geändert").arg(found.size());
    } catch (...) {
        qCWarning(lcAdmin).noquote() << QStringLiteral("Prüfpfad der Einstellungen nicht geprüft: ") +
                                           errorText(std::current_exception());
    }
}

} // namespace SettingsAuditTrail
