// Report lookup in a folder of 100,000 files, against a plain listing of the same folder.

#include "bench_support.h"

#include "scan/csv_service.h"
#include "scan/report_lookup.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <functional>

namespace {

constexpr int fileCount = 100000;
// The loop makes rounds + 1 passes and drops pass 0, so ten passes leave nine samples for each
// median.
constexpr int rounds = 9;

// Hands the count out through `result`, because bench::timeMs gives back only the time. The caller
// prints some of these counts, which shows that the timed work really went through the folder.
double timeMs(const std::function<qsizetype()> &work, qsizetype &result)
{
    return bench::timeMs([&] { result = work(); });
}

qsizetype filesystemListing(const QString &path)
{
    qsizetype count = 0;
    // Asks each entry for its file name, so the baseline pays for building the names as well as
    // for stepping through the folder. A directory that can't be read throws here, since no
    // error_code is passed.
    for (const auto &entry : std::filesystem::directory_iterator(path.toStdU16String()))
        count += entry.path().filename().native().size() > 0;
    return count;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/report-folder-XXXXXX"));
    std::printf("creating %d files in %s ...\n", fileCount, qPrintable(folder.path()));
    bench::fillReportFolder(folder.path(), fileCount);

    CsvService service;
    const QString serial = QStringLiteral("000505");
    const QString order = QStringLiteral("450032383");
    std::vector<double> raw, filesystem, direct, awaited;
    qsizetype listed = 0, found = 0, ignored = 0;
    // All four measurements take turns within a pass, so a slow spell of the machine falls on each
    // of them rather than on one.
    for (int round = 0; round <= rounds; ++round) {
        double r = timeMs([&] { return bench::rawListing(folder.path()); }, listed);
        double f = timeMs([&] { return filesystemListing(folder.path()); }, ignored);
        double d = timeMs([&] { return ReportFiles::findMatching(folder.path(), serial, order).size(); }, found);
        // Waits for the coroutine by running an event loop until it finishes. The gap to `direct`
        // is therefore the price of the asynchronous route. It writes `found` too, so the number
        // printed below comes from this call in the last pass.
        double a = timeMs(
            [&] { return QCoro::waitFor(service.findMatchingCsvFiles(folder.path(), serial, order)).size(); }, found);
        if (round == 0)
            continue; // warm-up: the folder is now in the cache
        raw.push_back(r);
        filesystem.push_back(f);
        direct.push_back(d);
        awaited.push_back(a);
    }

    // Every ratio below divides by this median: 50 ms against a baseline of 40 ms prints as 1.25x.
    const double baseline = bench::medianMs(raw);
    std::printf("entries read: %lld, matching reports: %lld (median of %d rounds)\n", qlonglong(listed),
                qlonglong(found), rounds);
    std::printf("  raw directory read (baseline)       %8.2f ms\n", baseline);
    std::printf("  std::filesystem::directory_iterator %8.2f ms  %.2fx\n", bench::medianMs(filesystem),
                bench::medianMs(filesystem) / baseline);
    std::printf("  lookup on the calling thread        %8.2f ms  %.2fx\n", bench::medianMs(direct),
                bench::medianMs(direct) / baseline);
    std::printf("  findMatchingCsvFiles, awaited       %8.2f ms  %.2fx\n", bench::medianMs(awaited),
                bench::medianMs(awaited) / baseline);
    return 0;
}
