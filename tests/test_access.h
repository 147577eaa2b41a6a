/*
 * Gives tests a way into the private members of the screen states, which have to name this struct
 * as a friend. The coroutine steps are passed on as the tasks they return, so a test can await a
 * step's end instead of watching for signals. The screen is taken by reference and has to outlive
 * such a task.
 */
#pragma once

#include "camera/qr_scanner_screen_state.h"
#include "scan/scanner_input_field.h"
#include "scan/scanner_screen_state.h"
#include "scanlog/log_service.h"
#include "scanlog/log_viewer_screen_state.h"

#include <QCoroTask>

// The private steps that tests and benchmarks call and await directly.
struct TestAccess
{
    static QCoro::Task<> loadSavedDirectory(ScannerScreenState &s) { return s._loadSavedDirectory(); }
    static QCoro::Task<> selectDirectory(ScannerScreenState &s) { return s._selectDirectory(); }
    static QCoro::Task<> processInput(ScannerScreenState &s) { return s._processInput(); }
    static QCoro::Task<> scanQrCode(ScannerScreenState &s) { return s._scanQrCode(); }
    static QCoro::Task<> submitScan(ScannerScreenState &s, const QString &text, ScanOrigin origin,
                                    ScanFlaw flaw = ScanFlaw::None)
    {
        return s._submitScan(text, origin, flaw);
    }
    // Puts the folder in place without the dialog or the loading step. The signal goes out even
    // when the folder is the same as before, so listeners run on each call.
    static void setSelectedDirectory(ScannerScreenState &s, const QString &folder)
    {
        s._selectedDirectory = folder;
        emit s.selectedDirectoryChanged();
    }
    // Where the screen's report lookups run: a held pool makes a run finish when the test says.
    static void useThreadPool(ScannerScreenState &s, QThreadPool *pool) { s._csvService.setThreadPool(pool); }

    static void handleDetection(QrScannerScreenState &s, const DetectionReport &report) { s._handleDetection(report); }

    static QCoro::Task<> loadLogs(LogViewerScreenState &s) { return s._loadLogs(); }
    static QCoro::Task<> clearLogs(LogViewerScreenState &s) { return s._clearLogs(); }
    static QCoro::Task<> exportLogs(LogViewerScreenState &s) { return s._exportLogs(); }
};
