/*
 * Keeps the entries together with a list of indexes for the rows that pass the filter. Each change
 * to the entries or the filter runs applyFilter(), which rebuilds the indexes and the match
 * counts; where shown rows change, this happens between the model's begin and end calls. data()
 * goes from row to index to entry, so the indexes must be rebuilt whenever the entries move.
 */
#include "scanlog/log_list_model.h"

void LogListModel::setEntries(QList<LogEntry> entries)
{
    beginResetModel();
    _entries = std::move(entries);
    applyFilter();
    endResetModel();
}

void LogListModel::prependEntry(const LogEntry &entry, qsizetype limit)
{
    // Makes room first: with limit 3 and three entries, one goes before the new one arrives. The
    // isEmpty() test ends the loop for a limit of 0 or less, and the new entry is still added.
    while (_entries.size() >= limit && !_entries.isEmpty()) {
        // The indexes ascend, so the oldest entry can only be the last row. If the filter hides
        // it, no row disappears and views are told nothing.
        const bool lastShown = !_rows.isEmpty() && _rows.last() == _entries.size() - 1;
        if (lastShown)
            beginRemoveRows({}, int(_rows.size() - 1), int(_rows.size() - 1));
        _entries.removeLast();
        applyFilter();
        if (lastShown)
            endRemoveRows();
    }
    const bool shown = isShown(entry);
    if (shown)
        beginInsertRows({}, 0, 0);
    // Moves every older entry up by one index, so the rows are rebuilt even when the new entry is
    // hidden.
    _entries.prepend(entry);
    applyFilter();
    if (shown)
        endInsertRows();
}

bool LogListModel::matchesSearch(const LogEntry &entry) const
{
    return _search.isEmpty() || entry.scannedText().contains(_search) || entry.foundText().contains(_search);
}

bool LogListModel::isShown(const LogEntry &entry) const
{
    // With Failure chosen the inner comparison is false, which equals success() just for failed
    // entries.
    return matchesSearch(entry) && (_outcome == Outcome::All || (_outcome == Outcome::Success) == entry.success());
}

void LogListModel::setFilter(const QString &search, Outcome outcome)
{
    // An unchanged filter must not reset the model, since a reset costs a view its place.
    if (search == _search && outcome == _outcome)
        return;
    beginResetModel();
    _search = search;
    _outcome = outcome;
    applyFilter();
    endResetModel();
}

void LogListModel::applyFilter()
{
    _rows.clear();
    _successMatches = 0;
    _failureMatches = 0;
    for (qsizetype i = 0; i < _entries.size(); ++i) {
        const LogEntry &entry = _entries.at(i);
        if (!matchesSearch(entry))
            continue;
        // Counted before the outcome is looked at, so choosing another outcome leaves both counts
        // as they are.
        ++(entry.success() ? _successMatches : _failureMatches);
        if (isShown(entry))
            _rows.append(i);
    }
}

int LogListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant LogListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LogEntry &entry = _entries.at(_rows.at(index.row()));
    switch (role) {
    case SuccessRole:
        return entry.success();
    case DateTextRole:
        return dateText(entry.timestamp());
    case ScannedTextRole:
        return shownText(entry.scannedText());
    case FoundTextRole:
        return shownText(entry.foundText());
    default:
        return {};
    }
}

QHash<int, QByteArray> LogListModel::roleNames() const
{
    return {
        {SuccessRole, "success"},
        {DateTextRole, "dateText"},
        {ScannedTextRole, "scannedText"},
        {FoundTextRole, "foundText"},
    };
}

QString LogListModel::dateText(const LocalTimestamp &timestamp)
{
    // From the stored fields, not through QDateTime: a time inside a daylight-saving gap
    // must show as recorded, not shifted by an hour.
    return timestamp.date().toString(u"dd.MM.yyyy") + u' ' + timestamp.time().toString(u"HH:mm:ss");
}

QString LogListModel::shownText(const QString &text)
{
    if (text.size() <= shownTextLimit)
        return text;
    // If the last unit kept would be the first half of a pair, the cut moves back by one, to 4095
    // units and the ellipsis.
    qsizetype shown = shownTextLimit;
    if (text.at(shown - 1).isHighSurrogate())
        --shown;
    return text.first(shown) + u'\u2026';
}
