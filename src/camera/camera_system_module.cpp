// The camera module: the camera on Qt Multimedia, its pictures decoded by ZXing.
#include "camera/camera_barcode_view.h"
#include "camera/camera_system.h"

#include <QVideoSink>

namespace {

// Bridges the signal-based view to CameraReader's plain virtual calls, so the screen needs neither
// Qt Multimedia's types nor the view's signals.
class ViewReader : public CameraReader
{
public:
    ViewReader(std::function<void()> availableChanged, std::function<void(const DetectionReport &)> detected)
    {
        // The view is sender and context at once: the callbacks run on its thread, and both
        // connections end when the reader destroys it.
        QObject::connect(&_view, &CameraBarcodeView::availableChanged, &_view, std::move(availableChanged));
        QObject::connect(&_view, &CameraBarcodeView::detected, &_view, std::move(detected));
    }

    bool available() const override { return _view.available(); }
    QObject *videoSink() const override { return _view.videoSink(); }
    // The cast gives null for an object that is no QVideoSink, so the view then receives a null
    // sink.
    void setVideoSink(QObject *sink) override { _view.setVideoSink(qobject_cast<QVideoSink *>(sink)); }
    void dispose() override { _view.dispose(); }

private:
    CameraBarcodeView _view;
};

} // namespace

class CameraSystemModule : public QObject, public CameraSystem
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID OstrevanCameraSystem_iid)
    Q_INTERFACES(CameraSystem)

public:
    // Every call builds a separate view, which the caller owns through the returned reader.
    std::unique_ptr<CameraReader> openCamera(std::function<void()> availableChanged,
                                             std::function<void(const DetectionReport &)> detected) override
    {
        return std::make_unique<ViewReader>(std::move(availableChanged), std::move(detected));
    }
};

#include "camera_system_module.moc"
