#include "sound/deferred_cue_player.h"

#include <utility>

DeferredCuePlayer::DeferredCuePlayer(Make make) : _make(std::move(make)) {}

DeferredCuePlayer::~DeferredCuePlayer() = default;

void DeferredCuePlayer::prepare()
{
    // Made once: a module that cannot be loaded is not tried again at every scan.
    if (_made)
        return;
    _made = true;
    _player = _make();
}

void DeferredCuePlayer::play(Cue cue, double volume)
{
    prepare();
    if (_player)
        _player->play(cue, volume);
}
