// From the frame that shows a verdict to the moment the device confirms its lamp's coil, on a
// real Modbus TCP device on loopback (pymodbus), in the real window (offscreen), against the
// time from the scan's last key to that frame. The coil is written after the verdict is
// announced and never before it: the verdict does not wait for the device, so this figure is
// what the stack light lags the screen by.

#include "bench_station.h"
#include "bench_support.h"
#include "modbus_device.h"

#include "scan/scan_outcomes.h"
#include "scan/station_clock.h"
#include "signal/modbus_signal_link.h"
#include "signal/signal_outputs.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kRounds = 15;
const QString kLabel = QStringLiteral("OV231699-C;9030-330-023;25/03;000505;450032383;100024860");

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace

int main(int argc, char **argv)
{
    bench::prepareStation();
    QGuiApplication app(argc, argv);
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/signal-bench-XXXXXX"));
    bench::Station station;
    const QString reports = work.filePath(QStringLiteral("reports"));
    bench::fillReportFolderFor(kLabel, reports, 100);
    station.useFolder(reports);

    ModbusDevice device;
    if (!device.start()) {
        std::printf("%s\n", qPrintable(device.problem()));
        return 1;
    }
    SignalOutputs outputs(station.running().outcomes(), StationClock::system());
    SignalSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = device.port();
    settings.coils = {16, 17, 10, 11, 9, 8};
    settings.heartbeatRegister = 5;
    outputs.apply(settings);
    outputs.start();
    if (!QTest::qWaitFor([&] { return outputs.status() == SignalOutputs::Status::Connected; }, 10000))
        qFatal("the device did not connect");

    std::optional<Clock::time_point> lampAt;
    QObject::connect(outputs.link(), &ModbusSignalLink::written, &app,
                     [&](std::optional<SignalOutput> output, bool on) {
                         if (on && output && (*output == SignalOutput::Green || *output == SignalOutput::Amber))
                             lampAt = Clock::now();
                     });

    std::vector<double> keyToFrame, frameToCoil;
    for (int round = 0; round <= kRounds; ++round) {
        lampAt.reset();
        const bench::ScanTiming timing = station.scan(kLabel + QLatin1Char('\n'));
        if (!QTest::qWaitFor([&] { return lampAt.has_value(); }, 5000))
            qFatal("the lamp's coil was never written");
        if (round == 0)
            continue; // the first round warms the caches and the connection
        keyToFrame.push_back(timing.verdictMs);
        frameToCoil.push_back(msBetween(timing.verdictFrame, *lampAt));
    }
    std::printf("median of %d scans, offscreen window, Modbus TCP device on loopback (pymodbus)\n", kRounds);
    const double baseline = bench::medianMs(keyToFrame);
    std::printf("  last key to the verdict's frame (baseline)    %7.2f ms\n", baseline);
    const double coil = bench::medianMs(frameToCoil);
    std::printf("  verdict's frame to the lamp's coil confirmed  %+7.2f ms  %.2fx the baseline, %.2f frames at 60 Hz\n",
                coil, coil / baseline, coil / (1000.0 / 60));
    std::printf("  (negative: confirmed before the frame was drawn)\n");
    outputs.close();
    return 0;
}
