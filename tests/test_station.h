#pragma once

// The one fixture of the screen tests: a whole Station, as main() makes it, on folders of its
// own. Every file it keeps is under its temporary folder, named outright rather than found
// through the profile (HOME, or Windows's own folders, which Wine shares between tests), so
// any number of tests run at once. It is the Station QML reaches while it lives.

#include "app/station.h"
#include "sound/cue_player.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QTemporaryDir>

#include <memory>

// Remembers the cues asked for, in order; the station's sound device is never touched.
struct RecordingPlayer : CuePlayer
{
    QList<Cue> played;
    void play(Cue cue, double) override { played.append(cue); }
};

class TestStation
{
public:
    // `setup` names what the test puts in place of the station's own parts; the folders, the
    // languages (English unless given), the cues (recorded) and the sound output (there) are
    // the fixture's unless it sets them.
    explicit TestStation(StationSetup setup = {})
    {
        // The settings (and the files kept beside them) at the top, the record in a folder of
        // its own, where a test's own record file cannot meet it.
        if (setup.settingsFile.isEmpty())
            setup.settingsFile = _dir.filePath(QStringLiteral("settings.ini"));
        if (setup.recordFile.isEmpty()) {
            QDir().mkpath(_dir.filePath(QStringLiteral("station-record")));
            setup.recordFile = _dir.filePath(QStringLiteral("station-record/record.sqlite"));
        }
        if (setup.systemLanguages.isEmpty())
            setup.systemLanguages = {QStringLiteral("en")};
        if (setup.version.isEmpty())
            setup.version = QStringLiteral("0.0-test");
        if (!setup.cuePlayer)
            setup.cuePlayer = &_player;
        if (!setup.audioAvailable)
            setup.audioAvailable = true;
        // The late modules (platform/late_module.h) lie beside the application, one folder up.
        QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
        _station = std::make_unique<Station>(std::move(setup));
    }
    explicit TestStation(QStringList systemLanguages) : TestStation(withLanguages(std::move(systemLanguages))) {}
    ~TestStation() { _station.reset(); }

    Station &station() { return *_station; }
    Station *operator->() { return _station.get(); }
    SettingsStore &store() { return _station->store(); }
    MyApp &app() { return _station->app(); }
    ScanOutcomes &outcomes() { return _station->outcomes(); }
    ScannerSetup &scannerSetup() { return _station->scannerSetup(); }
    RecordingPlayer &player() { return _player; }
    // A folder of the test's own beside the station's files, gone with the fixture.
    const QTemporaryDir &dir() const { return _dir; }
    QString filePath(const QString &name) const { return _dir.filePath(name); }

private:
    static StationSetup withLanguages(QStringList languages)
    {
        StationSetup setup;
        setup.systemLanguages = std::move(languages);
        return setup;
    }

    QTemporaryDir _dir;
    RecordingPlayer _player;
    std::unique_ptr<Station> _station;
};
