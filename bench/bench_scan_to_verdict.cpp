// The time an operator waits: from a scan's last key to the first frame that shows
// the coloured verdict, in the real window (offscreen), with 100 and 100,000 files
// in the report folder. Against a raw directory read of the same folder: with the
// scanner's suffix known, a label or a code burst ending in Enter should take about one
// read plus a frame; a burst without a suffix (`none`) the quiet period on top.

#include "bench_station.h"
#include "bench_support.h"

#include "scan/scanner_input_field.h"
#include "scan/scanner_setup.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kRounds = 7;
const QString kLabel = QStringLiteral("OV231699-C;9030-330-023;25/03;000505;450032383;100024860");

QString codesOf(const QString &text)
{
    QString codes = QStringLiteral("092000000026");
    for (const QChar c : text)
        codes += QString::number(c.unicode()).rightJustified(3, QLatin1Char('0'));
    return codes;
}

} // namespace

int main(int argc, char **argv)
{
    bench::prepareStation();
    QGuiApplication app(argc, argv);
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/verdict-bench-XXXXXX"));
    bench::Station station;

    std::printf("median of %d scans, 2 ms per key, offscreen window\n", kRounds);
    for (const int fileCount : {100, 100000}) {
        const QString reports = work.filePath(QStringLiteral("reports-%1").arg(fileCount));
        QDir().mkpath(reports);
        bench::fillReportFolder(reports, fileCount);
        for (const QString &name :
             QDir(reports).entryList({QStringLiteral("*000505_450032383_PASS*")}, QDir::Files)) {
            QFile report(reports + u'/' + name);
            if (!report.open(QIODevice::WriteOnly))
                qFatal("cannot write %s", qPrintable(name));
            report.write("Report\nStation\n000505\n450032383\n" + kLabel.toUtf8() + "\n");
        }
        station.useFolder(reports);

        std::vector<double> raw, enter, burst, quietBurst;
        ScannerSetup &setup = station.running().scannerSetup();
        for (int round = 0; round <= kRounds; ++round) {
            raw.push_back(bench::timeMs([&] { bench::rawListing(reports); }));
            setup.set(ScannerSetup::Mode::Enter, ScannerSetup::Suffix::Unknown, 0);
            enter.push_back(station.scan(kLabel + QLatin1Char('\n')).verdictMs);
            burst.push_back(station.scan(codesOf(kLabel) + QLatin1Char('\n')).verdictMs);
            setup.set(ScannerSetup::Mode::None, ScannerSetup::Suffix::Unknown, 0);
            quietBurst.push_back(station.scan(codesOf(kLabel)).verdictMs);
        }
        // The first round warms the folder into the cache.
        for (auto *samples : {&raw, &enter, &burst, &quietBurst})
            samples->erase(samples->begin());

        const double read = bench::medianMs(raw);
        const double quiet = ScannerInputField::scanQuietPeriodMs;
        const double e = bench::medianMs(enter);
        const double b = bench::medianMs(burst);
        const double q = bench::medianMs(quietBurst);
        std::printf("%6d files\n", fileCount);
        std::printf("  raw directory read (baseline)    %8.2f ms\n", read);
        std::printf("  label + Enter, key to verdict    %8.2f ms  = read %+8.2f ms  (%.2fx the read)\n", e, e - read,
                    e / read);
        std::printf("  code burst + Enter               %8.2f ms  = read %+8.2f ms  (%.2fx the read)\n", b, b - read,
                    b / read);
        std::printf("  code burst, no suffix            %8.2f ms  = quiet period + read %+8.2f ms\n", q,
                    q - quiet - read);
    }
    return 0;
}
