/*
 * Presents recorded outcomes to a view as a flat list of rows. A new list replaces the old one
 * inside a model reset; data() then finds the outcome by its row and returns a field or the text a
 * static helper makes of it. Of those texts only the origin's depends on the language, so a change
 * of language refreshes that role alone.
 */
#include "record/history_list_model.h"

#include "l10n/app_localizations.h"
#include "l10n/app_localizations_en.h"

void HistoryListModel::setOutcomes(QList<RecordedOutcome> outcomes)
{
    beginResetModel();
    _outcomes = std::move(outcomes);
    endResetModel();
}

void HistoryListModel::setTexts(const AppLocalizations *texts)
{
    // Only the pointer is kept, and data() reads through it later: the texts must live until they
    // are replaced or the model is gone.
    _texts = texts;
    if (!_outcomes.isEmpty())
        emit dataChanged(index(0), index(int(_outcomes.size()) - 1), {OriginTextRole});
}

int HistoryListModel::rowCount(const QModelIndex &parent) const
{
    // A row has no children, so a valid parent counts none.
    return parent.isValid() ? 0 : int(_outcomes.size());
}

QVariant HistoryListModel::data(const QModelIndex &index, int role) const
{
    // Turns away an invalid index, another model's, a child's or a row past the end, which keeps
    // at() below in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RecordedOutcome &outcome = _outcomes.at(index.row());
    switch (role) {
    case PassedRole:
        return outcome.passed;
    case TimeTextRole:
        return timeText(outcome);
    case LabelRole:
        return outcome.label;
    case StationRole:
        return outcome.station;
    case StatusTextRole:
        return outcome.statusText;
    case ReportPathRole:
        return outcome.reportPath;
    case Sha256Role:
        return sha256Text(outcome);
    case Sha256ShortRole:
        return sha256Short(outcome);
    case OriginTextRole: {
        // English stands in as long as no texts were set.
        static const AppLocalizationsEn fallback;
        return originText(outcome, _texts ? *_texts : fallback);
    }
    case OperatorRole:
        return outcome.operatorId;
    default:
        return {};
    }
}

QHash<int, QByteArray> HistoryListModel::roleNames() const
{
    return {
        {PassedRole, "passed"},
        {TimeTextRole, "timeText"},
        {LabelRole, "label"},
        {StationRole, "station"},
        {StatusTextRole, "statusText"},
        {ReportPathRole, "reportPath"},
        {Sha256Role, "sha256"},
        {Sha256ShortRole, "sha256Short"},
        {OriginTextRole, "originText"},
        {OperatorRole, "operatorId"},
    };
}

QString HistoryListModel::timeText(const RecordedOutcome &outcome)
{
    return outcome.timeUtc.toOffsetFromUtc(outcome.utcOffsetSeconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString HistoryListModel::sha256Text(const RecordedOutcome &outcome)
{
    return QString::fromLatin1(outcome.reportSha256.toHex());
}

QString HistoryListModel::sha256Short(const RecordedOutcome &outcome)
{
    const QString hex = sha256Text(outcome);
    // 8 + 1 + 8 = 17, so a text of up to 17 characters would gain nothing from the cut. The 64
    // digits of a digest become 17 characters; an empty text stays empty.
    return hex.size() <= 17 ? hex : hex.left(8) + u'…' + hex.right(8);
}

QString HistoryListModel::originText(const RecordedOutcome &outcome, const AppLocalizations &texts)
{
    // A name that is not known becomes -1, which none of the cases takes, and so reaches the
    // unknown text below.
    switch (scanOriginNamed(outcome.origin).value_or(ScanOrigin(-1))) {
    case ScanOrigin::Wedge:
        return texts.originWedge();
    case ScanOrigin::Typed:
        return texts.originTyped();
    case ScanOrigin::Paste:
        return texts.originPaste();
    case ScanOrigin::Camera:
        return texts.originCamera();
    case ScanOrigin::Serial:
        return texts.originSerial();
    }
    return texts.originUnknown();
}
