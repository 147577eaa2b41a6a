#pragma once

#include "record/recorded_outcome.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

class AppLocalizations;

// The outcomes a history search found, newest first, as rows for a ListView that builds its
// cards as they scroll into view.
class HistoryListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the history screen's state")

public:
    enum Role {
        PassedRole = Qt::UserRole + 1,
        TimeTextRole,
        LabelRole,
        StationRole,
        StatusTextRole,
        ReportPathRole,
        Sha256Role,
        Sha256ShortRole,
        // Where the scan came from, in the words of the page's language.
        OriginTextRole,
        // Empty when nobody was signed in (and in the rows made before operators were recorded).
        OperatorRole,
    };

    using QAbstractListModel::QAbstractListModel;

    const QList<RecordedOutcome> &outcomes() const { return _outcomes; }
    void setOutcomes(QList<RecordedOutcome> outcomes);
    // The language the rows' texts are in; the rows show a change at once.
    void setTexts(const AppLocalizations *texts);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // "yyyy-MM-dd HH:mm:ss" on the station's clock when the verdict was reached (its offset
    // then), which is what its operator saw; the same form the search's days are written in.
    static QString timeText(const RecordedOutcome &outcome);
    // The SHA-256 in lower-case hex; empty when no report was read.
    static QString sha256Text(const RecordedOutcome &outcome);
    // Its first and last eight digits around "…", enough to tell two reports apart at a glance.
    static QString sha256Short(const RecordedOutcome &outcome);
    // Where the scan came from, in words; "unknown" and any name this version does not know
    // (one a later version wrote into the plant's store) read as unknown.
    static QString originText(const RecordedOutcome &outcome, const AppLocalizations &texts);

private:
    QList<RecordedOutcome> _outcomes;
    const AppLocalizations *_texts = nullptr;
};
