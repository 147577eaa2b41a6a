// A report of any size must leave the station responsive: the time from the scan's
// last key to the verdict on screen, and the longest the UI thread was blocked
// meanwhile and while the report showed, for reports of 1 MB, 20 MB and 200 MB.
// Against one plain read of the same file (cached, in 1 MB pieces), measured in the
// same run.

#include "bench_station.h"
#include "bench_support.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kRounds = 3;
const QString kLabel = QStringLiteral("OV231699-C;9030-330-023;25/03;000505;450032383;100024860");

// A report of about `megabytes` MB whose label is its last line: the worst case for the search.
void writeReport(const QString &path, int megabytes)
{
    QFile report(path);
    if (!report.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    report.write("Report\nStation 7\nSerial 000505\nOrder 450032383\n");
    QByteArray block;
    for (int line = 0; block.size() < (1 << 20); ++line)
        block += "Measurement;" + QByteArray::number(line) + ";230.1 V;1.02 A;>500 MOhm;OK;Gr\xc3\xb6\xc3\x9f" "e\n";
    for (int i = 0; i < megabytes; ++i)
        report.write(block);
    report.write(kLabel.toUtf8() + "\n");
}

} // namespace

int main(int argc, char **argv)
{
    bench::prepareStation();
    QGuiApplication app(argc, argv);
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/report-bench-XXXXXX"));
    bench::Station station;

    std::printf("median of %d scans, label + Enter at 2 ms per key, offscreen window\n", kRounds);
    for (const int megabytes : {1, 20, 200}) {
        const QString folder = work.filePath(QStringLiteral("reports-%1").arg(megabytes));
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/Report_000505_450032383_PASS.csv");
        writeReport(path, megabytes);
        station.useFolder(folder);

        std::vector<double> reads, verdicts, blocks;
        for (int round = 0; round <= kRounds; ++round) {
            reads.push_back(bench::timeMs([&] {
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly))
                    qFatal("cannot read %s", qPrintable(path));
                QByteArray piece(1 << 20, Qt::Uninitialized);
                while (file.read(piece.data(), piece.size()) > 0) {
                }
            }));
            const bench::ScanTiming timing = station.scan(kLabel + QLatin1Char('\n'));
            verdicts.push_back(timing.verdictMs);
            blocks.push_back(timing.longestBlockMs);
        }
        // The first round warms the file into the cache.
        for (auto *samples : {&reads, &verdicts, &blocks})
            samples->erase(samples->begin());

        const double read = bench::medianMs(reads);
        const double verdict = bench::medianMs(verdicts);
        std::printf("%4d MB report\n", megabytes);
        std::printf("  one read of the file (baseline)       %9.2f ms\n", read);
        std::printf("  last key to verdict on screen         %9.2f ms  %.2fx the read\n", verdict, verdict / read);
        std::printf("  longest UI-thread block (worst scan)  %9.2f ms\n", *std::max_element(blocks.begin(), blocks.end()));
        QFile::remove(path);
    }
    return 0;
}
