#pragma once

#include "scan/scanner_setup.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <utility>

class AppLocalizations;
class LogService;

// The administrator's scanner section: how the scanner ends a scan (and what the station
// learned of it), and how many fields the plant's labels have, with the count the latest passes
// had as the one to offer. Edits stay here until the page saves them in its one store job.
class ScannerSection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the administrator's page")
    Q_PROPERTY(ScannerSetup::Mode suffixMode READ suffixMode WRITE setSuffixMode NOTIFY changed)
    Q_PROPERTY(ScannerSetup::Suffix learnedSuffix READ learnedSuffix NOTIFY changed)
    // The plant's count as typed; empty for "at least five".
    Q_PROPERTY(QString fieldCount READ fieldCount WRITE setFieldCount NOTIFY changed)
    Q_PROPERTY(QString fieldCountProblem READ fieldCountProblem NOTIFY changed)
    // How many of the latest passes there were, and the count most of them had (0: none).
    Q_PROPERTY(int recentPasses READ recentPasses NOTIFY changed)
    Q_PROPERTY(int recentPassFields READ recentPassFields NOTIFY changed)
    Q_PROPERTY(bool recentPassesAgree READ recentPassesAgree NOTIFY changed)

public:
    // The passes looked at for the count to offer.
    static constexpr int passesLookedAt = 20;

    explicit ScannerSection(QObject *parent = nullptr) : QObject(parent) {}

    ScannerSetup::Mode suffixMode() const { return _mode; }
    void setSuffixMode(ScannerSetup::Mode mode);
    ScannerSetup::Suffix learnedSuffix() const { return _learned; }
    const QString &fieldCount() const { return _fieldCount; }
    void setFieldCount(const QString &count);
    const QString &fieldCountProblem() const { return _fieldCountProblem; }
    int recentPasses() const { return _recentPasses; }
    int recentPassFields() const { return _recentPassFields; }
    bool recentPassesAgree() const { return _recentPassesAgree; }

    Q_INVOKABLE void useRecentPassFields();
    // Forgets the learned suffix at once (in the store too): the next scan that ends in one teaches it.
    Q_INVOKABLE void forgetLearnedSuffix();

    void setSetup(ScannerSetup *setup) { _setup = setup; }
    // The fields show what the station uses.
    void showRunning();
    // Whether the edits can be stored; says why not.
    bool check(const AppLocalizations &texts);
    // The keys to store, and those to remove (a count left empty).
    QList<std::pair<QString, QString>> values() const;
    QStringList removedKeys() const;
    // Looks at the latest passes in the scan log.
    QCoro::Task<> readRecentPasses(LogService &log);

signals:
    void changed();

private:
    QPointer<ScannerSetup> _setup;
    ScannerSetup::Mode _mode = ScannerSetup::Mode::Auto;
    ScannerSetup::Suffix _learned = ScannerSetup::Suffix::Unknown;
    QString _fieldCount;
    QString _fieldCountProblem;
    int _recentPasses = 0;
    int _recentPassFields = 0;
    bool _recentPassesAgree = true;
};
