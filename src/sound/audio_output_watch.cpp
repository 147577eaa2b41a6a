#include "sound/audio_output_watch.h"

#include <QAudioDevice>
#include <QMediaDevices>

AudioOutputWatch::AudioOutputWatch(QObject *parent) : QObject(parent)
{
    followSystem();
}

void AudioOutputWatch::followSystem()
{
    if (_devices)
        return;
    _devices = new QMediaDevices(this);
    connect(_devices, &QMediaDevices::audioOutputsChanged, this,
            [this] { setAvailable(!QMediaDevices::audioOutputs().isEmpty()); });
    setAvailable(!QMediaDevices::audioOutputs().isEmpty());
}

AudioOutputWatch::AudioOutputWatch(bool available, QObject *parent) : QObject(parent), _available(available) {}

void AudioOutputWatch::setAvailable(bool available)
{
    if (available == _available)
        return;
    _available = available;
    emit availableChanged();
}
