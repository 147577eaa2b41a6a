#pragma once

#include "settings/settings_audit_log.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class SettingsAccess;
class SettingsStore;

// The audit trail of the plant's settings: which keys it follows, how a value shows in it, and
// the check at start for changes made with the application closed. The rows go to a
// SettingsAuditLog (the station's record).
namespace SettingsAuditTrail {

// The one who saves on the administrator's page when nobody is signed in.
inline const QString byAdministrator = QStringLiteral("administrator");
// The one named for a difference found at start between settings.ini and the record.
inline const QString changedOutside = QStringLiteral("changed outside the application");
// How a secret's old and new value show.
inline const QString secretChanged = QStringLiteral("changed");

// Who is at the page; "administrator" unless the station names someone signed in.
using ChangedBy = std::function<QString()>;

// The plant's keys: the administrator's page's, its PIN, the stack light's wiring, the record's
// and the serial scanner's. Not the station's own state (the hold, the scan log, the counts).
const QStringList &auditedKeys();
// A value whose text is never shown: the PIN's hash, the plant store's password.
bool isSecret(const QString &key);

using Values = QHash<QString, std::optional<QString>>;
// The audited keys as they are stored; on the store's worker.
Values read(SettingsAccess &access);
// One change per key whose stored text differs, in the order of auditedKeys().
QList<SettingChange> changes(const Values &before, const Values &after);
// The changes from what the record last saw to what is stored.
QList<SettingChange> changesSince(const QHash<QString, SeenSetting> &seen, const Values &now);

// At start: every difference between the settings and the record's last view of them goes into
// the record as changed outside the application. Never throws; a failure goes to the console.
QCoro::Task<> recordOutsideChanges(SettingsStore &store, SettingsAuditLog &log);

} // namespace SettingsAuditTrail
