#pragma once

#include "scanlog/log_entry.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The log entries a log viewer shows, in stored order (newest first), as rows for a
// ListView that builds its cards only as they scroll into view.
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

    using QAbstractListModel::QAbstractListModel;

    const QList<LogEntry> &entries() const { return _entries; }
    bool isEmpty() const { return _entries.isEmpty(); }
    void setEntries(QList<LogEntry> entries);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A card's date: "dd.MM.yyyy HH:mm:ss" of the recorded wall-clock time.
    static QString dateText(const LocalTimestamp &timestamp);

private:
    QList<LogEntry> _entries;
};
