#include "gate/fail_latch.h"

#include "core/app_error.h"
#include "core/assign_changed.h"
#include "core/detach.h"
#include "core/verified_file.h"
#include "gate/gate_logging.h"
#include "scan/scan_outcomes.h"
#include "settings/settings_store.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {

// Offered until load() finds a stored text with at least one line that is not blank.
const QStringList defaultReasons{QStringLiteral("relabelled"), QStringLiteral("set aside"),
                                 QStringLiteral("rescanned")};

// Appends one line through the verified write: the file is small (one line per failure) and
// is never left half written.
void appendLine(const QString &path, const QByteArray &line)
{
    QByteArray bytes;
    QFile existing(path);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            throw serviceException(QStringLiteral("Cannot read ") + QDir::toNativeSeparators(path) +
                                   QStringLiteral(": ") + existing.errorString());
        bytes = existing.readAll();
        // Closed before the new file is renamed over it: Windows refuses to replace a file
        // that is still open, and every acknowledgement after the first would fail.
        existing.close();
        if (!bytes.isEmpty() && !bytes.endsWith('\n'))
            bytes.append('\n');
    }
    VerifiedFile::replace(path, bytes + line + '\n');
}

} // namespace

FailLatch::FailLatch(ScanOutcomes &outcomes, SettingsStore &store, QObject *parent)
    : ScanGate(parent), _store(store), _reasons(defaultReasons), _clock(&StationClock::standard())
{
    connect(&outcomes, &ScanOutcomes::scanProcessed, this, &FailLatch::hold);
    connect(&_recordLimit, &ClockTimer::timeout, this, [this] {
        recordAnswered(std::nullopt,
                       QStringLiteral("The record did not answer within %1 s").arg(_recordLimit.interval() / 1000));
    });
}

QCoro::Task<> FailLatch::load()
{
    QPointer<FailLatch> self(this);
    QFuture<QList<std::optional<QString>>> reading = _store.run([](SettingsAccess &access) {
        return QList<std::optional<QString>>{access.read(enabledKey), access.read(acknowledgementCodeKey),
                                             access.read(reasonsKey), access.read(holdKey),
                                             access.read(repeatIsFailureKey)};
    });
    QList<std::optional<QString>> stored;
    try {
        stored = co_await reading;
    } catch (...) {
        if (!self)
            co_return;
        // Fail closed: whether a hold was stored is unknown, so the station holds until someone
        // acknowledges, and the reason is said.
        _loadProblem = errorText(std::current_exception());
        if (!_held) {
            HeldFailure unknown;
            unknown.time = _clock->wallTime();
            _held = unknown;
            emit holdChanged();
        }
        emit storeProblemChanged();
        co_return;
    }
    if (!self)
        co_return;
    if (!_loadProblem.isEmpty()) {
        _loadProblem.clear();
        emit storeProblemChanged();
    }
    _enabled = stored[0].value_or(QString()) == QLatin1String("true");
    _acknowledgementCode = stored[1].value_or(QString()).trimmed();
    _repeatIsFailure = stored[4].value_or(QString()) == QLatin1String("true");
    if (stored[2]) {
        QStringList reasons;
        for (const QString &line : stored[2]->split(u'\n'))
            if (!line.trimmed().isEmpty())
                reasons.append(line.trimmed());
        if (!reasons.isEmpty())
            _reasons = reasons;
    }
    emit settingsChanged();
    if (stored[3]) {
        const QJsonObject hold = QJsonDocument::fromJson(stored[3]->toUtf8()).object();
        // A hold that cannot be read still holds: a failure is never lifted by damage.
        const auto timeOf = [this](const QJsonValue &value) {
            return LocalTimestamp::fromString(value.toString())
                .value_or(_clock->wallTime());
        };
        _held = HeldFailure{.label = hold.value(QStringLiteral("label")).toString(),
                            .time = timeOf(hold.value(QStringLiteral("time"))),
                            .message = hold.value(QStringLiteral("message")).toString(),
                            .report = hold.value(QStringLiteral("report")).toString(),
                            .reportCut = hold.value(QStringLiteral("reportCut")).toBool(),
                            .foundInRecord = hold.value(QStringLiteral("foundInRecord")).toBool()};
        _waiting.clear();
        const QJsonArray labels = hold.value(QStringLiteral("waiting")).toArray();
        const QJsonArray scannedAt = hold.value(QStringLiteral("waitingScannedAt")).toArray();
        // A hold stored without the scans' moments gives them the moment it is read: the
        // latest they can have been scanned.
        for (qsizetype i = 0; i < labels.size(); ++i)
            _waiting.append({labels[i].toString(), timeOf(i < scannedAt.size() ? scannedAt[i] : QJsonValue())});
        emit holdChanged();
        emit waitingChanged();
    }
}

bool FailLatch::isAcknowledgementCode(const QString &label) const
{
    // Without the first test, an empty label would match when no code is set.
    return !_acknowledgementCode.isEmpty() && label == _acknowledgementCode;
}

bool FailLatch::holdsOn(const ScanOutcome &outcome) const
{
    return _enabled && !_held && !(outcome.passed && outcome.storeError.isEmpty() && !outcome.heldAsDuplicate);
}

void FailLatch::awaitRecord(int limitMs)
{
    _deciding = true;
    _recordLimit.setClock(*_clock);
    _recordLimit.setInterval(limitMs);
    _recordLimit.start();
}

