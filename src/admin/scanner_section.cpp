/*
 * Keeps the page's edits of the suffix mode and the label field count apart from the running
 * ScannerSetup. showRunning() copies the running values in, and the setters change only those
 * copies. values() leaves out a count it cannot read without a word, so check() has to pass before
 * values() and removedKeys() are used. Separately, readRecentPasses() works out the field count of
 * logged passes, which useRecentPassFields() can put into the field.
 */
#include "admin/scanner_section.h"

#include "admin/admin_logging.h"
#include "core/assign_changed.h"
#include "core/detach.h"
#include "l10n/app_localizations.h"
#include "scanlog/log_service.h"

#include <QPointer>
#include <QScopeGuard>

#include <map>

void ScannerSection::setSuffixMode(ScannerSetup::Mode mode)
{
    if (assignChanged(_mode, mode))
        emit changed();
}

void ScannerSection::setFieldCount(const QString &count)
{
    if (count == _fieldCount)
        return;
    _fieldCount = count;
    // The problem belonged to the old text; the new text is judged at the next check().
    _fieldCountProblem.clear();
    emit changed();
}

void ScannerSection::useRecentPassFields()
{
    if (_recentPassFields > 0)
        setFieldCount(QString::number(_recentPassFields));
}

void ScannerSection::forgetLearnedSuffix()
{
    if (!_setup)
        return;
    // Both pointers are parameters, not captures: a coroutine copies parameters into its frame,
    // while captures would die with the lambda at the end of this statement.
    detach([](QPointer<ScannerSetup> setup, QPointer<ScannerSection> self) -> QCoro::Task<> {
        // What the scanner runs with is shown again whether the store forgot the suffix or not.
        const auto showRunning = qScopeGuard([self] {
            if (self)
                self->showRunning();
        });
        co_await setup->forgetLearned();
    }(_setup, this), lcAdmin);
}

void ScannerSection::showRunning()
{
    if (!_setup)
        return;
    _mode = _setup->suffixMode();
    _learned = _setup->learnedSuffix();
    _fieldCount = _setup->labelFieldCount() > 0 ? QString::number(_setup->labelFieldCount()) : QString();
    _fieldCountProblem.clear();
    emit changed();
}

bool ScannerSection::check(const AppLocalizations &texts)
{
    // Blank text passes, and removedKeys() trims the same way, so blank means removing the key.
    const bool usable = _fieldCount.trimmed().isEmpty() || ScannerSetup::fieldCountFromText(_fieldCount);
    _fieldCountProblem = usable ? QString() : texts.invalidLabelFieldCount();
    emit changed();
    return usable;
}

QList<std::pair<QString, QString>> ScannerSection::values() const
{
    QList<std::pair<QString, QString>> values;
    // Learning is the default: stored only once the plant has chosen otherwise.
    if (_mode != ScannerSetup::Mode::Auto || (_setup && _setup->suffixMode() != ScannerSetup::Mode::Auto))
        values.append({ScannerSetup::suffixKey, ScannerSetup::textOf(_mode)});
    if (const std::optional<int> count = ScannerSetup::fieldCountFromText(_fieldCount))
        values.append({ScannerSetup::labelFieldCountKey, QString::number(*count)});
    return values;
}

QStringList ScannerSection::removedKeys() const
{
    return _fieldCount.trimmed().isEmpty() ? QStringList{ScannerSetup::labelFieldCountKey} : QStringList();
}

QCoro::Task<> ScannerSection::readRecentPasses(LogService &log)
{
    QPointer<ScannerSection> self(this);
    QList<LogEntry> entries;
    try {
        entries = co_await log.getLogs();
    } catch (...) {
        co_return;
    }
    if (!self)
        co_return;
    // Newest first: the latest passes, and how many fields each had.
    std::map<int, int> counts;
    int passes = 0;
    for (const LogEntry &entry : std::as_const(entries)) {
        if (!entry.success())
            continue;
        // Fields are separators plus one: "A;B;C" has two semicolons and counts as 3.
        ++counts[int(entry.scannedText().count(QLatin1Char(';'))) + 1];
        if (++passes == passesLookedAt)
            break;
    }
    _recentPasses = passes;
    _recentPassFields = 0;
    int most = 0;
    for (const auto &[fields, count] : counts) {
        // The map runs from few fields to many, so a tie keeps the smaller count: 5 and 7 fields
        // with eight passes each give 5.
        if (count > most) {
            most = count;
            _recentPassFields = fields;
        }
    }
    // No passes at all also counts as agreement.
    _recentPassesAgree = counts.size() <= 1;
    emit changed();
}
