#pragma once

#include "sound/cue_player.h"

#include <QCoroTask>
#include <QObject>

#include <algorithm>
#include <optional>

class ScanOutcomes;
class SettingsStore;
struct ScanOutcome;

// Every verdict is heard: one cue for each scan's verdict, with its first frame, and nothing
// for anything else. Only a pass the log then cannot keep is heard twice: the buzz follows.
// Operators look away from the screen between units; two rising notes mean the unit passed,
// two falling ones that it passed before, and a low buzz that it failed.
class SoundCues : public QObject
{
    Q_OBJECT

public:
    // Stored as "true" / "false"; on unless switched off.
    static inline const QString enabledKey = QStringLiteral("sound_enabled");
    // Stored as a whole percentage, 0 to 100; 80 unless set.
    static inline const QString volumeKey = QStringLiteral("sound_volume");
    static constexpr int defaultVolumePercent = 80;
    // A stored volume as the cues use it: a whole number, kept within 0 to 100. Nothing when
    // the text is no whole number, and the default stands.
    static std::optional<int> usableVolume(const QString &stored);

    SoundCues(ScanOutcomes &outcomes, CuePlayer &player, QObject *parent = nullptr);

    // The cue a verdict is heard as. A verdict the log could not keep is no pass.
    static Cue cueFor(const ScanOutcome &outcome);

    bool enabled() const { return _enabled; }
    int volumePercent() const { return _volumePercent; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    void setVolumePercent(int percent) { _volumePercent = std::clamp(percent, 0, 100); }
    // Takes the stored choices; what is not stored, or not readable, keeps its default.
    QCoro::Task<> loadSettings(SettingsStore &store);

private:
    void play(const ScanOutcome &outcome);

    CuePlayer &_player;
    bool _enabled = true;
    int _volumePercent = defaultVolumePercent;
};
