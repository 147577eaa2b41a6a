// The sound module: the cues on QSoundEffect and the audio outputs from QMediaDevices.
#include "sound/sound_effect_player.h"
#include "sound/sound_system.h"

#include <QAudioDevice>
#include <QMediaDevices>

// QObject has to be the first base, as moc requires; Q_INTERFACES lets qobject_cast find
// SoundSystem.
class SoundSystemModule : public QObject, public SoundSystem
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID OstrevanSoundSystem_iid)
    Q_INTERFACES(SoundSystem)

public:
    std::unique_ptr<CuePlayer> makeCuePlayer() override { return std::make_unique<SoundEffectPlayer>(); }

    void followAudioOutputs(QObject *context, std::function<void(bool available)> changed) override
    {
        // Owned by `context`, so the notifications end with it.
        auto *devices = new QMediaDevices(context);
        // The lambda keeps its own copy of `changed`, which outlives this call.
        connect(devices, &QMediaDevices::audioOutputsChanged, context,
                [changed] { changed(!QMediaDevices::audioOutputs().isEmpty()); });
        // The signal tells only of later changes, so the present state is reported here, before
        // the method returns.
        changed(!QMediaDevices::audioOutputs().isEmpty());
    }
};

#include "sound_system_module.moc"
