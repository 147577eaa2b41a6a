/*
 * Turns outcomes, acknowledgements and sign-ins into bound SQL values, and rebuilds them from
 * query rows. Each kind of row has a column list, a bind function and a read function that agree
 * by position alone, so a change to one needs the same change in the other two. On the way in,
 * small helpers choose between '' and NULL; on the way out, the readers turn NULL back into an
 * invalid time, a size of -1 or an empty hash.
 */
#include "record/record_rows.h"

#include "core/time_specs.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

// A null and an empty QString are both stored as '', so the difference between them is gone when
// the row is read back.
QVariant text(const QString &value)
{
    // Qt binds a null QString as NULL; the columns want ''.
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

// Null but typed as qint64, so that it binds as NULL and not as 0.
QVariant nullInteger()
{
    return QVariant(QMetaType::fromType<qint64>());
}

QString qualified(const QString &table, const QString &columns)
{
    // The separator must be exactly a comma and one space: "id,station" would stay one piece and
    // become "outcomes.id,station", its second column unqualified.
    QStringList names = columns.split(QStringLiteral(", "));
    for (QString &name : names)
        name.prepend(table + QLatin1Char('.'));
    return names.join(QStringLiteral(", "));
}

} // namespace

namespace RecordRows {

// Twenty columns, read as indexes 0 to 19. A new one belongs at the end: put in the middle, it
// would shift every later index in readOutcome().
const QString outcomeColumns = QStringLiteral(
    "id, station, app_version, label, serial_number, order_number, passed, status_text, found_text, "
    "time_utc_ms, utc_offset_seconds, report_path, report_size, report_modified_utc_ms, report_sha256, "
    "scanned_at_utc_ms, earlier_pass_utc_ms, held_as_duplicate, origin, operator_id");

const QString acknowledgementColumns =
    QStringLiteral("id, station, app_version, time_utc_ms, utc_offset_seconds, failed_label, failed_at_utc_ms, "
                   "reason, acknowledged_by, waiting_scans, operator_id");

const QString signInColumns =
    QStringLiteral("id, station, app_version, time_utc_ms, utc_offset_seconds, operator_id, event, how");

// Needed in a join with the outbox or the mark tables, which have an `id` too, so that a bare name
// would be ambiguous.
QString qualifiedOutcomeColumns()
{
    return qualified(QStringLiteral("outcomes"), outcomeColumns);
}

QString qualifiedAcknowledgementColumns()
{
    return qualified(QStringLiteral("acknowledgements"), acknowledgementColumns);
}

QString qualifiedSignInColumns()
{
    return qualified(QStringLiteral("sign_ins"), signInColumns);
}

// The delete triggers compare a row's id with the outbox as text, so every id must be written in
// this one form; with braces it would match nothing there.
QString idText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces);
}

// An invalid time becomes NULL, which a column declared NOT NULL, such as time_utc_ms, refuses at
// the insert.
QVariant timeValue(const QDateTime &time)
{
    return time.isValid() ? QVariant(time.toMSecsSinceEpoch()) : nullInteger();
}

QDateTime timeFrom(const QVariant &value)
{
    // NULL is tested first because toLongLong() makes it 0, which would read as 1 January 1970.
    return value.isNull() ? QDateTime() : QDateTime::fromMSecsSinceEpoch(value.toLongLong(), TimeSpecs::utc());
}

void bindOutcome(QSqlQuery &query, const RecordedOutcome &outcome)
{
    query.addBindValue(idText(outcome.id));
    query.addBindValue(text(outcome.station));
    query.addBindValue(text(outcome.appVersion));
    query.addBindValue(text(outcome.label));
    query.addBindValue(text(outcome.serialNumber));
    query.addBindValue(text(outcome.orderNumber));
    // The column's CHECK accepts only 0 and 1.
    query.addBindValue(outcome.passed ? 1 : 0);
    query.addBindValue(text(outcome.statusText));
    query.addBindValue(text(outcome.foundText));
    query.addBindValue(timeValue(outcome.timeUtc));
    query.addBindValue(outcome.utcOffsetSeconds);
    query.addBindValue(text(outcome.reportPath));
    // 0 is a real size and is stored; any negative size becomes NULL and reads back as -1.
    query.addBindValue(outcome.reportSize >= 0 ? QVariant(outcome.reportSize) : nullInteger());
    query.addBindValue(timeValue(outcome.reportModifiedUtc));
    query.addBindValue(outcome.reportSha256.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>())
                                                      : QVariant(outcome.reportSha256));
    query.addBindValue(timeValue(outcome.scannedAtUtc));
    query.addBindValue(timeValue(outcome.earlierPassUtc));
    query.addBindValue(outcome.heldAsDuplicate ? 1 : 0);
    query.addBindValue(text(outcome.origin));
    // Rows written here hold '' for no operator, older ones NULL: a query for rows without an
    // operator has to match both.
    query.addBindValue(text(outcome.operatorId));
}

