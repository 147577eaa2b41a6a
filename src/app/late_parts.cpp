#include "app/late_parts.h"

#include "platform/late_module.h"
#include "sound/audio_output_watch.h"
#include "sound/sound_system.h"

#include <QPointer>

namespace LateParts {

namespace {

SoundSystem *soundSystem()
{
    return LateModule::load<SoundSystem>(QStringLiteral("ostrevan-sound"));
}

} // namespace

std::unique_ptr<CuePlayer> makeCuePlayer()
{
    SoundSystem *sound = soundSystem();
    return sound ? sound->makeCuePlayer() : nullptr;
}

void followAudioOutputs(AudioOutputWatch &watch)
{
    if (SoundSystem *sound = soundSystem())
        sound->followAudioOutputs(&watch, [target = QPointer<AudioOutputWatch>(&watch)](bool available) {
            if (target)
                target->setAvailable(available);
        });
}

} // namespace LateParts
