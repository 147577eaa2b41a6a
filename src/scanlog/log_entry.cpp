/*
 * Turns a scan outcome into its stored members and back, and into a line of plain text. fromJson()
 * fetches each member with its type checked by member(), then passes the values to fromStored(),
 * which parses the timestamp. Both throw on bad input, so a partly read entry is never returned.
 */
#include "scanlog/log_entry.h"

#include "core/app_error.h"

#include <QJsonValue>

namespace {

// No conversion takes place: a number or null where a string is expected counts as mistyped. The
// exception names the key.
QJsonValue member(const QJsonObject &json, const QString &key, QJsonValue::Type type)
{
    const auto found = json.constFind(key);
    if (found == json.constEnd() || found->type() != type)
        throw formatException(QStringLiteral("Invalid log entry: missing or mistyped \"%1\"").arg(key));
    return *found;
}

} // namespace

JsonMembers LogEntry::toJson() const
{
    // The names must match those fromJson() asks for.
    return {
        {QStringLiteral("scannedText"), _scannedText},
        {QStringLiteral("foundText"), _foundText},
        {QStringLiteral("success"), _success},
        {QStringLiteral("timestamp"), _timestamp.toString()},
    };
}

LogEntry LogEntry::fromJson(const QJsonObject &json)
{
    QString scannedText = member(json, QStringLiteral("scannedText"), QJsonValue::String).toString();
    QString foundText = member(json, QStringLiteral("foundText"), QJsonValue::String).toString();
    const bool success = member(json, QStringLiteral("success"), QJsonValue::Bool).toBool();
    const QString timestampText = member(json, QStringLiteral("timestamp"), QJsonValue::String).toString();
    return fromStored(std::move(scannedText), std::move(foundText), success, timestampText);
}

LogEntry LogEntry::fromStored(QString scannedText, QString foundText, bool success, QStringView timestamp)
{
    const std::optional<LocalTimestamp> read = LocalTimestamp::fromString(timestamp);
    if (!read)
        throw formatException(QStringLiteral("Invalid log entry: unreadable \"timestamp\": ") + timestamp.toString());
    return LogEntry(std::move(scannedText), std::move(foundText), success, *read);
}

QString LogEntry::toLogString() const
{
    QString line;
    // The fixed words, "success" and a 26-character timestamp come to 73 units, so 80 spares the
    // line from growing again.
    line.reserve(_scannedText.size() + _foundText.size() + 80);
    line.append(u"scanned text: ").append(_scannedText);
    line.append(u", found text: ").append(_foundText);
    line.append(u", result: ").append(_success ? QStringView(u"success") : QStringView(u"error"));
    line.append(u", ");
    _timestamp.appendTo(line);
    return line;
}
