#include "sound/audio_output_watch.h"

AudioOutputWatch::AudioOutputWatch(bool available, QObject *parent) : QObject(parent), _available(available) {}

void AudioOutputWatch::setAvailable(bool available)
{
    if (available == _available)
        return;
    _available = available;
    emit availableChanged();
}
