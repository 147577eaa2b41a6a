#pragma once

#include "scan/shift_tally.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTime>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>

class ScanOutcomes;
class SettingsStore;
struct ScanOutcome;

// One outcome as the shift counts it: what the station's record keeps of it.
struct CountedOutcome
{
    QString label;
    bool passed = false;
    // A pass of a label that passed before.
    bool repeat = false;
    // When its verdict was reached (any time spec).
    QDateTime time;
};

// The current shift's outcomes, counted from the station's record, which keeps every one: at
// start (and after a reset or a change of shifts) from the record's outcomes since the shift
// began, then from each outcome the record has kept. So the counts equal what the record holds
// for the shift, at any number of outcomes and across restarts.
//
// An outcome is a pass, a fail or a repeat (a pass of a label that passed before); a unit is a
// label with an outcome in the shift that is no repeat, counted once however often it comes.
// Yield is the units whose first outcome in the shift passed, over the units.
class ShiftCounts : public ShiftTally
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;
    // The record's outcomes from a moment (UTC) on, oldest first.
    using Source = std::function<QCoro::Task<QList<CountedOutcome>>(QDateTime fromUtc)>;

    // The shifts' starts, "HH:mm" separated by commas; 06:00, 14:00 and 22:00 unless set.
    static inline const QString shiftStartsKey = QStringLiteral("shift_starts");
    // When the administrator last reset the counts (ISO 8601, local time); absent when never.
    static inline const QString resetAtKey = QStringLiteral("shift_counts_reset_at");

    // Counts the outcomes the record has kept, as `outcomes` announces them.
    ShiftCounts(ScanOutcomes &outcomes, SettingsStore &store, QObject *parent = nullptr);

    // The local wall clock unless replaced (tests).
    void setClock(Clock clock) { _clock = std::move(clock); }
    // Where load() finds the shift's outcomes; none: the shift starts from zero.
    void setSource(Source source) { _source = std::move(source); }

    int passed() const override { return _passed; }
    int failed() const override { return _failed; }
    int repeats() const override { return _repeats; }
    int units() const override { return int(_units.size()); }
    int firstPassUnits() const { return _firstPassUnits; }
    int yieldPercent() const override;
    const QDateTime &since() const { return _since; }
    QString sinceText() const override { return _since.toString(QStringLiteral("HH:mm")); }
    const QList<QTime> &shiftStarts() const { return _starts; }

    // Reads the shifts and the reset, and counts the record's outcomes in the shift.
    QCoro::Task<> load();
    // Counts from now on; the moment is stored.
    QCoro::Task<> reset();
    // A shift that has begun since the last look starts its count at zero.
    void rollOver();

    // The start of the shift that `now` lies in: the latest of the starts at or before it,
    // on this day or the day before.
    static QDateTime shiftStart(const QDateTime &now, const QList<QTime> &starts);
    // "06:00,14:00,22:00" as times, sorted; nothing when any part is not a time.
    static QList<QTime> parseShiftStarts(const QString &text);
    // The starts as they are stored: "06:00,14:00,22:00".
    static QString shiftStartsText(const QList<QTime> &starts);
    // The starts used while none are stored, or none that can be used.
    static QList<QTime> defaultShiftStarts();

private:
    QDateTime currentStart() const;
    void outcomeKept(const ScanOutcome &outcome);
    void add(const CountedOutcome &outcome);
    void clear();
    QCoro::Task<> recountFromRecord();

    SettingsStore &_store;
    Clock _clock = [] { return QDateTime::currentDateTime(); };
    Source _source;
    QList<QTime> _starts;
    QDateTime _resetAt;
    QDateTime _since;
    int _passed = 0;
    int _failed = 0;
    int _repeats = 0;
    int _firstPassUnits = 0;
    // The shift's units: whether each one's first outcome passed.
    QHash<QString, bool> _units;
    // While the record is read: outcomes kept meanwhile, which its answer may or may not hold.
    bool _recounting = false;
    QList<CountedOutcome> _keptWhileRecounting;
    // Looks for a new shift now and then, so that the strip turns over without a scan.
    QTimer _rollOverTimer;
};
