#pragma once

#include "scanlog/json_writer.h"
#include "scanlog/local_timestamp.h"

#include <QJsonObject>
#include <QString>

// One scan outcome as the scan log keeps it.
class LogEntry
{
public:
    LogEntry(QString scannedText, QString foundText, bool success, LocalTimestamp timestamp)
        : _scannedText(std::move(scannedText))
        , _foundText(std::move(foundText))
        , _success(success)
        , _timestamp(timestamp)
    {}

    const QString &scannedText() const { return _scannedText; }
    const QString &foundText() const { return _foundText; }
    bool success() const { return _success; }
    const LocalTimestamp &timestamp() const { return _timestamp; }

    // The stored form: "scannedText", "foundText", "success", "timestamp", in this order.
    JsonMembers toJson() const;
    // Reads the stored form; every member must be there with its type (string, string,
    // boolean, string) and the timestamp must parse. Throws a FormatException otherwise.
    static LogEntry fromJson(const QJsonObject &json);
    // The same from the stored members' values, for readers that have them without an object.
    static LogEntry fromStored(QString scannedText, QString foundText, bool success, QStringView timestamp);

    // "scanned text: …, found text: …, result: success|error, <timestamp>", texts unquoted.
    QString toLogString() const;

    bool operator==(const LogEntry &) const = default;

private:
    QString _scannedText;
    QString _foundText;
    bool _success;
    LocalTimestamp _timestamp;
};
