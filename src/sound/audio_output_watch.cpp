/*
 * Keeps whether an audio output is there and emits availableChanged only when that changes.
 */
#include "sound/audio_output_watch.h"

#include "core/assign_changed.h"

AudioOutputWatch::AudioOutputWatch(bool available, QObject *parent) : QObject(parent), _available(available) {}

void AudioOutputWatch::setAvailable(bool available)
{
    if (assignChanged(_available, available))
        emit availableChanged();
}
