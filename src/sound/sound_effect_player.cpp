#include "sound/sound_effect_player.h"

#include <QUrl>

SoundEffectPlayer::SoundEffectPlayer()
{
    effect(Cue::Pass).setSource(QUrl(QStringLiteral("qrc:/sounds/pass.wav")));
    effect(Cue::Repeat).setSource(QUrl(QStringLiteral("qrc:/sounds/repeat.wav")));
    effect(Cue::Fail).setSource(QUrl(QStringLiteral("qrc:/sounds/fail.wav")));
}

void SoundEffectPlayer::play(Cue cue, double volume)
{
    // A cue still sounding from the previous scan gives way: only the latest verdict is heard.
    for (QSoundEffect &other : _effects)
        if (&other != &effect(cue))
            other.stop();
    QSoundEffect &sound = effect(cue);
    sound.setVolume(float(volume));
    sound.play();
}