void bindAcknowledgement(QSqlQuery &query, const RecordedAcknowledgement &acknowledgement)
{
    query.addBindValue(idText(acknowledgement.id));
    query.addBindValue(text(acknowledgement.station));
    query.addBindValue(text(acknowledgement.appVersion));
    query.addBindValue(timeValue(acknowledgement.timeUtc));
    query.addBindValue(acknowledgement.utcOffsetSeconds);
    query.addBindValue(text(acknowledgement.failedLabel));
    // May be NULL, unlike the acknowledgement's own time.
    query.addBindValue(timeValue(acknowledgement.failedAtUtc));
    query.addBindValue(text(acknowledgement.reason));
    query.addBindValue(text(acknowledgement.by));
    query.addBindValue(acknowledgement.waitingScans);
    query.addBindValue(text(acknowledgement.operatorId));
}

void bindSignIn(QSqlQuery &query, const RecordedSignIn &signIn)
{
    query.addBindValue(idText(signIn.id));
    query.addBindValue(text(signIn.station));
    query.addBindValue(text(signIn.appVersion));
    query.addBindValue(timeValue(signIn.timeUtc));
    query.addBindValue(signIn.utcOffsetSeconds);
    query.addBindValue(text(signIn.operatorId));
    // The table's CHECK takes 'sign-in' or 'sign-out' only, so any other text, '' included, fails
    // the insert.
    query.addBindValue(text(signIn.event));
    query.addBindValue(text(signIn.how));
}

// Leaves the query where it stands, so the caller must have moved it to a row; further columns of
// a join may follow from index 20.
RecordedOutcome readOutcome(const QSqlQuery &query)
{
    RecordedOutcome outcome;
    outcome.id = QUuid::fromString(query.value(0).toString());
    outcome.station = query.value(1).toString();
    outcome.appVersion = query.value(2).toString();
    outcome.label = query.value(3).toString();
    outcome.serialNumber = query.value(4).toString();
    outcome.orderNumber = query.value(5).toString();
    outcome.passed = query.value(6).toLongLong() != 0;
    outcome.statusText = query.value(7).toString();
    outcome.foundText = query.value(8).toString();
    outcome.timeUtc = timeFrom(query.value(9));
    outcome.utcOffsetSeconds = query.value(10).toInt();
    outcome.reportPath = query.value(11).toString();
    const QVariant size = query.value(12);
    outcome.reportSize = size.isNull() ? -1 : size.toLongLong();
    outcome.reportModifiedUtc = timeFrom(query.value(13));
    outcome.reportSha256 = query.value(14).toByteArray();
    // NULL, and so an invalid time, in rows made before schema step 4 added this column and the
    // next.
    outcome.scannedAtUtc = timeFrom(query.value(15));
    outcome.earlierPassUtc = timeFrom(query.value(16));
    outcome.heldAsDuplicate = query.value(17).toLongLong() != 0;
    outcome.origin = query.value(18).toString();
    // NULL in the rows made before the operator was recorded: read as nobody.
    outcome.operatorId = query.value(19).toString();
    return outcome;
}

RecordedAcknowledgement readAcknowledgement(const QSqlQuery &query)
{
    RecordedAcknowledgement acknowledgement;
    acknowledgement.id = QUuid::fromString(query.value(0).toString());
    acknowledgement.station = query.value(1).toString();
    acknowledgement.appVersion = query.value(2).toString();
    acknowledgement.timeUtc = timeFrom(query.value(3));
    acknowledgement.utcOffsetSeconds = query.value(4).toInt();
    acknowledgement.failedLabel = query.value(5).toString();
    acknowledgement.failedAtUtc = timeFrom(query.value(6));
    acknowledgement.reason = query.value(7).toString();
    acknowledgement.by = query.value(8).toString();
    acknowledgement.waitingScans = query.value(9).toInt();
    acknowledgement.operatorId = query.value(10).toString();
    return acknowledgement;
}

RecordedSignIn readSignIn(const QSqlQuery &query)
{
    RecordedSignIn signIn;
    signIn.id = QUuid::fromString(query.value(0).toString());
    signIn.station = query.value(1).toString();
    signIn.appVersion = query.value(2).toString();
    signIn.timeUtc = timeFrom(query.value(3));
    signIn.utcOffsetSeconds = query.value(4).toInt();
    // The operator comes before the event here, not last as in the other two lists.
    signIn.operatorId = query.value(5).toString();
    signIn.event = query.value(6).toString();
    signIn.how = query.value(7).toString();
    return signIn;
}

} // namespace RecordRows
