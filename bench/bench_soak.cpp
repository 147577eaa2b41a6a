// A long run: scans of one label into the real window (offscreen), one after the other, with
// the process's resident memory, CPU time and wake-ups (context switches of all its threads)
// sampled every 10 s. The scan log fills to its cap on the way. The number of scans is the
// first argument (2,000 unless told). Linux only (/proc).
#include "bench_station.h"
#include "bench_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

namespace {

const QString kLabel = QStringLiteral("OV231699-C;9030-330-023;25/03;000505;450032383;100024860");

// Memory is a momentary reading; the other two are totals since the process started, so only
// differences between samples mean anything.
struct Sample
{
    double rssMiB = 0;
    double cpuSeconds = 0;
    qint64 wakeUps = 0;
};

Sample sampleSelf()
{
    Sample sample;
    QFile status(QStringLiteral("/proc/self/status"));
    // The kernel gives VmRSS in kB: 51200 becomes 50 MiB.
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                sample.rssMiB = line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        // The program's name stands in parentheses and may itself hold spaces or a parenthesis, so
        // counting starts after the last one. Index 0 is then the state, the file's third field,
        // and 11 and 12 are user and system time in clock ticks.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12)
            sample.cpuSeconds = (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
    }
    // The process's own status file counts the switches of its main thread only, so each thread's
    // file is added up.
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile taskStatus(tasks.filePath(task + QStringLiteral("/status")));
        // A thread may end between the listing and this open.
        if (!taskStatus.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &row : taskStatus.readAll().split('\n'))
            if (row.startsWith("voluntary_ctxt_switches:") || row.startsWith("nonvoluntary_ctxt_switches:"))
                sample.wakeUps += row.mid(row.indexOf(':') + 1).trimmed().toLongLong();
    }
    return sample;
}

} // namespace

int main(int argc, char **argv)
{
    const int scans = argc > 1 ? QByteArray(argv[1]).toInt() : 2000;
    bench::prepareStation();
    QGuiApplication app(argc, argv);
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/soak-bench-XXXXXX"));
    bench::Station station;
    const QString reports = work.filePath(QStringLiteral("reports"));
    bench::fillReportFolderFor(kLabel, reports, 100);
    station.useFolder(reports);

    std::printf("%d scans, sampled every 10 s: time, scans, RSS, CPU and wake-ups over the last period\n", scans);
    QElapsedTimer clock;
    clock.start();
    // Taken after the window and folder are set up, so their cost stays out of the first period.
    Sample last = sampleSelf();
    qint64 lastAt = 0;
    const auto print = [&](int done) {
        // 100% is one core kept busy: 0.5 CPU seconds over 10 s print as 5%, and several threads
        // can exceed 100%.
        const Sample now = sampleSelf();
        const double seconds = (clock.elapsed() - lastAt) / 1000.0;
        std::printf("  %6.0f s  %5d scans  %7.1f MiB  %6.1f%% CPU  %8.1f wake-ups/s\n", clock.elapsed() / 1000.0, done,
                    now.rssMiB, 100.0 * (now.cpuSeconds - last.cpuSeconds) / seconds,
                    double(now.wakeUps - last.wakeUps) / seconds);
        std::fflush(stdout);
        last = now;
        lastAt = clock.elapsed();
    };
    for (int done = 0; done < scans;) {
        // Waits just past the clear delay, so the next label meets a cleared screen. A verdict
        // other than green ends the run.
        station.scan(kLabel + QLatin1Char('\n'), ScannerScreenState::clearDelayMs + 20);
        ++done;
        // Checked between scans only, so a period runs slightly over 10 s; the last may be
        // shorter.
        if (clock.elapsed() - lastAt >= 10'000 || done == scans)
            print(done);
    }
    return 0;
}
