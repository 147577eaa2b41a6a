/*
 * Runs the default camera and passes its frames from the video sink to a decoding thread, one at a
 * time. Setting a sink starts the flow; each accepted frame marks the object busy until its report
 * is back on this object's thread, where the flags are read and written, so they need no lock.
 * Disposal ends the flow for good, and a report that arrives later is discarded.
 */
#include "camera/camera_barcode_view.h"

#include "camera/barcode_frame_decoder.h"

#include <QCameraDevice>
#include <QCameraFormat>
#include <QFuture>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QtConcurrent>

#include <tuple>

namespace {

constexpr QSize modestLimit(1280, 720);

} // namespace

CameraBarcodeView::CameraBarcodeView(QObject *parent) : QObject(parent)
{
    _worker.setMaxThreadCount(1);

    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) {
        _errorString = QStringLiteral("No camera");
        return;
    }
    _camera = std::make_unique<QCamera>(device);
    const QCameraFormat format = modestFormat(device.videoFormats());
    if (!format.isNull())
        _camera->setCameraFormat(format);
    connect(_camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString &errorString) {
        if (error != QCamera::NoError)
            fail(errorString);
    });
    _session = std::make_unique<QMediaCaptureSession>();
    _session->setCamera(_camera.get());
    _available = true;
}

CameraBarcodeView::~CameraBarcodeView()
{
    dispose();
    // The decoding still under way must not outlive the frame's source.
    _worker.waitForDone();
}

QCameraFormat CameraBarcodeView::modestFormat(const QList<QCameraFormat> &formats)
{
    QCameraFormat best;
    // Tuples compare from left to right, so the pixel count decides first: 1280x720 (921600) beats
    // 640x480 (307200) even if only the smaller one reads directly or runs faster. On a full tie
    // the format listed first stays.
    auto rank = [](const QCameraFormat &format) {
        const QSize size = format.resolution();
        return std::tuple(size.width() * size.height(), BarcodeFrameDecoder::readsDirectly(format.pixelFormat()),
                          format.maxFrameRate());
    };
    for (const QCameraFormat &format : formats) {
        const QSize size = format.resolution();
        // Both sides must fit, so 720x1280 is skipped too. If nothing fits, the result is null and
        // the camera keeps its default format.
        if (size.width() > modestLimit.width() || size.height() > modestLimit.height())
            continue;
        if (best.isNull() || rank(format) > rank(best))
            best = format;
    }
    return best;
}

void CameraBarcodeView::setVideoSink(QVideoSink *sink)
{
    if (_disposed || sink == _sink)
        return;
    // Drops the previous sink's connection first, or its frames would still be decoded.
    disconnect(_frameConnection);
    _sink = sink;
    if (_session)
        _session->setVideoSink(sink);
    if (!sink)
        return;
    _frameConnection = connect(sink, &QVideoSink::videoFrameChanged, this, &CameraBarcodeView::onFrame);
    if (_available)
        _camera->start();
}

void CameraBarcodeView::dispose()
{
    if (_disposed)
        return;
    _disposed = true;
    disconnect(_frameConnection);
    if (_camera) {
        _camera->stop();
        _session->setCamera(nullptr);
        _session->setVideoSink(nullptr);
        _camera.reset();
        _session.reset();
    }
    _sink = nullptr;
}

void CameraBarcodeView::fail(const QString &errorString)
{
    _errorString = errorString;
    // A repeated failure only replaces the text; the signal marks the one change from available to
    // unavailable.
    if (!_available)
        return;
    _available = false;
    emit availableChanged();
}

void CameraBarcodeView::onFrame(const QVideoFrame &frame)
{
    // Only the newest picture matters: the ones arriving during a decoding are skipped.
    if (_busy || _disposed || !frame.isValid())
        return;
    _busy = true;
    // The frame is captured by value, so its buffer stays alive while the worker reads it. Passing
    // this to then() brings the result back to this object's thread.
    QtConcurrent::run(&_worker, [frame] {
        return BarcodeFrameDecoder::decode(frame);
    }).then(this, [this](const DetectionReport &report) {
        _busy = false;
        if (!_disposed && !report.isEmpty())
            emit detected(report);
    });
}
