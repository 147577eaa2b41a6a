// From the frame that shows a verdict to the moment its cue is asked for, in the real window
// (offscreen) on a scan log of 1,000 entries, against the time from the scan's last key to that
// frame. The earlier pass is looked up in the log beside the report, so the cue is asked for in
// the same turn of the event loop that shows the verdict, before its frame is drawn: the figure
// is negative, and it must stay within one frame (16.7 ms at 60 Hz) either way. Every scan
// after the first repeats a pass, so that the log's answer is part of each verdict.
// Where an audio device answers, the time until QSoundEffect reports playing is printed too.

#include "bench_station.h"
#include "bench_support.h"

#include "scan/scan_outcomes.h"
#include "scanlog/log_service.h"
#include "scanlog/stored_logs.h"
#include "sound/sound_cues.h"
#include "sound/sound_effect_player.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kRounds = 9;
const QString kLabel = QStringLiteral("OV231699-C;9030-330-023;25/03;000505;450032383;100024860");

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Notes when a cue is asked for, then plays it for real.
struct TimedPlayer : CuePlayer
{
    SoundEffectPlayer sounds;
    std::optional<Clock::time_point> askedAt;
    void play(Cue cue, double volume) override
    {
        askedAt = Clock::now();
        sounds.play(cue, volume);
    }
};

} // namespace

int main(int argc, char **argv)
{
    bench::prepareStation();
    QGuiApplication app(argc, argv);
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/cue-bench-XXXXXX"));
    bench::Station station;

    const QString reports = work.filePath(QStringLiteral("reports"));
    bench::fillReportFolderFor(kLabel, reports, 100);
    station.useFolder(reports);
    QList<LogEntry> full;
    for (int i = 0; i < LogService::maxEntries; ++i)
        full.append(LogEntry(QStringLiteral("OV231699-C;9030-330-023;25/03;%1;450032383;1").arg(i), QString(), i % 3 != 0,
                             LocalTimestamp::now()));
    QCoro::waitFor(station.running().store().setValue(LogService::storageKey, StoredLogs::encode(full)));

    TimedPlayer player;
    SoundCues cues(station.running().outcomes(), player);
    std::optional<Clock::time_point> playingAt;
    for (Cue cue : {Cue::Pass, Cue::Repeat})
        QObject::connect(&player.sounds.effect(cue), &QSoundEffect::playingChanged, &app, [&, cue] {
            if (player.sounds.effect(cue).isPlaying())
                playingAt = Clock::now();
        });
    const bool audio = player.sounds.effect(Cue::Pass).status() != QSoundEffect::Error;

    std::vector<double> keyToFrame, frameToCue, frameToSound;
    for (int round = 0; round <= kRounds; ++round) {
        player.askedAt.reset();
        playingAt.reset();
        const bench::ScanTiming timing = station.scan(kLabel + QLatin1Char('\n'));
        if (!player.askedAt)
            qFatal("no cue was asked for");
        if (round == 0)
            continue; // the first round warms the caches
        keyToFrame.push_back(timing.verdictMs);
        frameToCue.push_back(msBetween(timing.verdictFrame, *player.askedAt));
        if (playingAt)
            frameToSound.push_back(msBetween(timing.verdictFrame, *playingAt));
    }
    std::printf("median of %d scans on a log of %lld entries, offscreen window\n", kRounds,
                static_cast<long long>(LogService::maxEntries));
    const double baseline = bench::medianMs(keyToFrame);
    std::printf("  last key to the verdict's frame (baseline)   %7.2f ms\n", baseline);
    const double cue = bench::medianMs(frameToCue);
    std::printf("  verdict's frame to the cue asked for         %+7.2f ms  %.2fx the baseline, %.2f frames at 60 Hz\n",
                cue, cue / baseline, cue / (1000.0 / 60));
    std::printf("  (negative: asked for before the frame was drawn)\n");
    // The log's answer is asked for beside the report's lookup; alone it costs this much.
    std::vector<double> logAnswer;
    for (int round = 0; round < kRounds; ++round) {
        const Clock::time_point asked = Clock::now();
        QCoro::waitFor(station.running().outcomes().earlierPassOf(kLabel));
        logAnswer.push_back(msBetween(asked, Clock::now()));
    }
    std::printf("  the log's answer alone (earlier pass)        %7.2f ms\n", bench::medianMs(logAnswer));
    std::vector<double> plainJob;
    for (int round = 0; round < kRounds; ++round) {
        const Clock::time_point asked = Clock::now();
        QCoro::waitFor(station.running().store().value(SettingsStore::languageCodeKey));
        plainJob.push_back(msBetween(asked, Clock::now()));
    }
    std::printf("  one read of a short setting                  %7.2f ms\n", bench::medianMs(plainJob));
    if (audio && !frameToSound.empty())
        std::printf("  verdict's frame to the sound playing         %7.2f ms\n", bench::medianMs(frameToSound));
    else
        std::printf("  no audio device answered: the time to the sound itself is not measured here\n");
    return 0;
}
