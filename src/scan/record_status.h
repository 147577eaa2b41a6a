#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the scanner screen says of the station's record: what is not yet sent to the plant,
// why sending failed, what the record could not do. The screen knows only this; the
// station's StationRecord (record/) is one.
class RecordStatus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The station's record, reached through the scanner screen")
    // Rows not yet in the plant's store; 0 when the plant has none.
    Q_PROPERTY(qint64 unsent READ unsent NOTIFY sendingChanged)
    // Why the last attempt to send failed; empty once one succeeds.
    Q_PROPERTY(QString sendError READ sendError NOTIFY sendingChanged)
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)
    // The damaged record this run set aside, by its new name; empty while none was.
    Q_PROPERTY(QString setAsidePath READ setAsidePath NOTIFY setAsidePathChanged)

public:
    using QObject::QObject;

    virtual qint64 unsent() const = 0;
    virtual QString sendError() const = 0;
    virtual QString problem() const = 0;
    virtual QString setAsidePath() const = 0;

signals:
    void problemChanged();
    void setAsidePathChanged();
    void sendingChanged();
};
