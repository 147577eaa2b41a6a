#pragma once

#include "scanlog/log_entry.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The log entries a log viewer shows, in stored order (newest first), as rows for a
// ListView that builds its cards only as they scroll into view. A search text and an
// outcome filter narrow the rows; the entries themselves stay whole.
//
// A card shows only the beginning of a long scanned or found text: laying out a text of
// megabytes (a hand-edited or foreign store) holds the window for minutes, and even its
// back arrow. The search and the exports take the whole text.
class LogListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the log viewer's state")

public:
    enum Role {
        SuccessRole = Qt::UserRole + 1,
        DateTextRole,
        ScannedTextRole,
        FoundTextRole,
    };

    // Which outcomes the rows show.
    enum class Outcome { All, Success, Failure };
    Q_ENUM(Outcome)

    using QAbstractListModel::QAbstractListModel;

    const QList<LogEntry> &entries() const { return _entries; }
    bool isEmpty() const { return _entries.isEmpty(); }
    void setEntries(QList<LogEntry> entries);
    // A newly stored entry in front; the oldest goes once more than `limit` are there, as
    // in the store. Rows are inserted and removed, not reset, so the view keeps its place.
    void prependEntry(const LogEntry &entry, qsizetype limit);
    // Rows whose scanned or found text contains the search text (case-sensitive), of the
    // outcome chosen.
    void setFilter(const QString &search, Outcome outcome);
    const QString &search() const { return _search; }
    Outcome outcome() const { return _outcome; }
    // Entries matching the search text, whatever their outcome, and of each outcome.
    int matchingCount() const { return _successMatches + _failureMatches; }
    int successMatches() const { return _successMatches; }
    int failureMatches() const { return _failureMatches; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A card's date: "dd.MM.yyyy HH:mm:ss" of the recorded wall-clock time.
    static QString dateText(const LocalTimestamp &timestamp);

    // The longest label the scanner field takes, so that a station's own entries show whole;
    // a card of this much text is still laid out at once.
    static constexpr qsizetype shownTextLimit = 4096;
    // A card's scanned or found text: the text itself up to shownTextLimit UTF-16 units,
    // otherwise its beginning and "…", never ending in half a surrogate pair.
    static QString shownText(const QString &text);

private:
    void applyFilter();
    bool matchesSearch(const LogEntry &entry) const;
    bool isShown(const LogEntry &entry) const;

    QList<LogEntry> _entries;
    QString _search;
    Outcome _outcome = Outcome::All;
    // Indexes into _entries of the rows shown.
    QList<qsizetype> _rows;
    int _successMatches = 0;
    int _failureMatches = 0;
};
