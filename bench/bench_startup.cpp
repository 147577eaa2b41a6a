// Cold start: the time from starting the application's process to its first frame, and
// the process's peak memory at that moment, against an empty Qt Quick Material window
// started the same way in the same run. Each process runs with a fresh profile and is
// ended after its first frame.
#include "bench_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

struct Start
{
    double firstFrameMs = -1;
    double peakMiB = -1;
};

// Peak resident memory of a running process, from /proc (Linux only).
double peakMiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

Start startOnce(const QString &program)
{
    QTemporaryDir profile;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Offscreen unless a platform is named: QT_QPA_PLATFORM=xcb under Xvfb measures a real window.
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), profile.path());
    // The scene graph reports every frame it renders; the first report is the first frame.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.scenegraph.time.renderloop.debug=true"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);

    Start start;
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    QByteArray output;
    while (process.waitForReadyRead(10000)) {
        output += process.readAll();
        // "Frame rendered" (basic render loop) or "frame rendered" (threaded, on a real display).
        if (output.contains("rame rendered")) {
            start.firstFrameMs = timer.nsecsElapsed() / 1e6;
            start.peakMiB = peakMiB(process.processId());
            break;
        }
    }
    if (start.firstFrameMs < 0)
        qFatal("%s showed no frame:\n%s", qPrintable(program), output.constData());
    process.kill();
    process.waitForFinished();
    return start;
}

} // namespace

// With a path to another build's ostrevan-scanner as its argument, that build is started too,
// in turn with the other two, and this build's start is also given as a ratio to it.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString dir = QCoreApplication::applicationDirPath();
    const QString baseline = dir + QStringLiteral("/bench_empty_window");
    const QString application = dir + QStringLiteral("/../ostrevan-scanner");
    const QString other = QCoreApplication::arguments().value(1);
    constexpr int kRounds = 9;
    // An earlier build's executable, started in the same rounds: its figures before a change.
    const QString earlier = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    // One unmeasured start of each fills the file cache, as on a station used all day.
    startOnce(baseline);
    startOnce(application);
    if (!other.isEmpty())
        startOnce(other);
    std::vector<double> baseMs, appMs, otherMs, baseMiB, appMiB, otherMiB;
    for (int round = 0; round < kRounds; ++round) {
        // Alternating, so that a slow moment of the machine hits each alike.
        const Start b = startOnce(baseline);
        const Start a = startOnce(application);
        baseMs.push_back(b.firstFrameMs);
        appMs.push_back(a.firstFrameMs);
        baseMiB.push_back(b.peakMiB);
        appMiB.push_back(a.peakMiB);
        if (!other.isEmpty()) {
            const Start o = startOnce(other);
            otherMs.push_back(o.firstFrameMs);
            otherMiB.push_back(o.peakMiB);
        }
    }
    const double bt = bench::medianMs(baseMs), at = bench::medianMs(appMs), bm = bench::medianMs(baseMiB),
                 am = bench::medianMs(appMiB);
    std::printf("start to first frame, median of %d\n", kRounds);
    std::printf("  empty Material window  %7.1f ms  %6.1f MiB peak\n", bt, bm);
    std::printf("  ostrevan-scanner       %7.1f ms  %6.1f MiB peak\n", at, am);
    std::printf("  ratio                  %7.2fx     %6.2fx\n", at / bt, am / bm);
    if (!other.isEmpty()) {
        const double ot = bench::medianMs(otherMs), om = bench::medianMs(otherMiB);
        std::printf("  the other build        %7.1f ms  %6.1f MiB peak  (%7.2fx the empty window)\n", ot, om, ot / bt);
        std::printf("  this build / the other %7.2fx     %6.2fx\n", at / ot, am / om);
    }
    return 0;
}
