#include "scanlog/log_viewer_screen_state.h"

#include "core/app_error.h"
#include "core/assign_changed.h"
#include "core/detach.h"
#include "platform/clipboard.h"
#include "platform/save_destination.h"
#include "scanlog/scanlog_logging.h"

namespace {

const QString kClipboard = QStringLiteral("clipboard");
const QString kCsv = QStringLiteral("csv");
const QString kJson = QStringLiteral("json");

} // namespace

LogViewerScreenState::LogViewerScreenState(LogService &log, Clipboard &clipboard, QObject *parent)
    : LocalizedScreenState(parent)
    , _logService(log)
    , _clipboard(clipboard)
{
    connect(&_logs, &QAbstractItemModel::modelReset, this, &LogViewerScreenState::logsChanged);
    connect(&_logs, &QAbstractItemModel::modelReset, this, &LogViewerScreenState::filterChanged);
    connect(&_logService, &LogService::entryAdded, this, &LogViewerScreenState::showAddedEntry);
    connect(&_logService, &LogService::logsCleared, this, &LogViewerScreenState::showCleared);
    // Not awaited: the first frame shows the progress indicator.
    detach(_loadLogs(), lcScanLog);
}

QString LogViewerScreenState::suggestedFileName(const QDateTime &now, const QString &extension)
{
    return QStringLiteral("ostrevan_logs_") + now.toString(QStringLiteral("yyyyMMdd_HHmmss")) + u'.' + extension;
}

// The store runs its jobs in the order they were issued and their results arrive in that
// order: an entry announced while the first read is under way was stored before that read
// ran, so the read has it already.
void LogViewerScreenState::showAddedEntry(const LogEntry &entry)
{
    if (_isLoading)
        return;
    _logs.prependEntry(entry, LogService::maxEntries);
    emit logsChanged();
    emit filterChanged();
}

void LogViewerScreenState::showCleared()
{
    if (!_isLoading)
        _logs.setEntries({});
}

void LogViewerScreenState::setLoading(bool loading)
{
    if (assignChanged(_isLoading, loading))
        emit isLoadingChanged();
}

// Every operation may outlive its screen: after each wait it stops quietly once the state
// is gone, so a late result neither changes nor shows anything.

QCoro::Task<> LogViewerScreenState::_loadLogs()
{
    QPointer<LogViewerScreenState> self(this);
    setLoading(true);
    try {
        QList<LogEntry> entries = co_await _logService.getLogs();
        if (!self)
            co_return;
        _logs.setEntries(std::move(entries));
        setLoading(false);
    } catch (...) {
        const QString error = errorText(std::current_exception());
        if (!self)
            co_return;
        // The list keeps what it showed before.
        setLoading(false);
        emit snackRequested(texts().errorPrefix(error));
    }
}

QCoro::Task<> LogViewerScreenState::_clearLogs()
{
    QPointer<LogViewerScreenState> self(this);
    const std::optional<QVariant> answer = co_await _deleteDialog.open();
    // Dismissing the dialog gives no answer, which counts as no.
    if (!self || !answer || !answer->toBool())
        co_return;
    try {
        co_await _logService.clearLogs();
    } catch (...) {
        const QString error = errorText(std::current_exception());
        qCWarning(lcScanLog).noquote() << QStringLiteral("Fehler beim Löschen des Logs: ") + error;
        // The stored log is still whole, so the list stays as it is.
        if (self)
            emit snackRequested(texts().errorPrefix(error));
        co_return;
    }
    // The list empties on the log's announcement.
}

QCoro::Task<> LogViewerScreenState::_exportLogs()
{
    QPointer<LogViewerScreenState> self(this);
    const std::optional<QVariant> choice = co_await _formatDialog.open();
    if (!self || !choice)
        co_return;
    const QString format = choice->toString();
    // The clipboard is not the screen's: the text still goes there if the screen closes meanwhile.
    Clipboard &clipboard = _clipboard;
    try {
        if (format == kClipboard) {
            const QString text = co_await _logService.exportLogs();
            clipboard.setText(text);
            if (self)
                emit snackRequested(texts().logsCopied());
        } else if (format == kCsv || format == kJson) {
            co_await _exportToFile(format);
        }
    } catch (...) {
        const QString error = errorText(std::current_exception());
        if (self)
            emit snackRequested(texts().errorExporting(error));
    }
}

// Failures up to the dialog's answer reach the caller (shown as an export error); from the
// answer on they are saving errors, shown here.
QCoro::Task<> LogViewerScreenState::_exportToFile(QString extension)
{
    QPointer<LogViewerScreenState> self(this);
    // Named steps: g++ 12 mishandles temporaries inside a co_await expression.
    QCoro::Task<std::optional<QString>> asking = SaveDestination::ask(
        _saveDialog, _replaceDialog, {texts().saveLogs(), suggestedFileName(_clock(), extension), extension});
    const std::optional<QString> chosen = co_await std::move(asking);
    if (!self || !chosen)
        co_return;
    const QString path = *chosen;
    try {
        QCoro::Task<QString> rendering =
            extension == kCsv ? _logService.exportLogsAsCsv() : _logService.exportLogsAsJson();
        const QString text = co_await std::move(rendering);
        QCoro::Task<> writing = SaveDestination::write(path, text.toUtf8());
        co_await std::move(writing);
        if (self)
            emit snackRequested(texts().logsSaved(path));
    } catch (...) {
        const QString error = errorText(std::current_exception());
        if (self)
            emit snackRequested(texts().errorSaving(error));
    }
}
