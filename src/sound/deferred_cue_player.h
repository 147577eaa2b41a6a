#pragma once

#include "sound/cue_player.h"

#include <memory>

class SoundEffectPlayer;

// The station's cues, made when the window has drawn its first frame rather than before it:
// the sound files, the audio backend and its connection to the sound server cost the start
// more than anything the first frame shows. A cue asked for before then makes them at once.
class DeferredCuePlayer : public CuePlayer
{
public:
    DeferredCuePlayer();
    ~DeferredCuePlayer() override;

    // Loads the cues, so that the first one starts with its verdict's frame.
    void prepare();
    void play(Cue cue, double volume) override;

private:
    std::unique_ptr<SoundEffectPlayer> _player;
};
