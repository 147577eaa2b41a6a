/*
 * Drives the history screen: checks the search form, asks the chosen source for outcomes or reads
 * the audit trail, and saves what is shown as CSV. The slow steps are coroutines that can resume
 * when the screen is gone, so each holds a QPointer to the state and tests it before touching a
 * member. The search and the audit reading also number their runs, so that an overtaken one drops
 * its answer.
 */
#include "record/history_screen_state.h"

#include "core/app_error.h"
#include "core/detach.h"
#include "platform/clipboard.h"
#include "platform/save_destination.h"
#include "record/history_export.h"
#include "record/record_logging.h"

#include <QPointer>

HistoryScreenState::HistoryScreenState(OutcomeSearch *local, OutcomeSearch *plant, Clipboard &clipboard,
                                       QObject *parent)
    : LocalizedScreenState(parent)
    , _local(local)
    , _plant(plant)
    , _audit(nullptr)
    , _clipboard(clipboard)
{
    connect(&_results, &QAbstractItemModel::modelReset, this, &HistoryScreenState::resultsChanged);
    // The form's problem is worded in the current language.
    connect(this, &LocalizedScreenState::l10nChanged, this, &HistoryScreenState::formChanged);
    // Set here as well, because the signal below comes only with a later change of language.
    _results.setTexts(&texts());
    connect(this, &LocalizedScreenState::l10nChanged, this, [this] { _results.setTexts(&texts()); });
    connect(this, &LocalizedScreenState::l10nChanged, this, &HistoryScreenState::auditChanged);
}


void HistoryScreenState::setAuditShown(bool shown)
{
    if (shown == _auditShown)
        return;
    _auditShown = shown;
    emit auditChanged();
    emit resultsChanged();
    // Each time the trail is shown it is read afresh. Hiding it does not stop a reading under way,
    // which still stores its rows.
    if (shown)
        detach(_readAudit(), lcRecord);
}

QCoro::Task<> HistoryScreenState::_readAudit()
{
    QPointer<HistoryScreenState> self(this);
    // If reading 1 still waits when reading 2 starts, the counter stands at 2 and reading 1
    // discards its rows on resuming. It is raised before the test for a source, so that the
    // unavailable state also outlasts an older reading.
    const quint64 read = ++_auditReads;
    if (!_audit) {
        _auditPhase = Phase::Unavailable;
        emit auditChanged();
        emit resultsChanged();
        co_return;
    }
    _auditPhase = Phase::Searching;
    emit auditChanged();
    emit resultsChanged();
    QList<SettingsAuditRow> rows;
    QString failure;
    try {
        rows = co_await _audit->auditTrail(auditLimit);
    } catch (...) {
        failure = ::errorText(std::current_exception());
    }
    // The pointer is tested first, as the counter is a member and cannot be read once the state is
    // gone.
    if (!self || read != _auditReads)
        co_return;
    // After a failure the rows are empty, so those of an earlier reading do not stay beside the
    // error.
    _auditRows = rows;
    _auditPhase = !failure.isEmpty() ? Phase::Failed : rows.isEmpty() ? Phase::NoneFound : Phase::Found;
    if (!failure.isEmpty())
        _errorText = failure;
    emit auditChanged();
    emit resultsChanged();
}

