#pragma once

#include "core/detach.h"
#include "l10n/localized_screen_state.h"
#include "platform/dialog_channel.h"
#include "scanlog/log_list_model.h"
#include "scanlog/log_service.h"
#include "scanlog/scanlog_logging.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

class Clipboard;

// The log viewer's state: the stored scan log as last read, and the export and delete
// operations. LogViewerScreen.qml draws it and answers its three dialogs.
class LogViewerScreenState : public LocalizedScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the Station for its page")
    Q_PROPERTY(LogListModel *logs READ logs CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY logsChanged)
    Q_PROPERTY(bool exportEnabled READ exportEnabled NOTIFY logsChanged)
    Q_PROPERTY(bool deleteEnabled READ deleteEnabled NOTIFY logsChanged)
    // Narrow the cards shown; exports and deleting always take the whole log.
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY filterChanged)
    Q_PROPERTY(LogListModel::Outcome outcome READ outcome WRITE setOutcome NOTIFY filterChanged)
    // Entries that match the search text: in all, passed and failed.
    Q_PROPERTY(int matchingCount READ matchingCount NOTIFY filterChanged)
    Q_PROPERTY(int successCount READ successCount NOTIFY filterChanged)
    Q_PROPERTY(int failureCount READ failureCount NOTIFY filterChanged)
    // Answered with true to delete.
    Q_PROPERTY(DialogChannel *deleteDialog READ deleteDialog CONSTANT)
    // Answered with "clipboard", "csv" or "json".
    Q_PROPERTY(DialogChannel *formatDialog READ formatDialog CONSTANT)
    // Opened with {title, fileName, extension, nameFilter}; answered with the chosen path or file URL.
    Q_PROPERTY(DialogChannel *saveDialog READ saveDialog CONSTANT)
    // Asks before a file is replaced: the platform's save dialog is told not to.
    Q_PROPERTY(DialogChannel *replaceDialog READ replaceDialog CONSTANT)

public:
    using Clock = std::function<QDateTime()>;
    using Outcome = LogListModel::Outcome;

    // The application's scan log and the system clipboard. The list follows the log's
    // announcements after its first read.
    LogViewerScreenState(LogService &log, Clipboard &clipboard, QObject *parent = nullptr);

    LogListModel *logs() { return &_logs; }
    bool isLoading() const { return _isLoading; }
    bool isEmpty() const { return _logs.isEmpty(); }
    bool exportEnabled() const { return !_logs.isEmpty(); }
    bool deleteEnabled() const { return !_logs.isEmpty(); }
    const QString &searchText() const { return _logs.search(); }
    void setSearchText(const QString &text) { _logs.setFilter(text, _logs.outcome()); }
    Outcome outcome() const { return _logs.outcome(); }
    void setOutcome(Outcome outcome) { _logs.setFilter(_logs.search(), outcome); }
    int matchingCount() const { return _logs.matchingCount(); }
    int successCount() const { return _logs.successMatches(); }
    int failureCount() const { return _logs.failureMatches(); }
    DialogChannel *deleteDialog() { return &_deleteDialog; }
    DialogChannel *formatDialog() { return &_formatDialog; }
    DialogChannel *saveDialog() { return &_saveDialog; }
    DialogChannel *replaceDialog() { return &_replaceDialog; }

    // The local time that names exported files; the wall clock unless replaced.
    void setClock(Clock clock) { _clock = std::move(clock); }

    // "ostrevan_logs_" + yyyyMMdd_HHmmss + "." + extension.
    static QString suggestedFileName(const QDateTime &now, const QString &extension);

    // What the view's buttons call; none of them is awaited by the view.
    Q_INVOKABLE void loadLogs() { detach(_loadLogs(), lcScanLog); }
    Q_INVOKABLE void clearLogs() { detach(_clearLogs(), lcScanLog); }
    Q_INVOKABLE void exportLogs() { detach(_exportLogs(), lcScanLog); }

signals:
    void isLoadingChanged();
    void logsChanged();
    void filterChanged();
    // A transient notice for the operator, already in the current language.
    void snackRequested(const QString &text);

private:
    // Tests and benchmarks reach the private steps.
    friend struct TestAccess;
    QCoro::Task<> _loadLogs();
    QCoro::Task<> _clearLogs();
    QCoro::Task<> _exportLogs();
    QCoro::Task<> _exportToFile(QString extension);
    void setLoading(bool loading);
    void showAddedEntry(const LogEntry &entry);
    void showCleared();

    LogService &_logService;
    Clipboard &_clipboard;
    LogListModel _logs;
    bool _isLoading = true;
    DialogChannel _deleteDialog;
    DialogChannel _formatDialog;
    DialogChannel _saveDialog;
    DialogChannel _replaceDialog;
    Clock _clock = [] { return QDateTime::currentDateTime(); };
};
