#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QMediaDevices;

// Whether the station can sound at all: an audio output is there. A station without one
// says so on its screens ("Sound: no audio device") instead of only on the console, and the
// notice goes when a device appears.
class AudioOutputWatch : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application's, reached through the screens")
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)

public:
    // Follows the system's audio outputs.
    explicit AudioOutputWatch(QObject *parent = nullptr);
    // Follows nothing: the answer is the caller's (tests, and what the system says).
    AudioOutputWatch(bool available, QObject *parent);

    // From now on follows the system's audio outputs. The station calls it after its first
    // frame: the first question to the sound server costs the start a round trip to it.
    void followSystem();

    bool available() const { return _available; }
    void setAvailable(bool available);

signals:
    void availableChanged();

private:
    QMediaDevices *_devices = nullptr;
    bool _available = true;
};
