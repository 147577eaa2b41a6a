#pragma once

#include "sound/cue_player.h"

#include <functional>
#include <memory>

// The station's cues, made when the window has drawn its first frame rather than before it:
// the sound module with its audio backend, the sound files and the connection to the sound
// server cost the start more than anything the first frame shows. A cue asked for before then
// makes them at once. Without a player (no sound module) the cues are silent.
class DeferredCuePlayer : public CuePlayer
{
public:
    using Make = std::function<std::unique_ptr<CuePlayer>()>;
    explicit DeferredCuePlayer(Make make);
    ~DeferredCuePlayer() override;

    // Loads the cues, so that the first one starts with its verdict's frame.
    void prepare();
    void play(Cue cue, double volume) override;

private:
    Make _make;
    std::unique_ptr<CuePlayer> _player;
    bool _made = false;
};
