#pragma once

#include "sound/cue_player.h"

#include <QSoundEffect>

#include <array>

// Plays the cues from the application's resources. Each is loaded when the player is made,
// so that a cue starts with the verdict's frame instead of after a file's decoding.
class SoundEffectPlayer : public CuePlayer
{
public:
    SoundEffectPlayer();
    void play(Cue cue, double volume) override;

    QSoundEffect &effect(Cue cue) { return _effects[std::size_t(cue)]; }

private:
    std::array<QSoundEffect, 3> _effects;
};
