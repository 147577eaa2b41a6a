/*
 * Turns the camera's callbacks into a single closing of the screen. A report enters through
 * _handleDetection(), which hands the first code's text to close(); the back arrow reaches the
 * same close() without a result. Whichever comes first wins, because _closed lets finished out
 * only once.
 */
#include "camera/qr_scanner_screen_state.h"

#include "camera/camera_system.h"
#include "platform/late_module.h"

QrScannerScreenState::QrScannerScreenState(QObject *parent)
    : QrScannerScreenState(LateModule::load<CameraSystem>(QStringLiteral("ostrevan-camera")), parent)
{
}

QrScannerScreenState::QrScannerScreenState(CameraSystem *camera, QObject *parent) : QObject(parent)
{
    if (!camera)
        return;
    _camera = camera->openCamera([this] { emit cameraAvailableChanged(); },
                                 [this](const DetectionReport &report) { _handleDetection(report); });
}

QrScannerScreenState::~QrScannerScreenState() = default;

bool QrScannerScreenState::cameraAvailable() const
{
    return _camera && _camera->available();
}

QObject *QrScannerScreenState::videoSink() const
{
    return _camera ? _camera->videoSink() : nullptr;
}

void QrScannerScreenState::setVideoSink(QObject *sink)
{
    if (!_camera || sink == videoSink())
        return;
    _camera->setVideoSink(sink);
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
    // Absence counts, not emptiness: a first code that reads as "" still closes the screen with a
    // result.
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
    // Set before dispose() and the signal, so a slot on finished that calls closeWithoutResult()
    // returns at once instead of emitting again.
    _closed = true;
    // The camera is released as the screen closes, not when the view is torn down later.
    if (_camera)
        _camera->dispose();
    emit finished(hasResult, text);
}
