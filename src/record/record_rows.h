#pragma once

#include "record/recorded_outcome.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <QVariant>

class QSqlQuery;

// How the record's rows lie in the station's SQLite tables, and back.
//
// Times are integers, milliseconds since the epoch in UTC: exactly the precision a QDateTime
// holds, one form with no zone or format to get wrong, compared and indexed as numbers, and
// 8 bytes in every index on time instead of a 24-character text. (SQLite shows them readably:
// strftime('%Y-%m-%dT%H:%M:%fZ', time_utc_ms / 1000.0, 'unixepoch').)
// Ids are their 36-character text; the SHA-256 is its 32 bytes as a blob. Texts are never
// NULL (an empty text is ''); a number, time or hash that the row does not have is NULL.
namespace RecordRows {

// The columns in the order bind…() binds and read…() reads them.
extern const QString outcomeColumns;
extern const QString acknowledgementColumns;
extern const QString signInColumns;

// The same columns named with their table ("outcomes.id, outcomes.station, …") for joins.
QString qualifiedOutcomeColumns();
QString qualifiedAcknowledgementColumns();
QString qualifiedSignInColumns();

QString idText(const QUuid &id);

// Binds the row's values, in column order, to the query's next positional placeholders.
void bindOutcome(QSqlQuery &query, const RecordedOutcome &outcome);
void bindAcknowledgement(QSqlQuery &query, const RecordedAcknowledgement &acknowledgement);
void bindSignIn(QSqlQuery &query, const RecordedSignIn &signIn);

// The row at the query's current position, its columns from the first.
RecordedOutcome readOutcome(const QSqlQuery &query);
RecordedAcknowledgement readAcknowledgement(const QSqlQuery &query);
RecordedSignIn readSignIn(const QSqlQuery &query);

QVariant timeValue(const QDateTime &time);
QDateTime timeFrom(const QVariant &value);

} // namespace RecordRows
