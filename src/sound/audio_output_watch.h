#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Whether the station can sound at all: an audio output is there. A station without one
// says so on its screens ("Sound: no audio device") instead of only on the console, and the
// notice goes when a device appears. The answer comes from the sound module (SoundSystem),
// which the station loads after its first frame; until then an output is taken to be there.
class AudioOutputWatch : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application's, reached through the screens")
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)

public:
    // The answer is the caller's: the sound module's (SoundSystem::followAudioOutputs), or a test's.
    explicit AudioOutputWatch(bool available = true, QObject *parent = nullptr);

    bool available() const { return _available; }
    void setAvailable(bool available);

signals:
    void availableChanged();

private:
    bool _available = true;
};
