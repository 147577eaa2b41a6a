#pragma once

// An outbox in memory, and the rows a station puts in it, for the tests and benchmarks of the
// plant store while they run without the station's local record.

#include "core/app_error.h"
#include "core/time_specs.h"
#include "record/outbox.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <functional>

// An outbox in memory, in the station's local record's place: rows in the order added, the
// oldest handed out first, outcomes before acknowledgements.
class MemoryOutbox : public Outbox
{
public:
    void add(const RecordedOutcome &outcome) { _outcomes.append(outcome); }
    void add(const RecordedAcknowledgement &acknowledgement) { _acknowledgements.append(acknowledgement); }
    qsizetype size() const { return _outcomes.size() + _acknowledgements.size(); }

    QCoro::Task<OutboxBatch> nextBatch(int limit) override
    {
        ++batchesAsked;
        if (beforeBatch)
            beforeBatch(batchesAsked);
        OutboxBatch batch;
        batch.outcomes = _outcomes.first(std::min<qsizetype>(limit, _outcomes.size()));
        const qsizetype room = limit - batch.outcomes.size();
        batch.acknowledgements = _acknowledgements.first(std::min<qsizetype>(room, _acknowledgements.size()));
        co_return batch;
    }

    QCoro::Task<> markSent(QList<QUuid> ids) override
    {
        if (markSentFailures > 0) {
            --markSentFailures;
            throw serviceException(QStringLiteral("the local record cannot be written"));
        }
        const QSet<QUuid> sent(ids.cbegin(), ids.cend());
        _outcomes.removeIf([&sent](const RecordedOutcome &row) { return sent.contains(row.id); });
        _acknowledgements.removeIf([&sent](const RecordedAcknowledgement &row) { return sent.contains(row.id); });
        co_return;
    }

    QCoro::Task<qint64> pendingCount() override { co_return size(); }

    // Called with the number of each batch asked for, before it is made.
    std::function<void(int)> beforeBatch;
    int batchesAsked = 0;
    // So many markSent calls fail before one succeeds.
    int markSentFailures = 0;

private:
    QList<RecordedOutcome> _outcomes;
    QList<RecordedAcknowledgement> _acknowledgements;
};

inline const QDateTime firstScan(QDate(2025, 3, 14), QTime(6, 0), TimeSpecs::utc());

// An outcome as a station records it, told apart by its number; texts with quotes,
// backslashes and characters beyond ASCII; some without a report.
inline RecordedOutcome sampleOutcome(const QString &station, int number)
{
    RecordedOutcome outcome;
    outcome.id = QUuid::createUuid();
    outcome.station = station;
    outcome.appVersion = QStringLiteral("1.0.0");
    outcome.serialNumber = QStringLiteral("%1").arg(number, 6, 10, QChar(u'0'));
    outcome.orderNumber = QStringLiteral("45003238%1").arg(number % 7);
    outcome.label =
        QStringLiteral("OV23-C;9030-330-023;25/03;%1;%2;100024860").arg(outcome.serialNumber, outcome.orderNumber);
    outcome.passed = number % 5 != 0;
    outcome.statusText = outcome.passed
                             ? QStringLiteral("Prüfbericht gefunden")
                             : QStringLiteral("Label nicht im Bericht: 'O\\V' \"Ω\" 😀 '); DROP TABLE outcomes; --");
    outcome.foundText = outcome.passed ? outcome.label : QString();
    outcome.timeUtc = firstScan.addMSecs(qint64(number) * 1500 + 7);
    outcome.utcOffsetSeconds = 3600;
    if (number % 3 != 0) {
        outcome.reportPath = QStringLiteral("//fileserver/reports/Report_%1_PASS.csv").arg(outcome.serialNumber);
        outcome.reportSize = 1200 + number;
        outcome.reportModifiedUtc = outcome.timeUtc.addSecs(-600);
        outcome.reportSha256 = QCryptographicHash::hash(outcome.label.toUtf8(), QCryptographicHash::Sha256);
    }
    // Every origin, and the unknown one of a row added late from the scan log.
    static const QStringList origins{QStringLiteral("wedge"),  QStringLiteral("typed"),  QStringLiteral("paste"),
                                     QStringLiteral("camera"), QStringLiteral("serial"), QStringLiteral("unknown")};
    outcome.origin = origins.at(number % origins.size());
    return outcome;
}

inline RecordedAcknowledgement sampleAcknowledgement(const QString &station, int number)
{
    RecordedAcknowledgement acknowledgement;
    acknowledgement.id = QUuid::createUuid();
    acknowledgement.station = station;
    acknowledgement.appVersion = QStringLiteral("1.0.0");
    acknowledgement.timeUtc = firstScan.addSecs(number * 60 + 30);
    acknowledgement.utcOffsetSeconds = 7200;
    acknowledgement.failedLabel = QStringLiteral("OV23-C;%1").arg(number);
    acknowledgement.failedAtUtc = firstScan.addSecs(number * 60);
    acknowledgement.reason = QStringLiteral("relabelled");
    acknowledgement.by = number % 2 ? QStringLiteral("code") : QStringLiteral("button");
    acknowledgement.waitingScans = number % 4;
    return acknowledgement;
}
