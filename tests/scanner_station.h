#pragma once

// A scanner screen on a test's station, with a cue player that records what it was asked to
// play, for tests of the screen and what listens to it.

#include "test_access.h"
#include "test_station.h"
#include "l10n/app_localizations_en.h"
#include "scan/scan_outcomes.h"
#include "scan/scanner_screen_state.h"
#include "scanlog/log_service.h"
#include "settings/settings_store.h"
#include "sound/sound_cues.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kLabel = "OV231699-C;9030-330-023;25/03;000505;450032383;100024860";
const QString kReportName = "Report_000505_450032383_PASS.csv";

QString report(const QString &line3, const QString &line4, const QString &rest)
{
    return "Test report\nStation 7\n" + line3 + "\n" + line4 + "\n" + rest;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A scanner screen on the station's store and outcomes, answering its folder dialog with
// `folder`. The screen is made bare: the tests give it the parts they check.
struct ScreenStation
{
    TestStation base;
    const QTemporaryDir &dir = base.dir();
    QString reports = dir.filePath("reports");
    SettingsStore &store = base->store();
    LogService &log = base->log();
    ScanOutcomes &outcomes = base->outcomes();
    RecordingPlayer &player = base.player();
    SoundCues &sounds = base->sounds();
    AppLocalizationsEn english;
    std::unique_ptr<ScannerScreenState> screen = std::make_unique<ScannerScreenState>(store, outcomes);

    ScreenStation()
    {
        QDir().mkpath(reports);
        screen->setL10n(&english);
        QObject::connect(screen->folderDialog(), &DialogChannel::openRequested, screen.get(), [this] {
            QTimer::singleShot(0, screen.get(),
                               [this] { screen->folderDialog()->accept(QUrl::fromLocalFile(reports)); });
        });
    }

    void chooseFolder() { QCoro::waitFor(TestAccess::selectDirectory(*screen)); }
    void process(const QString &text)
    {
        screen->controller()->setText(text);
        QCoro::waitFor(TestAccess::processInput(*screen));
    }
    QList<LogEntry> logs()
    {
        LogService service(store);
        return QCoro::waitFor(service.getLogs());
    }
};

} // namespace
