#pragma once

#include "scan/scan_gate.h"

#include <QCoroTask>
#include <QStringList>

// A gate that holds while a test says so, for a made-up failed unit, with one reason to give;
// it keeps the labels scanned meanwhile and hands them over when acknowledged.
class HeldGate : public ScanGate
{
public:
    bool held = false;
    QStringList kept;

    bool holding() const override { return held; }
    QString heldLabel() const override { return held ? QStringLiteral("OV231699-C;000777") : QString(); }
    std::optional<HeldFailure> heldFailure() const override
    {
        if (!held)
            return std::nullopt;
        HeldFailure failure;
        failure.label = heldLabel();
        return failure;
    }
    int waitingCount() const override { return int(kept.size()); }
    const QStringList &reasons() const override { return _reasons; }
    bool isAcknowledgementCode(const QString &) const override { return false; }
    void keep(const KeptScan &scan) override
    {
        kept << scan.label;
        emit waitingChanged();
    }
    QCoro::Task<QStringList> acknowledge(QString, QString) override
    {
        held = false;
        emit holdChanged();
        co_return std::exchange(kept, {});
    }

private:
    QStringList _reasons{QStringLiteral("Retested")};
};
