#pragma once

#include "sound/cue_player.h"

#include <memory>

class AudioOutputWatch;

// The parts of the station loaded from modules of their own once the window has drawn its
// first frame (platform/late_module.h): the cues and the watch on the audio outputs, from the
// sound module. Without the module the station scans on, silent, and says so on the console.
namespace LateParts {

// The three cues; null without the sound module.
std::unique_ptr<CuePlayer> makeCuePlayer();
// Lets the sound module keep `watch` up to date, for as long as the watch lives.
void followAudioOutputs(AudioOutputWatch &watch);

} // namespace LateParts
