// What a serial scanner saves the operator: from the last byte of its line, written to a
// pseudo-terminal pair standing in for the scanner's USB virtual COM port, to the first frame
// that shows the verdict, in the real window (offscreen). Against the same label typed as a
// keyboard-wedge scanner types it, whose Enter ends it, in the same run: both go on through
// the same check, so the difference is what the two ways in cost.

#include "bench_station.h"
#include "bench_support.h"

#include "scan/scanner_setup.h"
#include "scan/serial_scanner.h"

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kRounds = 15;
const QString kLabel = QStringLiteral("OV231699-C;9030-330-023;25/03;000505;450032383;100024860");

// The scanner's end of a pseudo-terminal pair; the station opens the other end by its name.
class PtyScanner
{
public:
    PtyScanner()
    {
        int slave = -1;
        char name[256] = {};
        if (::openpty(&_master, &slave, name, nullptr, nullptr) != 0)
            qFatal("no pseudo-terminal: %s", std::strerror(errno));
        termios raw{};
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
        ::close(slave);
        _name = QString::fromLocal8Bit(name);
    }
    ~PtyScanner() { ::close(_master); }
    const QString &name() const { return _name; }
    void send(QByteArrayView bytes)
    {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::write(_master, bytes.data() + sent, size_t(bytes.size() - sent));
            if (n <= 0)
                qFatal("the scanner's end cannot be written: %s", std::strerror(errno));
            sent += n;
        }
    }

private:
    int _master = -1;
    QString _name;
};

} // namespace

int main(int argc, char **argv)
{
    bench::prepareStation();
    QGuiApplication app(argc, argv);
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/serial-bench-XXXXXX"));

    PtyScanner scanner;
    SerialScanner serial;
    // Read by the scanner screen from its start, as the station's own serial scanner is.
    StationSetup setup;
    setup.feed = &serial;
    bench::Station station(std::move(setup));
    SerialScannerSettings settings;
    settings.port = scanner.name();
    settings.framing.baud = 115200;
    settings.lineEnding = LineEnding::Cr;
    serial.start(settings);
    if (serial.state() != SerialScanner::State::Connected)
        qFatal("the station cannot open %s", qPrintable(scanner.name()));

    const QString reports = work.filePath(QStringLiteral("reports"));
    bench::fillReportFolderFor(kLabel, reports, 100);
    station.useFolder(reports);
    station.running().scannerSetup().set(ScannerSetup::Mode::Enter, ScannerSetup::Suffix::Unknown, 0);

    const QByteArray line = kLabel.toUtf8() + '\r';
    std::vector<double> wedge, serialLine;
    for (int round = 0; round <= kRounds; ++round) {
        wedge.push_back(station.scan(kLabel + QLatin1Char('\n')).verdictMs);
        serialLine.push_back(station
                                 .timeVerdict([&](QElapsedTimer &sinceLastByte, const bool &) {
                                     // The line as the scanner sends it: all at once at 115,200 baud.
                                     scanner.send(line.first(line.size() - 1));
                                     sinceLastByte.start();
                                     scanner.send(line.last(1));
                                 })
                                 .verdictMs);
    }
    // The first round warms the folder into the cache.
    wedge.erase(wedge.begin());
    serialLine.erase(serialLine.begin());

    const double w = bench::medianMs(wedge);
    const double s = bench::medianMs(serialLine);
    std::printf("median of %d scans, 100 files, offscreen window\n", kRounds);
    std::printf("  wedge label + Enter, last key to verdict frame (baseline)  %8.2f ms\n", w);
    std::printf("  serial line + CR, last byte to verdict frame               %8.2f ms  (%.2fx the wedge)\n", s,
                s / w);
    return 0;
}
