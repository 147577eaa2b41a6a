#pragma once

#include <QString>

// The two fields of a scanned label that the report search needs.
class ScanResult
{
public:
    ScanResult(QString serialNumber, QString orderNumber)
        : _serialNumber(std::move(serialNumber))
        , _orderNumber(std::move(orderNumber))
    {}

    // Splits a label at every ";" and keeps fields 4 and 5 exactly as written.
    // Throws a FormatException (AppError) when the label has fewer than five fields.
    static ScanResult fromText(const QString &text);

    const QString &serialNumber() const { return _serialNumber; }
    const QString &orderNumber() const { return _orderNumber; }

    bool operator==(const ScanResult &) const = default;

private:
    QString _serialNumber;
    QString _orderNumber;
};
