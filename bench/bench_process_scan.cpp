// One processing run, from the scanned text to the stored log entry, in a folder of
// 100,000 files, against a raw directory read of the same folder.

#include "test_access.h"
#include "bench_support.h"

#include "l10n/app_localizations_en.h"
#include "scan/scan_outcomes.h"
#include "scan/scanner_screen_state.h"
#include "scanlog/log_service.h"
#include "settings/settings_store.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {
// With the default of three matching reports, the fill's stride is 100000 / 3 = 33333, so files 7,
// 33340 and 66673 get the matching names.
constexpr int kFileCount = 100000;
constexpr int kRounds = 15;
// Its fourth and fifth fields, 000505 and 450032383, are the serial and order in those names;
// change them together with the name filter and the report text in main.
const QString kLabel = QStringLiteral("OV231699-C;9030-330-023;25/03;000505;450032383;100024860");
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/scan-bench-XXXXXX"));
    const QString reports = work.filePath(QStringLiteral("reports"));
    QDir().mkpath(reports);
    std::printf("creating %d files in %s ...\n", kFileCount, qPrintable(reports));
    bench::fillReportFolder(reports, kFileCount);
    // The first match in listing order must be a valid report holding the label.
    for (const QString &name : QDir(reports).entryList({QStringLiteral("*000505_450032383_PASS*")}, QDir::Files)) {
        // The fill leaves its files empty, so every match is rewritten and the result doesn't
        // depend on which one a listing returns first.
        QFile report(reports + u'/' + name);
        if (!report.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(name));
        report.write("Report\nStation\n000505\n450032383\n" + kLabel.toUtf8() + "\n");
    }

    SettingsStore store(work.filePath(QStringLiteral("settings.ini")));
    AppLocalizationsEn english;
    LogService log(store);
    ScanOutcomes outcomes(log);
    ScannerScreenState screen(store, outcomes);
    screen.setL10n(&english);
    // Connected before the selection starts, since nothing else here answers the dialog. The zero
    // timer puts the answer off until the signal's emission has returned.
    QObject::connect(screen.folderDialog(), &DialogChannel::openRequested, &screen, [&] {
        QTimer::singleShot(0, &screen, [&] { screen.folderDialog()->accept(QUrl::fromLocalFile(reports)); });
    });
    // Waiting runs the event loop, which lets that timer fire.
    QCoro::waitFor(TestAccess::selectDirectory(screen));

    std::vector<double> raw, runs;
    // Sixteen passes leave 15 samples, an odd number, so the median is the one at index 7 after
    // sorting.
    for (int round = 0; round <= kRounds; ++round) {
        const double r = bench::timeMs([&] { bench::rawListing(reports); });
        // Set outside the timed call, which covers the processing alone.
        screen.controller()->setText(kLabel);
        const double p = bench::timeMs([&] { QCoro::waitFor(TestAccess::processInput(screen)); });
        // A run without a match may end sooner, so it stops the benchmark instead of entering the
        // median.
        if (screen.verdict() != ScannerScreenState::Verdict::Success)
            qFatal("run failed: %s", qPrintable(screen.statusMessage()));
        if (round == 0)
            continue; // warm-up: the folder is now in the cache
        raw.push_back(r);
        runs.push_back(p);
    }

    const double baseline = bench::medianMs(raw);
    const double run = bench::medianMs(runs);
    std::printf("median of %d rounds, %d files in the folder\n", kRounds, kFileCount);
    std::printf("  raw directory read (baseline)            %8.2f ms\n", baseline);
    std::printf("  processing run, text to stored log entry %8.2f ms  %.2fx\n", run, run / baseline);
    return 0;
}
