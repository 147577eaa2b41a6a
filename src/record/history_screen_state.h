#pragma once

#include "core/detach.h"
#include "l10n/localized_screen_state.h"
#include "platform/dialog_channel.h"
#include "record/audit_trail_source.h"
#include "record/history_list_model.h"
#include "record/outcome_search.h"
#include "record/record_logging.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QTimeZone>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class Clipboard;

// The history screen's state: finds a unit's outcomes in the station's own record or the
// plant's store, by serial number, order number, a part of the label and a range of days,
// and exports the matches as CSV for an auditor. HistoryScreen.qml draws it.
class HistoryScreenState : public LocalizedScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the Station for its page")
    // The search form as typed; every field that is not blank narrows the search.
    Q_PROPERTY(QString serialNumber READ serialNumber WRITE setSerialNumber NOTIFY formChanged)
    Q_PROPERTY(QString orderNumber READ orderNumber WRITE setOrderNumber NOTIFY formChanged)
    Q_PROPERTY(QString labelPart READ labelPart WRITE setLabelPart NOTIFY formChanged)
    // The operator's ID, matched whole.
    Q_PROPERTY(QString operatorId READ operatorId WRITE setOperatorId NOTIFY formChanged)
    // Days on this station's calendar, "yyyy-MM-dd", both included.
    Q_PROPERTY(QString fromDay READ fromDay WRITE setFromDay NOTIFY formChanged)
    Q_PROPERTY(QString toDay READ toDay WRITE setToDay NOTIFY formChanged)
    Q_PROPERTY(bool fromDayInvalid READ fromDayInvalid NOTIFY formChanged)
    Q_PROPERTY(bool toDayInvalid READ toDayInvalid NOTIFY formChanged)
    // What keeps the form from being searched, in the current language; empty when nothing.
    Q_PROPERTY(QString formProblem READ formProblem NOTIFY formChanged)
    Q_PROPERTY(Source source READ source WRITE setSource NOTIFY sourceChanged)
    // Whether the plant's store can be chosen at all.
    Q_PROPERTY(bool plantAvailable READ plantAvailable CONSTANT)
    Q_PROPERTY(Phase phase READ phase NOTIFY resultsChanged)
    Q_PROPERTY(HistoryListModel *results READ results CONSTANT)
    // More outcomes match than are shown.
    Q_PROPERTY(bool moreExist READ moreExist NOTIFY resultsChanged)
    // Why the last search failed, as the source said it.
    Q_PROPERTY(QString errorText READ errorText NOTIFY resultsChanged)
    Q_PROPERTY(bool exportEnabled READ exportEnabled NOTIFY resultsChanged)
    // Opened with {title, fileName, extension, nameFilter}; answered with the chosen path or file URL.
    Q_PROPERTY(DialogChannel *saveDialog READ saveDialog CONSTANT)
    // Asks before a file is replaced: the platform's save dialog is told not to.
    Q_PROPERTY(DialogChannel *replaceDialog READ replaceDialog CONSTANT)
    // The audit trail of the plant's settings instead of the outcomes; read each time it is shown.
    Q_PROPERTY(bool auditShown READ auditShown WRITE setAuditShown NOTIFY auditChanged)
    Q_PROPERTY(Phase auditPhase READ auditPhase NOTIFY auditChanged)
    // Newest first, each {time (local), changedBy, outside, key, oldValue, newValue, station}; a value not
    // set reads as such in the current language.
    Q_PROPERTY(QVariantList auditRows READ auditRows NOTIFY auditChanged)

