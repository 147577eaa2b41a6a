#pragma once

#include <QObject>

// The three verdict cues: a pass, a pass of a label that passed before, and a fail.
enum class Cue { Pass, Repeat, Fail };

// Plays a cue; the station plays WAV files, tests record what was asked for.
class CuePlayer
{
public:
    virtual ~CuePlayer() = default;
    // volume from 0 (silent) to 1 (full).
    virtual void play(Cue cue, double volume) = 0;
};
