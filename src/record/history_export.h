#pragma once

#include "record/recorded_outcome.h"
#include "record/settings_audit_row.h"

#include <QList>
#include <QString>

// Outcomes of the history search as a CSV file for an auditor: one line per outcome, in the
// order given (newest first), with every field the record keeps. The column names are the
// record's own and the verdict is PASS or FAIL, whatever the screen's language, so that one
// station's file reads like any other's. Every line ends with "\n".
namespace HistoryExport {

QString asCsv(const QList<RecordedOutcome> &outcomes);
// The audit trail of the plant's settings, one line per changed key, newest first as given.
// A value that was not set is an empty field; a secret's reads "changed".
QString auditAsCsv(const QList<SettingsAuditRow> &rows);

// The operator column of a row that names nobody: nobody was signed in, or the row was made
// before operators were recorded.
inline const QString noOperator = QStringLiteral("(none)");

// ISO 8601 in UTC with milliseconds ("2024-03-05T07:04:09.120Z"); empty for no time.
QString utcText(const QDateTime &time);
// The offset from UTC as ISO 8601 writes it: "+02:00", "-03:30", seconds only when there are any.
QString offsetText(int utcOffsetSeconds);

} // namespace HistoryExport
