#pragma once

#include "camera/detection_report.h"

#include <QObject>

#include <functional>
#include <memory>

// The camera and its decoder as the QR screen reaches them: from the camera module (Qt
// Multimedia and ZXing), which the screen loads when it first opens, so that neither is
// mapped at the station's start. Plain virtual calls and callbacks: the module shares no
// code of the executable's.
class CameraReader
{
public:
    virtual ~CameraReader() = default;
    // A camera exists and has not failed.
    virtual bool available() const = 0;
    // The view's QVideoSink: setting it shows the picture and starts the camera.
    virtual QObject *videoSink() const = 0;
    virtual void setVideoSink(QObject *sink) = 0;
    // Stops and releases the camera; nothing is reported afterwards.
    virtual void dispose() = 0;
};

class CameraSystem
{
public:
    virtual ~CameraSystem() = default;
    // The default camera. Both callbacks come on the UI thread, for as long as the reader lives:
    // `availableChanged` when available() changes, `detected` for each picture with a code.
    virtual std::unique_ptr<CameraReader> openCamera(std::function<void()> availableChanged,
                                                     std::function<void(const DetectionReport &)> detected) = 0;
};

#define OstrevanCameraSystem_iid "org.ostrevan.CameraSystem/1"
Q_DECLARE_INTERFACE(CameraSystem, OstrevanCameraSystem_iid)
