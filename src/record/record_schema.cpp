#include "record/record_schema.h"

#include "core/app_error.h"
#include "record/record_database.h"

#include <QDir>
#include <QStringList>

#include <vector>

namespace {

// Rows are only ever added: the triggers refuse any change to a recorded row, and its removal
// while it still waits in the outbox (retention removes only what the plant has).
const std::vector<QStringList> &steps()
{
    static const std::vector<QStringList> all = {
        // 1: the record's rows and the outbox.
        {
            QStringLiteral("CREATE TABLE outcomes ("
                           " id TEXT NOT NULL PRIMARY KEY,"
                           " station TEXT NOT NULL,"
                           " app_version TEXT NOT NULL,"
                           " label TEXT NOT NULL,"
                           " serial_number TEXT NOT NULL,"
                           " order_number TEXT NOT NULL,"
                           " passed INTEGER NOT NULL CHECK (passed IN (0, 1)),"
                           " status_text TEXT NOT NULL,"
                           " found_text TEXT NOT NULL,"
                           " time_utc_ms INTEGER NOT NULL,"
                           " utc_offset_seconds INTEGER NOT NULL,"
                           " report_path TEXT NOT NULL,"
                           " report_size INTEGER,"
                           " report_modified_utc_ms INTEGER,"
                           " report_sha256 BLOB)"),
            QStringLiteral("CREATE TABLE acknowledgements ("
                           " id TEXT NOT NULL PRIMARY KEY,"
                           " station TEXT NOT NULL,"
                           " app_version TEXT NOT NULL,"
                           " time_utc_ms INTEGER NOT NULL,"
                           " utc_offset_seconds INTEGER NOT NULL,"
                           " failed_label TEXT NOT NULL,"
                           " failed_at_utc_ms INTEGER,"
                           " reason TEXT NOT NULL,"
                           " acknowledged_by TEXT NOT NULL,"
                           " waiting_scans INTEGER NOT NULL)"),
            // The ids of the rows the plant's store does not have yet; `position` keeps their order.
            QStringLiteral("CREATE TABLE outbox ("
                           " position INTEGER PRIMARY KEY,"
                           " id TEXT NOT NULL UNIQUE)"),
            QStringLiteral("CREATE TRIGGER outcomes_never_change BEFORE UPDATE ON outcomes"
                           " BEGIN SELECT RAISE(ABORT, 'a recorded outcome is never changed'); END"),
            QStringLiteral("CREATE TRIGGER outcomes_kept_until_sent BEFORE DELETE ON outcomes"
                           " WHEN OLD.id IN (SELECT id FROM outbox)"
                           " BEGIN SELECT RAISE(ABORT, 'an outcome not yet sent is never removed'); END"),
            QStringLiteral("CREATE TRIGGER acknowledgements_never_change BEFORE UPDATE ON acknowledgements"
                           " BEGIN SELECT RAISE(ABORT, 'a recorded acknowledgement is never changed'); END"),
            QStringLiteral("CREATE TRIGGER acknowledgements_kept_until_sent BEFORE DELETE ON acknowledgements"
                           " WHEN OLD.id IN (SELECT id FROM outbox)"
                           " BEGIN SELECT RAISE(ABORT, 'an acknowledgement not yet sent is never removed'); END"),
        },
        // 2: the indexes of the history search and of retention. Each ends in the time, so that
        // the matches come out newest first and a search stops at its limit; the label rides
        // in the time index, so that a search for a part of it reads the index, not the rows.
        {
            QStringLiteral("CREATE INDEX outcomes_by_serial ON outcomes (serial_number, time_utc_ms)"),
            QStringLiteral("CREATE INDEX outcomes_by_order ON outcomes (order_number, time_utc_ms)"),
            QStringLiteral("CREATE INDEX outcomes_by_time ON outcomes (time_utc_ms, label)"),
            QStringLiteral("CREATE INDEX acknowledgements_by_time ON acknowledgements (time_utc_ms)"),
        },
        // 3: the outcomes added from the scan log after their verdict, because the record could
        // not keep them then (a full disk, a crash between the log and the record): when each
        // was added, and how long after its verdict. A row is tied to its log entry by its id,
        // which the entry determines; the mark goes with its row.
        {
            QStringLiteral("CREATE TABLE added_late ("
                           " id TEXT NOT NULL PRIMARY KEY,"
                           " added_utc_ms INTEGER NOT NULL,"
                           " lost_ms INTEGER NOT NULL)"),
            QStringLiteral("CREATE TRIGGER added_late_never_changes BEFORE UPDATE ON added_late"
                           " BEGIN SELECT RAISE(ABORT, 'the mark of a late outcome is never changed'); END"),
            QStringLiteral("CREATE TRIGGER outcomes_removed_with_their_mark AFTER DELETE ON outcomes"
                           " BEGIN DELETE FROM added_late WHERE id = OLD.id; END"),
        },
        // 4: when a kept scan was scanned, beside when it was checked; when a repeated label first
        // passed; and whether the plant counted the repeat as a failure.
        {
            QStringLiteral("ALTER TABLE outcomes ADD COLUMN scanned_at_utc_ms INTEGER"),
            QStringLiteral("ALTER TABLE outcomes ADD COLUMN earlier_pass_utc_ms INTEGER"),
            QStringLiteral("ALTER TABLE outcomes ADD COLUMN held_as_duplicate INTEGER NOT NULL DEFAULT 0"
                           " CHECK (held_as_duplicate IN (0, 1))"),
        },
        // 5: where each scan came from (ScanOrigin's stored names); the rows made before read
        // as unknown.
        {
            QStringLiteral("ALTER TABLE outcomes ADD COLUMN origin TEXT NOT NULL DEFAULT 'unknown'"),
        },
        // 6: what a restart must not lose with a file in the operator's profile. The outcomes that
        // held the station (a hold is over only with an acknowledgement recorded after it); every
        // change of the plant's settings, by whom, and the values before and after (a secret's
        // digest only, to tell a change); and the administrator's PIN attempts, for the lockout.
        {
            QStringLiteral("CREATE TABLE held_station (id TEXT NOT NULL PRIMARY KEY)"),
            QStringLiteral("CREATE TRIGGER held_station_never_changes BEFORE UPDATE ON held_station"
                           " BEGIN SELECT RAISE(ABORT, 'the mark of a hold is never changed'); END"),
            QStringLiteral("CREATE TRIGGER outcomes_removed_with_their_hold AFTER DELETE ON outcomes"
                           " BEGIN DELETE FROM held_station WHERE id = OLD.id; END"),
            QStringLiteral("CREATE TABLE settings_audit ("
                           " position INTEGER PRIMARY KEY,"
                           " station TEXT NOT NULL,"
                           " app_version TEXT NOT NULL,"
                           " time_utc_ms INTEGER NOT NULL,"
                           " utc_offset_seconds INTEGER NOT NULL,"
                           " changed_by TEXT NOT NULL,"
                           " setting_key TEXT NOT NULL,"
                           " old_value TEXT,"
                           " new_value TEXT,"
                           " new_digest BLOB)"),
            QStringLiteral("CREATE INDEX settings_audit_by_key ON settings_audit (setting_key, position)"),
            QStringLiteral("CREATE TRIGGER settings_audit_never_changes BEFORE UPDATE ON settings_audit"
                           " BEGIN SELECT RAISE(ABORT, 'an audited change is never changed'); END"),
            QStringLiteral("CREATE TRIGGER settings_audit_never_removed BEFORE DELETE ON settings_audit"
                           " BEGIN SELECT RAISE(ABORT, 'an audited change is never removed'); END"),
            QStringLiteral("CREATE TABLE pin_attempts ("
                           " position INTEGER PRIMARY KEY,"
                           " time_utc_ms INTEGER NOT NULL,"
                           " accepted INTEGER NOT NULL CHECK (accepted IN (0, 1)))"),
            QStringLiteral("CREATE TRIGGER pin_attempts_never_change BEFORE UPDATE ON pin_attempts"
                           " BEGIN SELECT RAISE(ABORT, 'a PIN attempt is never changed'); END"),
            QStringLiteral("CREATE TRIGGER pin_attempts_never_removed BEFORE DELETE ON pin_attempts"
                           " BEGIN SELECT RAISE(ABORT, 'a PIN attempt is never removed'); END"),
        },
        // 7: the operator signed in at each outcome and acknowledgement (NULL in the rows made
        // before), and the sign-ins and sign-outs themselves, kept and sent as the other rows are.
        {
            QStringLiteral("ALTER TABLE outcomes ADD COLUMN operator_id TEXT"),
            QStringLiteral("ALTER TABLE acknowledgements ADD COLUMN operator_id TEXT"),
            QStringLiteral("CREATE INDEX outcomes_by_operator ON outcomes (operator_id, time_utc_ms)"),
            QStringLiteral("CREATE TABLE sign_ins ("
                           " id TEXT NOT NULL PRIMARY KEY,"
                           " station TEXT NOT NULL,"
                           " app_version TEXT NOT NULL,"
                           " time_utc_ms INTEGER NOT NULL,"
                           " utc_offset_seconds INTEGER NOT NULL,"
                           " operator_id TEXT NOT NULL,"
                           " event TEXT NOT NULL CHECK (event IN ('sign-in', 'sign-out')),"
                           " how TEXT NOT NULL)"),
            QStringLiteral("CREATE INDEX sign_ins_by_time ON sign_ins (time_utc_ms)"),
            QStringLiteral("CREATE TRIGGER sign_ins_never_change BEFORE UPDATE ON sign_ins"
                           " BEGIN SELECT RAISE(ABORT, 'a recorded sign-in is never changed'); END"),
            QStringLiteral("CREATE TRIGGER sign_ins_kept_until_sent BEFORE DELETE ON sign_ins"
                           " WHEN OLD.id IN (SELECT id FROM outbox)"
                           " BEGIN SELECT RAISE(ABORT, 'a sign-in not yet sent is never removed'); END"),
        },
    };
    return all;
}

} // namespace

namespace RecordSchema {

int latestVersion()
{
    return int(steps().size());
}

int version(RecordDatabase &database)
{
    return database.value(QStringLiteral("PRAGMA user_version")).toInt();
}

void migrate(RecordDatabase &database, int target)
{
    const auto refuseNewer = [&](int found) {
        if (found > latestVersion())
            throw serviceException(
                QStringLiteral("The record database was written by a newer version of the application: %1 "
                               "(version %2, this one knows up to %3)")
                    .arg(QDir::toNativeSeparators(database.filePath()))
                    .arg(found)
                    .arg(latestVersion()));
    };
    const int found = version(database);
    refuseNewer(found);
    for (int next = found + 1; next <= target; ++next) {
        database.transaction([&] {
            // Read again under the write lock: another process may have taken the step meanwhile.
            const int current = version(database);
            refuseNewer(current);
            if (current >= next)
                return;
            for (const QString &statement : steps()[next - 1])
                database.exec(statement);
            database.exec(QStringLiteral("PRAGMA user_version = %1").arg(next));
        });
    }
}

} // namespace RecordSchema
