// Idle: what the application costs while nothing changes on its screen, against a Material
// window with a focused text field (bench/idle_window.cpp) run beside it at the same time.
// Each runs with a fresh profile for the given seconds (60 unless an argument says otherwise);
// the first two are left out, while the start settles. Counted: the frames the scene graph
// renders, the CPU time of the process, and its wake-ups (the context switches of all of
// its threads). Linux only (/proc).
//
// Then, in a process of its own (this program again, with --verdict-frames), the frames the
// real window draws after the one that shows a verdict, until just before the input is
// cleared: a verdict is a change of one frame, and whatever follows it is animation.
#include "bench_station.h"
#include "bench_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <vector>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

struct Sample
{
    double cpuSeconds = 0;
    qint64 wakeUps = 0;
};

Sample sampleOf(qint64 pid)
{
    Sample sample;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        // The fields after the command's name, which ends at the last ')'.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12)
            sample.cpuSeconds = (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
    }
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &row : status.readAll().split('\n'))
            if (row.startsWith("voluntary_ctxt_switches:") || row.startsWith("nonvoluntary_ctxt_switches:"))
                sample.wakeUps += row.mid(row.indexOf(':') + 1).trimmed().toLongLong();
    }
    return sample;
}

struct Run
{
    std::unique_ptr<QTemporaryDir> profile = std::make_unique<QTemporaryDir>();
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QByteArray output;
    Sample start;
    qsizetype framesAtStart = 0;

    void launch(const QString &program)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Offscreen unless a platform is named: QT_QPA_PLATFORM=xcb under Xvfb measures a real window.
        if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), profile->path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), profile->path());
        // The scene graph reports every frame it renders.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.scenegraph.time.renderloop.debug=true"));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(program, {});
        if (!process->waitForStarted())
            qFatal("cannot start %s", qPrintable(program));
    }
    qsizetype frames()
    {
        process->waitForReadyRead(20);
        output += process->readAll();
        return output.count("rame rendered");
    }
    void begin()
    {
        framesAtStart = frames();
        start = sampleOf(process->processId());
    }
};

void report(const char *name, Run &run, double seconds)
{
    const Sample end = sampleOf(run.process->processId());
    const double frames = double(run.frames() - run.framesAtStart) / seconds;
    const double cpu = 100.0 * (end.cpuSeconds - run.start.cpuSeconds) / seconds;
    const double wakeUps = double(end.wakeUps - run.start.wakeUps) / seconds;
    std::printf("  %-36s %6.2f frames/s  %5.2f%% CPU  %7.1f wake-ups/s\n", name, frames, cpu, wakeUps);
}

constexpr int kVerdictRounds = 9;
const QString kLabel = QStringLiteral("OV231699-C;9030-330-023;25/03;000505;450032383;100024860");

int countVerdictFrames(int argc, char *argv[])
{
    bench::prepareStation();
    QGuiApplication app(argc, argv);
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/idle-bench-XXXXXX"));
    bench::Station station;
    const QString reports = work.filePath(QStringLiteral("reports"));
    QDir().mkpath(reports);
    QFile report(reports + QStringLiteral("/Report_000505_450032383_PASS.csv"));
    if (!report.open(QIODevice::WriteOnly))
        qFatal("cannot write the report");
    report.write("Report\nStation\n000505\n450032383\n" + kLabel.toUtf8() + "\n");
    report.close();
    station.useFolder(reports);

    std::vector<std::chrono::steady_clock::time_point> frames;
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (auto *quick = qobject_cast<QQuickWindow *>(window))
            QObject::connect(quick, &QQuickWindow::frameSwapped, &app,
                             [&frames] { frames.push_back(std::chrono::steady_clock::now()); });
    // Up to just before the input is cleared, which is a change of its own.
    const auto window = std::chrono::milliseconds(ScannerScreenState::clearDelayMs - 50);
    std::vector<double> after;
    for (int round = 0; round <= kVerdictRounds; ++round) {
        const bench::ScanTiming timing = station.scan(kLabel + QLatin1Char('\n'));
        if (round == 0)
            continue; // the first round warms the caches
        after.push_back(double(std::count_if(frames.begin(), frames.end(), [&](auto frame) {
            return frame > timing.verdictFrame && frame <= timing.verdictFrame + window;
        })));
    }
    std::printf("after a verdict's first frame, for %lld ms (median of %d scans)\n",
                static_cast<long long>(window.count()), kVerdictRounds);
    std::printf("  frames drawn  %.0f (the cursor's blink may add one)\n", bench::medianMs(after));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "--verdict-frames")
        return countVerdictFrames(argc, argv);
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? QByteArray(argv[1]).toDouble() : 60.0;
    // An earlier build's executable, run beside the two: its figures before a change, ours after.
    const QString earlier = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const QString dir = QCoreApplication::applicationDirPath();
    Run baseline, application, earlierRun;
    std::vector<Run *> runs{&baseline, &application};
    baseline.launch(dir + QStringLiteral("/bench_idle_window"));
    application.launch(dir + QStringLiteral("/../ostrevan-scanner"));
    if (!earlier.isEmpty()) {
        earlierRun.launch(earlier);
        runs.push_back(&earlierRun);
    }
    for (QElapsedTimer settling; !settling.isValid() || settling.elapsed() < 2000;) {
        if (!settling.isValid())
            settling.start();
        for (Run *run : runs)
            run->frames();
    }
    for (Run *run : runs)
        run->begin();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < qint64(seconds * 1000)) {
        // Read as it comes, so that none waits on a full pipe.
        QThread::msleep(100);
        for (Run *run : runs)
            run->frames();
    }
    const double measured = timer.elapsed() / 1000.0;
    std::printf("idle for %.0f s, side by side\n", measured);
    report("focused Material text field (baseline)", baseline, measured);
    report("ostrevan-scanner", application, measured);
    if (!earlier.isEmpty())
        report("ostrevan-scanner, earlier build", earlierRun, measured);
    for (Run *run : runs) {
        run->process->kill();
        run->process->waitForFinished();
    }
    std::fflush(stdout);
    QProcess verdicts;
    verdicts.setProcessChannelMode(QProcess::ForwardedChannels);
    verdicts.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--verdict-frames")});
    verdicts.waitForFinished(600000);
    return 0;
}
