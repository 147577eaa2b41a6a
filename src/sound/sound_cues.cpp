#include "sound/sound_cues.h"

#include "scan/scan_outcomes.h"
#include "settings/settings_store.h"

#include <QPointer>

SoundCues::SoundCues(ScanOutcomes &outcomes, CuePlayer &player, QObject *parent)
    : QObject(parent), _player(player)
{
    // Heard with the verdict's first frame, not after the log has stored it.
    connect(&outcomes, &ScanOutcomes::scanDecided, this, &SoundCues::play);
    // A pass the log could not keep is no pass: the buzz cuts the two notes short.
    connect(&outcomes, &ScanOutcomes::passWithdrawn, this, &SoundCues::play);
}

Cue SoundCues::cueFor(const ScanOutcome &outcome)
{
    if (!outcome.passed || !outcome.storeError.isEmpty() || outcome.heldAsDuplicate)
        return Cue::Fail;
    return outcome.repeatsEarlierPass() ? Cue::Repeat : Cue::Pass;
}

void SoundCues::play(const ScanOutcome &outcome)
{
    if (_enabled && _volumePercent > 0)
        _player.play(cueFor(outcome), _volumePercent / 100.0);
}

std::optional<int> SoundCues::usableVolume(const QString &stored)
{
    bool isNumber = false;
    const int percent = stored.toInt(&isNumber);
    return isNumber ? std::optional<int>(std::clamp(percent, 0, 100)) : std::nullopt;
}

QCoro::Task<> SoundCues::loadSettings(SettingsStore &store)
{
    QPointer<SoundCues> self(this);
    try {
        const std::optional<QString> enabled = co_await store.value(enabledKey);
        // The store goes with the station: gone, the second read would reach a store no more.
        if (!self)
            co_return;
        const std::optional<QString> volume = co_await store.value(volumeKey);
        if (!self)
            co_return;
        if (enabled)
            _enabled = *enabled != QLatin1String("false");
        if (const std::optional<int> percent = volume ? usableVolume(*volume) : std::nullopt)
            setVolumePercent(*percent);
    } catch (...) {
        // The defaults stand: a station that cannot read its settings still beeps.
    }
}
