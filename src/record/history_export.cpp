/*
 * Turns recorded outcomes and changes of settings into CSV text, built in memory and returned to
 * the caller. Both exports start from a fixed header and hand each row as a list of fields to one
 * helper, which escapes and joins them. Times are written in UTC with the row's own offset in the
 * next column, so that a reader can work back to the station's clock.
 */
#include "record/history_export.h"

#include "scanlog/log_export.h"

#include <QStringList>

#include <cstdlib>

namespace HistoryExport {

QString utcText(const QDateTime &time)
{
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QString();
}

QString offsetText(int utcOffsetSeconds)
{
    // The sign is written apart, since the remainders of a negative number would be negative too:
    // -12600 becomes 12600, which gives 3 hours, 12600 / 60 % 60 = 30 minutes and the text
    // "-03:30".
    const int magnitude = std::abs(utcOffsetSeconds);
    QString text = QStringLiteral("%1%2:%3")
                       .arg(utcOffsetSeconds < 0 ? QStringLiteral("-") : QStringLiteral("+"))
                       .arg(magnitude / 3600, 2, 10, QLatin1Char('0'))
                       .arg(magnitude / 60 % 60, 2, 10, QLatin1Char('0'));
    if (magnitude % 60 != 0)
        text += QStringLiteral(":%1").arg(magnitude % 60, 2, 10, QLatin1Char('0'));
    return text;
}

namespace {

void appendLine(QString &csv, const QStringList &fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            csv.append(u',');
        csv.append(LogExport::escapeCsvField(fields[i]));
    }
    csv.append(u'\n');
}

} // namespace

QString auditAsCsv(const QList<SettingsAuditRow> &rows)
{
    QString csv = QStringLiteral("time_utc,utc_offset,station,app_version,changed_by,setting_key,old_value,new_value\n");
    // A value that was not set and one set to an empty text both come out as an empty field.
    for (const SettingsAuditRow &row : rows)
        appendLine(csv, {utcText(row.timeUtc), offsetText(row.utcOffsetSeconds), row.station, row.appVersion,
                         row.changedBy, row.key, row.oldValue.value_or(QString()), row.newValue.value_or(QString())});
    return csv;
}

QString asCsv(const QList<RecordedOutcome> &outcomes)
{
    QString csv = QStringLiteral("id,station,app_version,label,serial_number,order_number,verdict,status_text,"
                                 "found_text,time_utc,utc_offset,report_path,report_size,report_modified_utc,"
                                 "report_sha256,origin,operator\n");
    for (const RecordedOutcome &outcome : outcomes) {
        // The fields stand in the order of the header's seventeen columns. Nothing checks this, so
        // a new column has to go into both at the same place.
        const QStringList fields{
            outcome.id.toString(QUuid::WithoutBraces),
            outcome.station,
            outcome.appVersion,
            outcome.label,
            outcome.serialNumber,
            outcome.orderNumber,
            outcome.passed ? QStringLiteral("PASS") : QStringLiteral("FAIL"),
            outcome.statusText,
            outcome.foundText,
            utcText(outcome.timeUtc),
            offsetText(outcome.utcOffsetSeconds),
            outcome.reportPath,
            // No size where no report was read.
            outcome.reportSize < 0 ? QString() : QString::number(outcome.reportSize),
            utcText(outcome.reportModifiedUtc),
            QString::fromLatin1(outcome.reportSha256.toHex()),
            outcome.origin,
            // Nobody signed in, or a row made before operators were recorded.
            outcome.operatorId.isEmpty() ? noOperator : outcome.operatorId,
        };
        appendLine(csv, fields);
    }
    return csv;
}

} // namespace HistoryExport
