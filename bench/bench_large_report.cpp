// A report of any size must leave the station responsive: the time from the scan's
// last key to the verdict on screen, and the longest the UI thread was blocked
// meanwhile and while the report showed, for reports of 1 MB, 20 MB and 200 MB.
// Against one plain read of the same file (cached, in 1 MB pieces), measured in the
// same run.
//
// Then what the rule that a label counts only as a whole costs on its own, on 200 MB
// in memory: the whole-label search against a plain search that finds every occurrence
// of the label's bytes, once with the reports' near misses and once with one on every line.

#include "bench_station.h"
#include "bench_support.h"
#include "core/utf8_check.h"
#include "platform/sha256.h"
#include "scan/label_match.h"

#include <QByteArrayMatcher>

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kRounds = 3;
const QString kLabel = QStringLiteral("OV231699-C;9030-330-023;25/03;000505;450032383;100024860");

// The label inside a longer number: an occurrence of its bytes that the search must
// look at and reject.
QByteArray nearMiss()
{
    return "Label;" + kLabel.toUtf8() + "1\n";
}

// About 1 MB of measurement lines, every `nearMissEvery`-th of them a near miss.
QByteArray reportBlock(int nearMissEvery)
{
    QByteArray block;
    for (int line = 0; block.size() < (1 << 20); ++line) {
        if (line % nearMissEvery == 0)
            block += nearMiss();
        else
            block += "Measurement;" + QByteArray::number(line) + ";230.1 V;1.02 A;>500 MOhm;OK;Gr\xc3\xb6\xc3\x9f" "e\n";
    }
    return block;
}

const QByteArray kHead = "Report\nStation 7\nSerial 000505\nOrder 450032383\n";
constexpr int kNearMissEvery = 16;

// A report of about `megabytes` MB whose label is its last line: the worst case for the
// search, behind a near miss every few lines.
void writeReport(const QString &path, int megabytes)
{
    QFile report(path);
    if (!report.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    report.write(kHead);
    const QByteArray block = reportBlock(kNearMissEvery);
    for (int i = 0; i < megabytes; ++i)
        report.write(block);
    report.write(kLabel.toUtf8() + "\n");
}

// The occurrences of the label's bytes, whole or not: the search as it was before the rule.
qsizetype plainOccurrences(QByteArrayView content, QByteArrayView label)
{
    qsizetype count = 0;
    for (qsizetype at = content.indexOf(label); at >= 0; at = content.indexOf(label, at + 1))
        ++count;
    return count;
}

// What the verdict cannot do without: the file read in pieces, checked as UTF-8 and
// searched for the label's bytes (a plain search, with no rule).
void readCheckAndSearch(const QString &path, QByteArrayView label)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    const QByteArrayMatcher matcher(label.toByteArray());
    QByteArray piece(label.size() + (1 << 20), Qt::Uninitialized);
    qsizetype carried = 0;
    qsizetype occurrences = 0;
    for (;;) {
        const qint64 read = file.read(piece.data() + carried, 1 << 20);
        if (read <= 0)
            break;
        const qsizetype size = carried + read;
        const qsizetype valid = Utf8Check::validPrefix(piece.constData(), size, false);
        if (valid < 0)
            qFatal("not UTF-8");
        for (qsizetype at = matcher.indexIn(piece.constData(), size, 0); at >= 0;
             at = matcher.indexIn(piece.constData(), size, at + 1))
            ++occurrences;
        carried = std::min<qsizetype>(size - valid, 3);
        std::copy_n(piece.constData() + size - carried, carried, piece.data());
    }
    if (occurrences == 0)
        qFatal("the label was not found");
}

QByteArray readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

void measureMatchRule(const char *title, int nearMissEvery)
{
    constexpr int kMegabytes = 200;
    const QByteArray block = reportBlock(nearMissEvery);
    QByteArray content;
    content.reserve(kHead.size() + kMegabytes * block.size() + kLabel.size() + 1);
    content += kHead;
    for (int i = 0; i < kMegabytes; ++i)
        content += block;
    content += kLabel.toUtf8() + "\n";
    const QByteArray label = kLabel.toUtf8();

    qsizetype occurrences = 0;
    bool found = false;
    std::vector<double> plain, whole;
    for (int round = 0; round < kRounds; ++round) {
        plain.push_back(bench::timeMs([&] { occurrences = plainOccurrences(content, label); }));
        whole.push_back(bench::timeMs([&] { found = LabelMatch::containsWholeLabel(content, label); }));
    }
    if (!found)
        qFatal("the whole label was not found");
    const double plainMs = bench::medianMs(plain);
    const double wholeMs = bench::medianMs(whole);
    std::printf("%s, %lld occurrences of the label's bytes, one whole\n", title,
                static_cast<long long>(occurrences));
    std::printf("  plain search for every occurrence (baseline)  %9.2f ms\n", plainMs);
    std::printf("  whole-label search                            %9.2f ms  %.2fx the plain search\n", wholeMs,
                wholeMs / plainMs);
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

        const QByteArray bytes = readWhole(path);
        const QByteArray label = kLabel.toUtf8();
        std::vector<double> reads, verdicts, blocks, checks, hashes;
        for (int round = 0; round <= kRounds; ++round) {
            checks.push_back(bench::timeMs([&] { readCheckAndSearch(path, label); }));
            hashes.push_back(bench::timeMs([&] { Sha256::hash(bytes); }));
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
        for (auto *samples : {&reads, &verdicts, &blocks, &checks, &hashes})
            samples->erase(samples->begin());

        const double read = bench::medianMs(reads);
        const double verdict = bench::medianMs(verdicts);
        std::printf("%4d MB report\n", megabytes);
        std::printf("  one read of the file (baseline)       %9.2f ms\n", read);
        const double check = bench::medianMs(checks);
        const double hash = bench::medianMs(hashes);
        std::printf("  read + UTF-8 check + search           %9.2f ms\n", check);
        std::printf("  SHA-256 alone (in memory)             %9.2f ms\n", hash);
        std::printf("  last key to verdict on screen         %9.2f ms  %.2fx the read, %.2fx the larger of the two above\n",
                    verdict, verdict / read, verdict / std::max(check, hash));
        std::printf("  longest UI-thread block (worst scan)  %9.2f ms\n", *std::max_element(blocks.begin(), blocks.end()));
        QFile::remove(path);
    }

    std::printf("the whole-label rule on 200 MB in memory, median of %d\n", kRounds);
    measureMatchRule("station report (a near miss every 16 lines)", kNearMissEvery);
    measureMatchRule("a near miss on every line", 1);
    return 0;
}