public:
    enum class Source { Local, Plant };
    Q_ENUM(Source)
    // NotSearched until the first search; Failed shows errorText.
    enum class Phase { NotSearched, Searching, Found, NoneFound, Failed, Unavailable };
    Q_ENUM(Phase)
    using Clock = std::function<QDateTime()>;

    // The most outcomes a search shows; one more is asked for, to tell whether there are more.
    static constexpr int shownLimit = 500;

    // `plant` may be null: the station keeps its record to itself.
    HistoryScreenState(OutcomeSearch *local, OutcomeSearch *plant, Clipboard &clipboard, QObject *parent = nullptr);

    // The audit trail of the plant's settings the Audit view shows; none: it is unavailable.
    void setAuditSource(AuditTrailSource *source) { _audit = source; }
    // The most audit rows shown and exported: years of a station's changes.
    static constexpr int auditLimit = 10000;

    const QString &serialNumber() const { return _serialNumber; }
    void setSerialNumber(const QString &text) { setField(_serialNumber, text); }
    const QString &orderNumber() const { return _orderNumber; }
    void setOrderNumber(const QString &text) { setField(_orderNumber, text); }
    const QString &labelPart() const { return _labelPart; }
    void setLabelPart(const QString &text) { setField(_labelPart, text); }
    const QString &operatorId() const { return _operatorId; }
    void setOperatorId(const QString &text) { setField(_operatorId, text); }
    const QString &fromDay() const { return _fromDay; }
    void setFromDay(const QString &text) { setField(_fromDay, text); }
    const QString &toDay() const { return _toDay; }
    void setToDay(const QString &text) { setField(_toDay, text); }
    bool fromDayInvalid() const { return !parseDay(_fromDay); }
    bool toDayInvalid() const { return !parseDay(_toDay); }
    QString formProblem() const;
    Source source() const { return _source; }
    void setSource(Source source);
    bool plantAvailable() const { return _plant != nullptr; }
    Phase phase() const { return _phase; }
    HistoryListModel *results() { return &_results; }
    bool moreExist() const { return _moreExist; }
    const QString &errorText() const { return _errorText; }
    bool exportEnabled() const { return _auditShown ? _auditPhase == Phase::Found : _phase == Phase::Found; }
    bool auditShown() const { return _auditShown; }
    void setAuditShown(bool shown);
    Phase auditPhase() const { return _auditPhase; }
    QVariantList auditRows() const;
    DialogChannel *saveDialog() { return &_saveDialog; }
    DialogChannel *replaceDialog() { return &_replaceDialog; }

    // The zone whose days the form names; the system's unless replaced.
    void setTimeZone(const QTimeZone &zone) { _zone = zone; }
    // The local time that names exported files; the wall clock unless replaced.
    void setClock(Clock clock) { _clock = std::move(clock); }

    // The query the form stands for; nothing while the form has a problem. Blanks around a
    // field's text do not count; the days become UTC bounds from the first day's 00:00:00.000
    // to the last day's 23:59:59.999 in the zone.
    std::optional<HistoryQuery> query() const;
    // A day as the form takes it: blank for none, otherwise exactly "yyyy-MM-dd". Nothing for
    // a text that is no day.
    static std::optional<QDate> parseDay(const QString &text);
    // "ostrevan_history_" + yyyyMMdd_HHmmss + ".csv"; "ostrevan_audit_…" for the audit trail.
    static QString suggestedFileName(const QDateTime &now, bool audit = false);

    // What the view calls; none of it is awaited by the view.
    Q_INVOKABLE void search() { detach(_search(), lcRecord); }
    Q_INVOKABLE void exportCsv() { detach(_exportCsv(), lcRecord); }
    Q_INVOKABLE void copySha256(int row);

signals:
    void formChanged();
    void sourceChanged();
    void resultsChanged();
    void auditChanged();
    // A transient notice for the operator, already in the current language.
    void snackRequested(const QString &text);

private:
    friend class TestHistory;
    QCoro::Task<> _search();
    QCoro::Task<> _exportCsv();
    QCoro::Task<> _readAudit();
    void setField(QString &field, const QString &text);
    void show(Phase phase, QList<RecordedOutcome> outcomes = {}, bool moreExist = false, QString errorText = {});

    OutcomeSearch *_local;
    OutcomeSearch *_plant;
    AuditTrailSource *_audit;
    Clipboard &_clipboard;
    bool _auditShown = false;
    Phase _auditPhase = Phase::NotSearched;
    QList<SettingsAuditRow> _auditRows;
    quint64 _auditReads = 0;
    QString _serialNumber;
    QString _orderNumber;
    QString _labelPart;
    QString _operatorId;
    QString _fromDay;
    QString _toDay;
    Source _source = Source::Local;
    Phase _phase = Phase::NotSearched;
    HistoryListModel _results;
    bool _moreExist = false;
    QString _errorText;
    // Counts the searches, so that only the latest one's answer is shown.
    quint64 _searches = 0;
    DialogChannel _saveDialog;
    DialogChannel _replaceDialog;
    QTimeZone _zone = QTimeZone::systemTimeZone();
    Clock _clock = [] { return QDateTime::currentDateTime(); };
};
