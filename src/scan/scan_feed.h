#pragma once

#include "scan/scan_origin.h"

#include <QObject>
#include <QString>

// A source of scans that are not typed into the field (a serial scanner): the scanner screen
// takes what it announces through its one way in, as it takes the field's.
class ScanFeed : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void scanArrived(const QString &text, ScanOrigin origin, ScanFlaw flaw);
};
