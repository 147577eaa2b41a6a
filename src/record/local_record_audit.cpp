// The record's rows that guard the plant's settings: the holds a restart must keep, the audit
// trail of the settings, and the administrator's PIN attempts.
#include "record/local_record.h"

#include "record/record_rows.h"

#include <QCoroFuture>
#include <QSqlQuery>

namespace {

// An absent text becomes a null variant that keeps the string type, so the row holds NULL rather
// than an empty text. optionalFrom relies on that difference when the row is read back.
QVariant optionalText(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant(QMetaType(QMetaType::QString));
}

// NULL comes back as no value at all, while an empty text that was stored comes back as a present,
// empty string.
std::optional<QString> optionalFrom(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
}

} // namespace

// Yields the newest held outcome that no acknowledgement covers, or nothing when there is none.
// The rowid decides between two outcomes recorded in the same millisecond.
QCoro::Task<std::optional<RecordedOutcome>> LocalRecord::unacknowledgedHold()
{
    // For example, a hold from time 1000 ends with an acknowledgement stamped 1200, whichever
    // label that one names. If the clock was set back and the stamp is 900, it ends only when the
    // acknowledgement names the same label and the failure time 1000. A failure at 1500 is covered
    // by neither and stays held.
    auto job = _run([](RecordDatabase &database) -> std::optional<RecordedOutcome> {
        // An acknowledgement ends the hold it names, or any hold before it: the latch holds one
        // failure at a time. A clock set back between the two can only keep a hold, never lift one.
        QSqlQuery found = database.exec(
            QStringLiteral("SELECT %1 FROM outcomes JOIN held_station ON held_station.id = outcomes.id"
                           " WHERE NOT EXISTS (SELECT 1 FROM acknowledgements a"
                           "  WHERE a.time_utc_ms >= outcomes.time_utc_ms"
                           "  OR (a.failed_label = outcomes.label AND a.failed_at_utc_ms = outcomes.time_utc_ms))"
                           " ORDER BY outcomes.time_utc_ms DESC, outcomes.rowid DESC LIMIT 1")
                .arg(RecordRows::qualifiedOutcomeColumns()));
        if (!found.next())
            return std::nullopt;
        RecordedOutcome outcome = RecordRows::readOutcome(found);
        // The join lets through only outcomes listed in held_station, so the flag is true for
        // whatever row is found.
        outcome.heldStation = true;
        return outcome;
    });
    co_return co_await job;
}

// The digests run parallel to the rows by index: digests[i] belongs to rows[i]. The list may be
// shorter than the rows, or empty.
QCoro::Task<> LocalRecord::appendAudit(QList<SettingsAuditRow> rows, QList<QByteArray> digests)
{
    auto job = _run([rows = std::move(rows), digests = std::move(digests)](RecordDatabase &database) {
        // One transaction spans the whole list, and the statement is prepared once and reused for
        // each row.
        database.transaction([&] {
            QSqlQuery insert = database.prepare(
                QStringLiteral("INSERT INTO settings_audit (station, app_version, time_utc_ms, utc_offset_seconds,"
                               " changed_by, setting_key, old_value, new_value, new_digest)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            for (qsizetype i = 0; i < rows.size(); ++i) {
                const SettingsAuditRow &row = rows[i];
                // value() yields an empty array past the end, where an index would be out of
                // range. With two rows and one digest, the second row's digest is stored as NULL.
                const QByteArray digest = digests.value(i);
                // Values are bound by position, so their order must follow the column list of the
                // INSERT; a new column needs its place in both, and a placeholder.
                const QVariantList values{row.station, row.appVersion, RecordRows::timeValue(row.timeUtc),
                                          row.utcOffsetSeconds, row.changedBy, row.key, optionalText(row.oldValue),
                                          optionalText(row.newValue),
                                          digest.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(digest)};
                for (int column = 0; column < values.size(); ++column)
                    insert.bindValue(column, values[column]);
                database.exec(insert);
            }
        });
    });
    co_await job;
}

// Gives the state each setting had when it was last audited, keyed by setting. A key without an
// audit row is missing from the hash, which differs from a key whose last value was NULL.
QCoro::Task<QHash<QString, SeenSetting>> LocalRecord::lastSeenSettings()
{
    auto job = _run([](RecordDatabase &database) {
        QHash<QString, SeenSetting> seen;
        // The highest position per key decides, not the time, so a clock set back cannot bring an
        // older value forward. With rows at positions 3 and 7 for one key, the row at 7 is taken.
        QSqlQuery rows = database.exec(
            QStringLiteral("SELECT setting_key, new_value, new_digest FROM settings_audit"
                           " WHERE position IN (SELECT max(position) FROM settings_audit GROUP BY setting_key)"));
        while (rows.next())
            seen.insert(rows.value(0).toString(), {optionalFrom(rows.value(1)), rows.value(2).toByteArray()});
        return seen;
    });
    co_return co_await job;
}

// The newest rows come first, by position rather than by clock. The digest is not selected, so
// rows read here cannot tell whether one was stored.
QCoro::Task<QList<SettingsAuditRow>> LocalRecord::auditTrail(int limit)
{
    auto job = _run([limit](RecordDatabase &database) {
        QList<SettingsAuditRow> found;
        QSqlQuery rows = database.exec(
            QStringLiteral("SELECT station, app_version, time_utc_ms, utc_offset_seconds, changed_by, setting_key,"
                           " old_value, new_value FROM settings_audit ORDER BY position DESC LIMIT ?"),
            {limit});
        // Columns are read by index, so the numbers must follow the order of the SELECT.
        while (rows.next())
            found.append({.station = rows.value(0).toString(),
                          .appVersion = rows.value(1).toString(),
                          .timeUtc = RecordRows::timeFrom(rows.value(2)),
                          .utcOffsetSeconds = rows.value(3).toInt(),
                          .changedBy = rows.value(4).toString(),
                          .key = rows.value(5).toString(),
                          .oldValue = optionalFrom(rows.value(6)),
                          .newValue = optionalFrom(rows.value(7))});
        return found;
    });
    co_return co_await job;
}

// The verdict is stored as 1 or 0; attemptsSinceAccepted looks for the 1 to find where its run of
// attempts begins.
QCoro::Task<> LocalRecord::recordAttempt(PinAttempt attempt)
{
    auto job = _run([attempt](RecordDatabase &database) {
        database.transaction([&] {
            database.exec(QStringLiteral("INSERT INTO pin_attempts (time_utc_ms, accepted) VALUES (?, ?)"),
                          {RecordRows::timeValue(attempt.timeUtc), attempt.accepted ? 1 : 0});
        });
    });
    co_await job;
}

// An accepted attempt starts the run afresh without deleting older rows. With positions 1 refused,
// 2 accepted, 3 and 4 refused, the result is 3 and 4, oldest first. If none was accepted, coalesce
// gives 0 and the run begins at position 1; if the latest was accepted, the list is empty.
QCoro::Task<QList<PinAttempt>> LocalRecord::attemptsSinceAccepted()
{
    auto job = _run([](RecordDatabase &database) {
        QList<PinAttempt> attempts;
        QSqlQuery rows = database.exec(
            QStringLiteral("SELECT time_utc_ms, accepted FROM pin_attempts WHERE position >"
                           " coalesce((SELECT max(position) FROM pin_attempts WHERE accepted = 1), 0)"
                           " ORDER BY position"));
        while (rows.next())
            attempts.append({RecordRows::timeFrom(rows.value(0)), rows.value(1).toInt() == 1});
        return attempts;
    });
    co_return co_await job;
}
