// The application's window on a record of sample outcomes, for the operator's guide's screenshots of
// the history screen (scripts/screenshots-history): this station's record and a plant-wide one,
// each a SQLite file in a temporary folder, filled at start. Nothing of the station's own
// record or settings is touched when XDG_CONFIG_HOME and XDG_DATA_HOME point elsewhere.

#include "app/my_app.h"
#include "app/station.h"
#include "record/history_screen_state.h"
#include "record/local_record.h"
#include "record/outcome_search.h"
#include "settings/settings_store.h"
#include "ui/icon_font.h"

#include <QCoroTask>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QTimeZone>

namespace {

struct Sample
{
    const char *station;
    const char *serial;
    bool passed;
    const char *localTime;
    bool hasReport;
    // Where the scan came from: Station 7 reads its labels from a serial scanner.
    const char *origin = "serial";
};

// Central European time in March: an hour ahead of UTC.
constexpr int kOffset = 3600;

RecordedOutcome outcomeOf(const Sample &sample)
{
    RecordedOutcome row;
    row.id = QUuid::createUuid();
    row.station = QString::fromUtf8(sample.station);
    row.appVersion = QStringLiteral("1.0.0");
    row.serialNumber = QString::fromLatin1(sample.serial);
    row.orderNumber = QStringLiteral("450032383");
    row.label = QStringLiteral("OV231699-C;9030-330-023;25/03;%1;450032383;100024860").arg(row.serialNumber);
    row.passed = sample.passed;
    const QDateTime local = QDateTime::fromString(QString::fromLatin1(sample.localTime), Qt::ISODateWithMs);
    row.timeUtc = QDateTime(local.date(), local.time(), QTimeZone(kOffset)).toUTC();
    row.utcOffsetSeconds = kOffset;
    row.origin = QString::fromLatin1(sample.origin);
    // The shift's operator at each line: the day shift at line 4 on the 5th, the late shift on
    // the 4th, and line 2's own.
    row.operatorId = row.station.startsWith(QLatin1String("Line 2")) ? QStringLiteral("2210")
                     : local.date().day() == 5                          ? QStringLiteral("4711")
                                                                        : QStringLiteral("0815");
    if (!sample.hasReport) {
        row.statusText = QStringLiteral("No file found with serial number: %1, order number: 450032383 and \"PASS\" in name")
                             .arg(row.serialNumber);
        return row;
    }
    row.statusText = sample.passed ? QStringLiteral("Validation successful! Text found in file.")
                                   : QStringLiteral("Text not found in file!");
    row.foundText = sample.passed ? row.label : QString();
    // The line's folder on the plant's file server.
    row.reportPath = QStringLiteral("\\\\fs01\\quality\\reports\\line%1\\OV231699-C_%2_450032383_PASS.csv")
                         .arg(row.station.mid(5, 1), row.serialNumber);
    row.reportSize = 412;
    row.reportModifiedUtc = row.timeUtc.addSecs(-95);
    row.reportSha256 = QCryptographicHash::hash(row.label.toUtf8() + sample.localTime, QCryptographicHash::Sha256);
    return row;
}

const Sample kStation[] = {
    {"Line 4 / Station 7", "000514", true, "2024-03-05T10:41:27.512", true},
    {"Line 4 / Station 7", "000513", false, "2024-03-05T10:39:02.004", true},
    {"Line 4 / Station 7", "000512", false, "2024-03-05T10:36:45.870", false, "typed"},
    {"Line 4 / Station 7", "000511", true, "2024-03-05T10:31:18.233", true},
    {"Line 4 / Station 7", "000510", true, "2024-03-05T10:27:59.641", true},
    {"Line 4 / Station 7", "000509", true, "2024-03-05T10:22:10.090", true},
    // Recorded before the station kept where a scan came from.
    {"Line 4 / Station 7", "000508", true, "2024-03-04T15:15:33.318", true, "unknown"},
    {"Line 4 / Station 7", "000507", true, "2024-03-04T14:12:40.777", true, "unknown"},
};
const Sample kPlant[] = {
    {"Line 4 / Station 7", "000514", true, "2024-03-05T10:41:27.512", true},
    {"Line 2 / Station 3", "000514", false, "2024-03-05T09:12:03.441", true, "wedge"},
    {"Line 4 / Station 7", "000513", false, "2024-03-05T10:39:02.004", true},
    {"Line 2 / Station 3", "000513", true, "2024-03-05T09:08:47.120", true, "wedge"},
};

// Waits for each append before starting the next, so rows go in in table order. The waiting runs
// an event loop, so the application object must exist first.
template <std::size_t N> void fill(LocalRecord &record, const Sample (&samples)[N])
{
    for (const Sample &sample : samples)
        QCoro::waitFor(record.append(outcomeOf(sample)));
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication::setOrganizationName(QStringLiteral("Ostrevan"));
    QGuiApplication::setApplicationName(QStringLiteral("Ostrevan Scanner"));
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    IconFont::load();

    QTemporaryDir folder;
    LocalRecord station(folder.filePath(QStringLiteral("station.sqlite")));
    LocalRecord plant(folder.filePath(QStringLiteral("plant.sqlite")));
    fill(station, kStation);
    fill(plant, kPlant);
    OutcomeSearchOf<LocalRecord> stationSearch(station);
    OutcomeSearchOf<LocalRecord> plantSearch(plant);

    StationSetup setup = Station::standardSetup(folder.filePath(QStringLiteral("record.sqlite")));
    setup.localSearch = &stationSearch;
    setup.plantSearch = &plantSearch;
    Station running(setup);
    QQmlApplicationEngine engine;
    QObject::connect(&running.app(), &MyApp::localeChanged, &engine, &QQmlEngine::retranslate);
    engine.load(QUrl(QStringLiteral("qrc:/Ostrevan/Main.qml")));
    return app.exec();
}