QVariantList HistoryScreenState::auditRows() const
{
    // Only a value that was not set gets the wording for none; an empty text is shown as it is.
    const auto value = [this](const std::optional<QString> &text) { return text.value_or(texts().auditNoValue()); };
    QVariantList rows;
    for (const SettingsAuditRow &row : _auditRows)
        rows.append(QVariantMap{
            {QStringLiteral("time"), row.timeUtc.toTimeZone(_zone).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
            {QStringLiteral("changedBy"), row.changedBy},
            // Changed with the application closed: what an auditor looks at first.
            {QStringLiteral("outside"), row.changedBy == QStringLiteral("changed outside the application")},
            {QStringLiteral("key"), row.key},
            {QStringLiteral("oldValue"), value(row.oldValue)},
            {QStringLiteral("newValue"), value(row.newValue)},
            {QStringLiteral("station"), row.station}});
    return rows;
}

void HistoryScreenState::setField(QString &field, const QString &text)
{
    if (field == text)
        return;
    field = text;
    emit formChanged();
}

// Gives three answers: a null date for an empty field, meaning no limit; nothing for a text that
// is not a day; otherwise the date. Callers have to test the optional first and isValid() after
// it.
std::optional<QDate> HistoryScreenState::parseDay(const QString &text)
{
    const QString day = text.trimmed();
    if (day.isEmpty())
        return QDate();
    // Exactly four, two and two digits: "2024-3-5" would be read, but could be a slip.
    if (day.size() != 10)
        return std::nullopt;
    const QDate date = QDate::fromString(day, QStringLiteral("yyyy-MM-dd"));
    // Ten characters can still name no day, as "2024-02-30" does.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString HistoryScreenState::formProblem() const
{
    const std::optional<QDate> from = parseDay(_fromDay);
    const std::optional<QDate> to = parseDay(_toDay);
    if (!from || !to)
        return texts().historyDateInvalid();
    // Reversal needs both days. The same day twice is allowed and searches that one day.
    if (from->isValid() && to->isValid() && *from > *to)
        return texts().historyDatesReversed();
    return {};
}

std::optional<HistoryQuery> HistoryScreenState::query() const
{
    const std::optional<QDate> from = parseDay(_fromDay);
    const std::optional<QDate> to = parseDay(_toDay);
    // An unreadable day is a form problem too, so past this point both optionals hold a value and
    // may be dereferenced.
    if (!formProblem().isEmpty())
        return std::nullopt;
    HistoryQuery query;
    query.serialNumber = _serialNumber.trimmed();
    query.orderNumber = _orderNumber.trimmed();
    query.labelContains = _labelPart.trimmed();
    query.operatorId = _operatorId.trimmed();
    // Days are counted in the screen's zone and searched in UTC. One hour ahead of UTC, 2024-03-05
    // as both limits runs from 2024-03-04 23:00:00.000 to 2024-03-05 22:59:59.999.
    if (from->isValid())
        query.fromUtc = from->startOfDay(_zone).toUTC();
    // The last millisecond before the next day begins: a day that ends in a shift of the
    // clocks still ends where the next one starts.
    if (to->isValid())
        query.toUtc = to->addDays(1).startOfDay(_zone).addMSecs(-1).toUTC();
    // One row more than is shown: if it arrives, _search() knows that more exist without a
    // separate count, and cuts it off.
    query.limit = shownLimit + 1;
    return query;
}

QString HistoryScreenState::suggestedFileName(const QDateTime &now, bool audit)
{
    return (audit ? QStringLiteral("ostrevan_audit_") : QStringLiteral("ostrevan_history_")) +
           now.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".csv");
}

void HistoryScreenState::setSource(Source source)
{
    // The plant cannot be chosen without a search for it. The local source can be, even when it is
    // null; _search() then shows it as unavailable.
    if (source == _source || (source == Source::Plant && !_plant))
        return;
    _source = source;
    emit sourceChanged();
    // The matches shown belong to the other source: the same search is asked of this one.
    if (_phase != Phase::NotSearched)
        detach(_search(), lcRecord);
}

void HistoryScreenState::show(Phase phase, QList<RecordedOutcome> outcomes, bool moreExist, QString errorText)
{
    // These are set before the model is filled, because its reset raises resultsChanged and
    // whoever listens reads them at that moment.
    _phase = phase;
    _moreExist = moreExist;
    _errorText = std::move(errorText);
    // Announces the change once the model is reset.
    _results.setOutcomes(std::move(outcomes));
}

void HistoryScreenState::copySha256(int row)
{
    if (row < 0 || row >= _results.rowCount())
        return;
    const QString hex = HistoryListModel::sha256Text(_results.outcomes().at(row));
    // An outcome without a report has no digest; the clipboard then keeps what it held.
    if (hex.isEmpty())
        return;
    try {
        _clipboard.setText(hex);
        emit snackRequested(texts().historySha256Copied());
    } catch (...) {
        emit snackRequested(texts().errorPrefix(::errorText(std::current_exception())));
    }
}

// Every step may outlive its screen: after each wait it stops quietly once the state is gone.

QCoro::Task<> HistoryScreenState::_search()
{
    // An invalid form ends here, before the counter is raised, so a search already under way still
    // delivers its matches.
    const std::optional<HistoryQuery> wanted = query();
    if (!wanted)
        co_return;
    OutcomeSearch *source = _source == Source::Plant ? _plant : _local;
    const quint64 thisSearch = ++_searches;
    if (!source) {
        show(Phase::Unavailable);
        co_return;
    }
    QPointer<HistoryScreenState> self(this);
    show(Phase::Searching);
    try {
        // Named: g++ 12 mishandles temporaries inside a co_await expression.
        QCoro::Task<QList<RecordedOutcome>> searching = source->search(*wanted);
        QList<RecordedOutcome> found = co_await std::move(searching);
        // A later search, or another source, has taken the screen meanwhile.
        if (!self || thisSearch != _searches)
            co_return;
        const bool more = found.size() > shownLimit;
        if (more)
            found.resize(shownLimit);
        // Worked out before the list is moved into show(), after which it could no longer be asked
        // whether it is empty.
        const Phase phase = found.isEmpty() ? Phase::NoneFound : Phase::Found;
        show(phase, std::move(found), more);
    } catch (...) {
        const QString error = ::errorText(std::current_exception());
        // An overtaken search's failure is dropped as well, or it would replace the newer search's
        // matches with an error.
        if (!self || thisSearch != _searches)
            co_return;
        show(Phase::Failed, {}, false, error);
    }
}

QCoro::Task<> HistoryScreenState::_exportCsv()
{
    if (!exportEnabled())
        co_return;
    QPointer<HistoryScreenState> self(this);
    // The matches as they are now: a search started while the dialog is open changes nothing here.
    const bool audit = _auditShown;
    // The bytes are made before the first wait and belong to the coroutine, so they do not depend
    // on the rows or the screen later.
    const QByteArray csv = (audit ? HistoryExport::auditAsCsv(_auditRows) : HistoryExport::asCsv(_results.outcomes())).toUtf8();
    // Named steps: g++ 12 mishandles temporaries inside a co_await expression.
    const QString fileName = suggestedFileName(_clock(), audit);
    QCoro::Task<std::optional<QString>> asking = SaveDestination::ask(
        _saveDialog, _replaceDialog, {texts().historySave(), fileName, QStringLiteral("csv")});
    const std::optional<QString> path = co_await std::move(asking);
    // Without a path a dialog was dismissed, and the export ends with no message.
    if (!self || !path)
        co_return;
    try {
        // The path and the bytes are passed by value, so the writing can go on when the screen
        // closes; only the message is then left out.
        QCoro::Task<> writing = SaveDestination::write(*path, csv);
        co_await std::move(writing);
        if (self)
            emit snackRequested(texts().historySaved(*path));
    } catch (...) {
        const QString error = ::errorText(std::current_exception());
        if (self)
            emit snackRequested(texts().errorSaving(error));
    }
}
