#pragma once

#include "camera/detection_report.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class CameraReader;
class CameraSystem;

// The camera QR screen: shows the camera and closes with the text of the first
// code it reads, or without a result when the operator goes back.
class QrScannerScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool cameraAvailable READ cameraAvailable NOTIFY cameraAvailableChanged)
    // The view's QVideoSink (Qt Multimedia is the camera module's alone).
    Q_PROPERTY(QObject *videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)

public:
    // The camera from the camera module; without the module the screen says there is no camera.
    explicit QrScannerScreenState(QObject *parent = nullptr);
    // The camera from `camera` (tests), or none when it is null.
    QrScannerScreenState(CameraSystem *camera, QObject *parent);
    ~QrScannerScreenState() override;

    bool cameraAvailable() const;
    QObject *videoSink() const;
    // The camera view's sink: setting it shows the picture and starts the camera.
    void setVideoSink(QObject *sink);

    bool hasDetected() const { return _hasDetected; }

    // The back arrow: closes the screen without a result.
    Q_INVOKABLE void closeWithoutResult();

signals:
    void cameraAvailableChanged();
    void videoSinkChanged();
    // The screen closes; emitted once. Without a result, text is empty and means nothing.
    void finished(bool hasResult, const QString &text);

private:
    // Tests and benchmarks reach the private steps.
    friend struct TestAccess;
    // Closes the screen with the first code's text, at most once per opening.
    void _handleDetection(const DetectionReport &report);
    void close(bool hasResult, const QString &text);

    std::unique_ptr<CameraReader> _camera;
    bool _hasDetected = false;
    bool _closed = false;
};
