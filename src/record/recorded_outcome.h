#pragma once

#include "scan/scan_origin.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QUuid>

// One processed scan as the traceability record keeps it: on this station's own database,
// and from there in the plant's. Rows are never changed once written.
struct RecordedOutcome
{
    QUuid id;
    // The station's name: the host name unless the plant set one.
    QString station;
    QString appVersion;
    // The scanned text, trimmed, as the scan log keeps it.
    QString label;
    // From the label; empty when the label has none.
    QString serialNumber;
    QString orderNumber;
    bool passed = false;
    // The card's message and the found text, as the scan log keeps them.
    QString statusText;
    QString foundText;
    // When the verdict was reached, in UTC, and the station's offset from UTC at that moment.
    QDateTime timeUtc;
    int utcOffsetSeconds = 0;
    // The report the verdict was reached on; empty path when no report was read.
    QString reportPath;
    qint64 reportSize = -1;
    QDateTime reportModifiedUtc;
    // SHA-256 of the report's bytes (32 bytes), computed in the pass that checked it.
    QByteArray reportSha256;
    // When the unit was scanned, in UTC, for a scan kept during a hold and checked after it
    // (timeUtc is then the moment of its check); invalid for a scan checked as it came.
    QDateTime scannedAtUtc;
    // When the label first passed, in UTC, for a pass that repeats an earlier one; invalid otherwise.
    QDateTime earlierPassUtc;
    // The plant counts a repeat as a failure (a duplicate label): this pass held the station.
    bool heldAsDuplicate = false;
    // Where the scan came from, by its stored name (scanOriginName): "wedge", "typed", "paste",
    // "camera" or "serial"; "unknown" for a row made before the record kept it, and for one
    // added late from the scan log, which does not keep it.
    QString origin = unknownScanOriginName();
    // The fail latch held the station on this outcome. Kept beside the row in the station's own
    // record only: a restart that finds no acknowledgement after it holds again.
    bool heldStation = false;
    // The operator signed in at the verdict; empty when nobody was, and for rows made before
    // operators signed in.
    QString operatorId;

    bool operator==(const RecordedOutcome &) const = default;
};

// An acknowledged failure of the fail latch, kept beside the outcomes.
struct RecordedAcknowledgement
{
    QUuid id;
    QString station;
    QString appVersion;
    // When it was acknowledged, in UTC, with the station's offset.
    QDateTime timeUtc;
    int utcOffsetSeconds = 0;
    // The failed unit: its label and when its verdict was reached (UTC).
    QString failedLabel;
    QDateTime failedAtUtc;
    QString reason;
    // "code" (the acknowledgement barcode), "button" or "administrator".
    QString by;
    int waitingScans = 0;
    // The operator signed in when it was acknowledged; empty when nobody was.
    QString operatorId;

    bool operator==(const RecordedAcknowledgement &) const = default;
};

// An operator signed in at the station, or out.
struct RecordedSignIn
{
    QUuid id;
    QString station;
    QString appVersion;
    QDateTime timeUtc;
    int utcOffsetSeconds = 0;
    QString operatorId;
    // "sign-in" or "sign-out".
    QString event;
    // "badge", "typed", "idle" or "button".
    QString how;

    static inline const QString signInEvent = QStringLiteral("sign-in");
    static inline const QString signOutEvent = QStringLiteral("sign-out");

    bool operator==(const RecordedSignIn &) const = default;
};

// What is still to go to the plant's store, oldest first.
struct OutboxBatch
{
    QList<RecordedOutcome> outcomes;
    QList<RecordedAcknowledgement> acknowledgements;
    QList<RecordedSignIn> signIns;
    bool isEmpty() const { return outcomes.isEmpty() && acknowledgements.isEmpty() && signIns.isEmpty(); }
};

// A search of the record: every field that is set narrows it.
struct HistoryQuery
{
    // Matched exactly (serial and order) or as a part of the label.
    QString serialNumber;
    QString orderNumber;
    QString labelContains;
    // Matched exactly: the operator signed in at the verdict.
    QString operatorId;
    // Inclusive bounds in UTC; invalid for none.
    QDateTime fromUtc;
    QDateTime toUtc;
    // At most this many, newest first.
    int limit = 1000;
};

Q_DECLARE_METATYPE(RecordedOutcome)
Q_DECLARE_METATYPE(RecordedAcknowledgement)
Q_DECLARE_METATYPE(RecordedSignIn)
Q_DECLARE_METATYPE(HistoryQuery)
