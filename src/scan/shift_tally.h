#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the scanner screen's strip shows of the shift's counts. The screen knows only this;
// the station's ShiftCounts (shift/) is one.
class ShiftTally : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The station's counts, reached through the scanner screen")
    // Passes that are not repeats.
    Q_PROPERTY(int passed READ passed NOTIFY countsChanged)
    Q_PROPERTY(int failed READ failed NOTIFY countsChanged)
    // Passes of labels that had passed before: shown apart, never a second pass of a unit.
    Q_PROPERTY(int repeats READ repeats NOTIFY countsChanged)
    Q_PROPERTY(int units READ units NOTIFY countsChanged)
    // First-pass units among all units, in percent; -1 while there is none.
    Q_PROPERTY(int yieldPercent READ yieldPercent NOTIFY countsChanged)
    // Counted since: the shift's start, or a later reset. "HH:mm".
    Q_PROPERTY(QString sinceText READ sinceText NOTIFY countsChanged)

public:
    using QObject::QObject;

    virtual int passed() const = 0;
    virtual int failed() const = 0;
    virtual int repeats() const = 0;
    virtual int units() const = 0;
    virtual int yieldPercent() const = 0;
    virtual QString sinceText() const = 0;

signals:
    void countsChanged();
};
