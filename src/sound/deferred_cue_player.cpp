#include "sound/deferred_cue_player.h"

#include "sound/sound_effect_player.h"

DeferredCuePlayer::DeferredCuePlayer() = default;

DeferredCuePlayer::~DeferredCuePlayer() = default;

void DeferredCuePlayer::prepare()
{
    if (!_player)
        _player = std::make_unique<SoundEffectPlayer>();
}

void DeferredCuePlayer::play(Cue cue, double volume)
{
    prepare();
    _player->play(cue, volume);
}
