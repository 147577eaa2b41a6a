#pragma once

#include "camera/detection_report.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QVideoSink>

#include <memory>

class QCameraFormat;
class QVideoFrame;

// The camera barcode view's controller: opens the default camera, sends its
// picture to the view's video sink and reports the codes found in it.
//
// Frames are decoded on one worker thread; frames that arrive while it is busy
// are dropped, so a slow machine decodes less often but never falls behind.
class CameraBarcodeView : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)

public:
    explicit CameraBarcodeView(QObject *parent = nullptr);
    ~CameraBarcodeView() override;

    // A camera exists and has not failed.
    bool available() const { return _available; }
    // The camera's failure, empty while none.
    QString errorString() const { return _errorString; }

    QVideoSink *videoSink() const { return _sink; }
    // The view is shown: its picture goes to the sink, and the camera starts.
    void setVideoSink(QVideoSink *sink);

    // Stops and releases the camera; nothing is reported afterwards.
    void dispose();

    // The largest offered format that is at most 1280×720, preferring formats
    // whose luminance can be read without conversion, then the higher frame rate.
    static QCameraFormat modestFormat(const QList<QCameraFormat> &formats);

signals:
    void availableChanged();
    // On the UI thread, only for pictures with at least one code.
    void detected(const DetectionReport &report);

private:
    void fail(const QString &errorString);
    void onFrame(const QVideoFrame &frame);

    QThreadPool _worker;
    // Both exist only while a camera does.
    std::unique_ptr<QMediaCaptureSession> _session;
    std::unique_ptr<QCamera> _camera;
    QPointer<QVideoSink> _sink;
    QMetaObject::Connection _frameConnection;
    bool _available = false;
    bool _busy = false;
    bool _disposed = false;
    QString _errorString;
};