void FailLatch::recordAnswered(const std::optional<HeldFailure> &held, const QString &problem)
{
    if (!_deciding)
        return;
    _deciding = false;
    _recordLimit.stop();
    if (!problem.isEmpty())
        qCWarning(lcGate).noquote() << QStringLiteral("Sperre aus dem Verlauf nicht geprüft: ") + problem;
    if (held && !_held) {
        qCWarning(lcGate).noquote() << QStringLiteral("Gesperrter Fehler ohne Quittierung im Verlauf: ") + held->label;
        _held = held;
        _held->foundInRecord = true;
        // From now on the settings hold it too, and say where it came from.
        storeHold();
        emit holdChanged();
    }
    emit decided();
}

void FailLatch::hold(const ScanOutcome &outcome)
{
    if (!holdsOn(outcome))
        return;
    _held = HeldFailure{.label = outcome.label,
                        .time = outcome.time,
                        .message = outcome.statusText,
                        .report = outcome.shownReport,
                        .reportCut = outcome.shownReportCut};
    storeHold();
    emit holdChanged();
}

QStringList FailLatch::waiting() const
{
    QStringList labels;
    for (const KeptScan &scan : _waiting)
        labels.append(scan.label);
    return labels;
}

void FailLatch::keep(const KeptScan &scan)
{
    _waiting.append(scan);
    if (!_acknowledging)
        storeHold();
    emit waitingChanged();
}

void FailLatch::storeHold()
{
    QJsonArray waiting;
    QJsonArray scannedAt;
    for (const KeptScan &scan : std::as_const(_waiting)) {
        waiting.append(scan.label);
        scannedAt.append(scan.scannedAt.toString());
    }
    const HeldFailure held = _held.value_or(HeldFailure{});
    const QJsonObject hold{{QStringLiteral("label"), held.label},
                           {QStringLiteral("time"), _held ? held.time.toString() : QString()},
                           {QStringLiteral("waiting"), waiting},
                           {QStringLiteral("waitingScannedAt"), scannedAt},
                           {QStringLiteral("message"), held.message},
                           {QStringLiteral("report"), held.report},
                           {QStringLiteral("reportCut"), held.reportCut},
                           {QStringLiteral("foundInRecord"), held.foundInRecord}};
    const QString text = QString::fromUtf8(QJsonDocument(hold).toJson(QJsonDocument::Compact));
    // Queued behind every earlier write of the store. The hold stays in effect on screen
    // whatever happens; a failure is said, since a restart would then lift it.
    detach([](QPointer<FailLatch> self, SettingsStore &store, QString json, quint64 issued) -> QCoro::Task<> {
        QString problem;
        try {
            co_await store.setValue(holdKey, json);
        } catch (...) {
            problem = errorText(std::current_exception());
            qCWarning(lcGate).noquote() << QStringLiteral("Sperre nicht gespeichert: ") + problem;
        }
        if (self && issued == self->_storesIssued)
            self->setStoreProblem(problem);
    }(QPointer<FailLatch>(this), _store, text, ++_storesIssued), lcGate);
}

void FailLatch::setStoreProblem(const QString &problem)
{
    if (assignChanged(_storeProblem, problem))
        emit storeProblemChanged();
}

QCoro::Task<QStringList> FailLatch::acknowledge(QString reason, QString how)
{
    QPointer<FailLatch> self(this);
    if (!_held || _acknowledging)
        co_return QStringList();
    GateAcknowledgement acknowledgement{.time = _clock->wallTime(),
                                              .failedLabel = _held->label,
                                              .failedAt = _held->time,
                                              .reason = reason,
                                              .by = how,
                                              .waitingScans = int(_waiting.size()),
                                              .operatorId = _operators ? _operators->currentOperator() : QString(),
                                              .keptScans = {}};
    const QJsonObject line{{QStringLiteral("time"), acknowledgement.time.toString()},
                           {QStringLiteral("failedLabel"), acknowledgement.failedLabel},
                           {QStringLiteral("failedAt"), acknowledgement.failedAt.toString()},
                           {QStringLiteral("reason"), reason},
                           {QStringLiteral("by"), how},
                           // null while nobody is signed in.
                           {QStringLiteral("operator"), acknowledgement.operatorId.isEmpty()
                                                            ? QJsonValue(QJsonValue::Null)
                                                            : QJsonValue(acknowledgement.operatorId)},
                           {QStringLiteral("waitingScans"), acknowledgement.waitingScans}};
    const QByteArray bytes = QJsonDocument(line).toJson(QJsonDocument::Compact);
    // On the store's queue: the acknowledgement and the hold's removal are written in order,
    // and no other process of ours writes the file at the same time.
    QFuture<void> writing = _store.run([bytes](SettingsAccess &access) {
        appendLine(QDir(access.directory()).filePath(acknowledgementsFileName), bytes);
        access.remove(holdKey);
    });
    _acknowledging = true;
    try {
        co_await writing;
    } catch (...) {
        if (self) {
            _acknowledging = false;
            storeHold(); // with the scans kept meanwhile
        }
        throw;
    }
    if (!self)
        co_return QStringList();
    _acknowledging = false;
    const QStringList waiting = this->waiting();
    _held.reset();
    // The hold is gone from the store and from the screen: nothing is left to say about it.
    ++_storesIssued;
    _loadProblem.clear();
    _storeProblem.clear();
    emit storeProblemChanged();
    // With the scans kept while the acknowledgement was written.
    acknowledgement.keptScans = std::exchange(_waiting, {});
    emit holdChanged();
    emit waitingChanged();
    emit acknowledged(acknowledgement);
    co_return waiting;
}
