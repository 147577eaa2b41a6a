#pragma once

#include "sound/cue_player.h"

#include <QObject>

#include <functional>
#include <memory>

// What the station's sounds need of the system's audio, from the sound module (Qt Multimedia
// and the sound server's libraries), which the station loads after its first frame. Plain
// virtual calls and callbacks: the module shares no code of the executable's.
class SoundSystem
{
public:
    virtual ~SoundSystem() = default;
    // The three cues from the application's resources, each loaded now.
    virtual std::unique_ptr<CuePlayer> makeCuePlayer() = 0;
    // Calls `changed` with whether an audio output is there: now, and at every change for as
    // long as `context` lives.
    virtual void followAudioOutputs(QObject *context, std::function<void(bool available)> changed) = 0;
};

#define OstrevanSoundSystem_iid "org.ostrevan.SoundSystem/1"
Q_DECLARE_INTERFACE(SoundSystem, OstrevanSoundSystem_iid)
