/*
 * Turns the camera's stream of reports into a single result for the screen. Reports pass through a
 * filter that accepts the first one whose leading code has text; that and the back action both end
 * in close, which releases the camera and emits the result once.
 */
#include "camera/qr_scanner_screen_state.h"

#include "camera/camera_barcode_view.h"

QrScannerScreenState::QrScannerScreenState(QObject *parent)
    : QObject(parent)
    , _cameraController(std::make_unique<CameraBarcodeView>())
{
    connect(_cameraController.get(), &CameraBarcodeView::availableChanged, this,
            &QrScannerScreenState::cameraAvailableChanged);
    connect(_cameraController.get(), &CameraBarcodeView::detected, this, &QrScannerScreenState::_handleDetection);
}

QrScannerScreenState::~QrScannerScreenState() = default;

bool QrScannerScreenState::cameraAvailable() const
{
    return _cameraController->available();
}

QVideoSink *QrScannerScreenState::videoSink() const
{
    return _cameraController->videoSink();
}

void QrScannerScreenState::setVideoSink(QVideoSink *sink)
{
    if (sink == videoSink())
        return;
    _cameraController->setVideoSink(sink);
    emit videoSinkChanged();
}

void QrScannerScreenState::_handleDetection(const DetectionReport &report)
{
    if (_hasDetected)
        return;
    if (report.isEmpty())
        return;
    // A first code without text leaves the screen open for the next picture.
    const std::optional<QString> &text = report.first().text;
    // Only the first code counts: if it has no text, a readable second code in the same report is
    // ignored. An empty text is accepted.
    if (!text)
        return;
    _hasDetected = true;
    close(true, *text);
}

void QrScannerScreenState::closeWithoutResult()
{
    close(false, QString());
}

void QrScannerScreenState::close(bool hasResult, const QString &text)
{
    if (_closed)
        return;
    // Set before the signal, so a handler that closes the screen again gets no second result.
    _closed = true;
    // The camera is released as the screen closes, not when the view is torn down later.
    _cameraController->dispose();
    emit finished(hasResult, text);
}
