// The stack light, buzzer, reject and line stop, against a real Modbus TCP device: what the
// coils hold after each verdict, a hold and its acknowledgement; a device that goes away and
// comes back; a station that hangs or is killed (its heartbeat stops); and the close.

#include "admin/admin_screen_state.h"
#include "admin/pin_attempts.h"
#include "app/my_app.h"
#include "app/station.h"
#include "app/station_main.h"
#include "child_process.h"
#include "modbus_device.h"
#include "scanner_station.h"
#include "gate/fail_latch.h"
#include "scan/station_clock.h"
#include "settings/admin_pin.h"
#include "signal/modbus_signal_link.h"
#include "signal/signal_outputs.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <unistd.h>

namespace {

const QString kFailing = "OV231699-C;9030-330-023;25/03;000777;450032383;100024860"; // no report
const QString kCode = "ACK-LINE-7";
constexpr int kHeartbeatRegister = 5;
// Apart from each other and from 0, so that a wrong number shows as a wrong lamp.
constexpr std::array<int, signalOutputCount> kCoils{16, 17, 10, 11, 9, 8};
const std::array<QString, signalOutputCount> kNames{"line_run", "reject", "red", "buzzer", "amber", "green"};

SignalSettings settingsFor(quint16 port, int heartbeatMs = 1000)
{
    SignalSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = port;
    for (std::size_t i = 0; i < signalOutputCount; ++i)
        settings.coils[i] = kCoils[i];
    settings.heartbeatRegister = kHeartbeatRegister;
    settings.buzzerMs = 2000;
    settings.rejectMs = 500;
    settings.heartbeatMs = heartbeatMs;
    return settings;
}

// The outputs whose coils are on, in the order of SignalOutput; "?" when the device cannot be read.
QString lit(ModbusDevice &device)
{
    QStringList on;
    for (std::size_t i = 0; i < signalOutputCount; ++i) {
        const std::optional<bool> value = device.coil(kCoils[i]);
        if (!value)
            return QStringLiteral("?");
        if (*value)
            on << kNames[i];
    }
    return on.join(u' ');
}

// A scanner screen through a latch, its outputs on a device, all on a clock the test moves.
struct OutputsStation : ScreenStation
{
    ManualClock clock;
    FailLatch latch{outcomes, store};
    ModbusDevice device;
    SignalOutputs outputs{outcomes, clock};

    explicit OutputsStation(bool latchOn)
    {
        screen->setClock(clock);
        if (latchOn) {
            QCoro::waitFor(store.setValue(FailLatch::enabledKey, "true"));
            QCoro::waitFor(store.setValue(FailLatch::acknowledgementCodeKey, kCode));
        }
        QCoro::waitFor(latch.load());
        screen->setFailLatch(&latch);
        writeFile(reports + "/" + kReportName, report("000505", "450032383", kLabel).toUtf8());
        chooseFolder();
        outputs.setGate(&latch);
        outputs.start();
    }
    bool connect()
    {
        if (!device.start()) {
            qWarning().noquote() << device.problem();
            return false;
        }
        outputs.apply(settingsFor(device.port()));
        return QTest::qWaitFor([this] { return outputs.status() == SignalOutputs::Status::Connected; }, 10000);
    }
    // The first key of the next scan.
    void beginScan() { screen->inputField()->userEdit(QStringLiteral("O"), 1); }
    // Moves the clock on until the outputs are connected again.
    bool reconnect()
    {
        return QTest::qWaitFor(
            [this] {
                if (outputs.status() == SignalOutputs::Status::Connected)
                    return true;
                clock.advance(ModbusSignalLink::reconnectDelayMs);
                return false;
            },
            20000);
    }
};

} // namespace

class TestSignalOutputs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!SignalOutputs::available())
            QSKIP("built without Qt SerialBus: no outputs to test");
    }

    void theSettingsNameTheDevice_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("refused");
        QTest::newRow("none") << "" << "" << 502 << 1 << false;
        QTest::newRow("host alone") << "plc-7" << "plc-7" << 502 << 1 << false;
        QTest::newRow("host and port") << "192.168.10.20:1502" << "192.168.10.20" << 1502 << 1 << false;
        QTest::newRow("host, port, unit") << " 10.0.0.5:502/3 " << "10.0.0.5" << 502 << 3 << false;
        QTest::newRow("IPv6 in brackets") << "[fd00::7]:502/2" << "fd00::7" << 502 << 2 << false;
        QTest::newRow("port past the range") << "plc:70000" << "" << 502 << 1 << true;
        QTest::newRow("unit past the range") << "plc:502/256" << "" << 502 << 1 << true;
        QTest::newRow("words after it") << "plc:502 please" << "" << 502 << 1 << true;
        QTest::newRow("a port in words") << "plc:modbus" << "" << 502 << 1 << true;
    }
    void theSettingsNameTheDevice()
    {
        QFETCH(QString, stored);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(int, unit);
        QFETCH(bool, refused);
        const SignalSettings settings = SignalSettings::fromValues(
            [&](const QString &key) { return key == SignalSettings::outputKey ? stored : QString(); });
        QCOMPARE(settings.host, host);
        QCOMPARE(settings.port, port);
        QCOMPARE(settings.unit, unit);
        QCOMPARE(!settings.problems.isEmpty(), refused);
        // Nothing is driven by a device that cannot be read.
        QCOMPARE(settings.configured(), !host.isEmpty());
        if (settings.configured())
            QCOMPARE(SignalSettings::fromValues([&](const QString &key) {
                         return key == SignalSettings::outputKey ? settings.deviceText() : QString();
                     }).deviceName(),
                     settings.deviceName());
    }

    void unusableNumbersKeepTheirDefaults()
    {
        const QHash<QString, QString> stored{{SignalSettings::outputKey, "plc"},
                                             {SignalSettings::redCoilKey, "-1"},
                                             {SignalSettings::greenCoilKey, "3"},
                                             {SignalSettings::heartbeatMsKey, "20"},
                                             {SignalSettings::buzzerMsKey, "a while"}};
        const SignalSettings settings = SignalSettings::fromValues([&](const QString &key) { return stored.value(key); });
        QCOMPARE(settings.coil(SignalOutput::Red), std::nullopt);
        QCOMPARE(settings.coil(SignalOutput::Green), std::optional<int>(3));
        QCOMPARE(settings.heartbeatMs, SignalSettings::defaultHeartbeatMs);
        QCOMPARE(settings.buzzerMs, SignalSettings::defaultBuzzerMs);
        QCOMPARE(settings.problems.size(), 3);
    }

    void aPassLightsGreenUntilTheNextScanBegins()
    {
        SKIP_WITHOUT_MODBUS_DEVICE();
        OutputsStation station(false);
        QVERIFY(station.connect());
        QTRY_COMPARE(lit(station.device), QString("line_run"));
        station.process(kLabel);
        QTRY_COMPARE(lit(station.device), QString("line_run green"));
        station.beginScan();
        QTRY_COMPARE(lit(station.device), QString("line_run"));
    }

    void aRepeatLightsAmber()
    {
        SKIP_WITHOUT_MODBUS_DEVICE();
        OutputsStation station(false);
        QVERIFY(station.connect());
        station.process(kLabel);
        QTRY_COMPARE(lit(station.device), QString("line_run green"));
        station.process(kLabel);
        QTRY_COMPARE(lit(station.device), QString("line_run amber"));
    }

    void aFailureLightsRedSoundsTheBuzzerAndPulsesTheReject()
    {
        SKIP_WITHOUT_MODBUS_DEVICE();
        OutputsStation station(false);
        QVERIFY(station.connect());
        station.process(kFailing);
        QTRY_COMPARE(lit(station.device), QString("line_run reject red buzzer"));
        station.clock.advance(500);
        QTRY_COMPARE(lit(station.device), QString("line_run red buzzer"));
        station.clock.advance(1500);
        QTRY_COMPARE(lit(station.device), QString("line_run red"));
        // Without a latch the line runs on, and the next scan puts the red lamp out.
        station.beginScan();
        QTRY_COMPARE(lit(station.device), QString("line_run"));
    }

    void aHoldStopsTheLineUntilItIsAcknowledged()
    {
        SKIP_WITHOUT_MODBUS_DEVICE();
        OutputsStation station(true);
        QVERIFY(station.connect());
        station.process(kFailing);
        QVERIFY(station.latch.holding());
        QTRY_COMPARE(lit(station.device), QString("reject red buzzer"));
        // The buzzer's pattern goes on for as long as the hold does.
        station.clock.advance(SignalDriver::holdBuzzOnMs);
        station.clock.advance(2000);
        QTRY_COMPARE(lit(station.device), QString("red"));
        station.clock.advance(SignalDriver::holdBuzzOffMs - 2000 + SignalDriver::holdBuzzOnMs + SignalDriver::holdBuzzOffMs);
        QTRY_COMPARE(lit(station.device), QString("red buzzer"));
        // A unit scanned during the hold is kept: red stays, the line stays stopped.
        station.beginScan();
        station.process(kLabel);
        QVERIFY(station.latch.holding());
        QTRY_COMPARE(lit(station.device), QString("red buzzer"));

        station.screen->acknowledge("relabelled");
        QTRY_VERIFY(!station.latch.holding());
        // The acknowledgement is confirmed on the card first.
        station.clock.advance(ScannerScreenState::acknowledgedShownMs);
        // The kept unit is checked after the hold: it passes, and the line runs again.
        QTRY_COMPARE(lit(station.device), QString("line_run green"));
    }

    void theHeartbeatCountsWithinEachPeriod()
    {
        SKIP_WITHOUT_MODBUS_DEVICE();
        OutputsStation station(false);
        QVERIFY(station.connect());
        QTRY_COMPARE(station.device.holdingRegister(kHeartbeatRegister), std::optional<quint16>(0));
        for (quint16 expected = 1; expected <= 4; ++expected) {
            station.clock.advance(500);
            QTRY_COMPARE(station.device.holdingRegister(kHeartbeatRegister), std::optional<quint16>(expected));
        }
    }

    // The device goes away: the bar says so, nothing queues up while it is away, and once it is
    // back (empty, as after a power cut) it is told the station's state of now.
    void aDeviceThatComesBackGetsTheStateOfNow()
    {
        SKIP_WITHOUT_MODBUS_DEVICE();
        OutputsStation station(false);
        QVERIFY(station.connect());
        station.process(kLabel);
        QTRY_COMPARE(lit(station.device), QString("line_run green"));

        station.device.stop();
        QTRY_COMPARE(station.outputs.status(), SignalOutputs::Status::Reconnecting);
        QVERIFY(!station.outputs.problem().isEmpty());
        QCOMPARE(station.outputs.device(), QString("127.0.0.1:%1, unit 1").arg(station.device.port()));

        // Verdicts meanwhile; the newest is what the device must show.
        for (int i = 0; i < 20; ++i)
            station.process(i % 2 ? kLabel : kFailing);
        station.process(kFailing);
        station.clock.advance(300); // the reject's pulse is over, the buzzer still sounds

        QSignalSpy writes(station.outputs.link(), &ModbusSignalLink::written);
        QVERIFY(station.device.start());
        QVERIFY(station.reconnect());
        QVERIFY(station.outputs.problem().isEmpty());
        QTRY_COMPARE(lit(station.device), QString("line_run red buzzer"));
        QTRY_VERIFY(station.outputs.link()->settled());
        // One write for each output and the heartbeat: nothing of the twenty verdicts before.
        QVERIFY2(writes.size() <= int(signalOutputCount) + 1, qPrintable(QString::number(writes.size())));
    }

    // A device that takes the connection and never answers is lost within the reply's limit,
    // and the link tries again by itself.
    void aDeviceThatDoesNotAnswerIsLost()
    {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        QList<QTcpSocket *> held;
        connect(&silent, &QTcpServer::newConnection, this, [&] { held << silent.nextPendingConnection(); });
        OutputsStation station(false);
        station.outputs.apply(settingsFor(silent.serverPort()));
        QTRY_COMPARE(station.outputs.status(), SignalOutputs::Status::Connected);
        station.process(kLabel);
        QTRY_COMPARE_WITH_TIMEOUT(station.outputs.status(), SignalOutputs::Status::Reconnecting, 10000);
        QVERIFY(!station.outputs.problem().isEmpty());
        const int tries = int(held.size());
        station.clock.advance(ModbusSignalLink::reconnectDelayMs);
        QTRY_VERIFY(held.size() > tries);
    }

    void aCleanCloseStopsTheLine()
    {
        SKIP_WITHOUT_MODBUS_DEVICE();
        OutputsStation station(false);
        QVERIFY(station.connect());
        station.process(kLabel);
        QTRY_COMPARE(lit(station.device), QString("line_run green"));
        QVERIFY(station.outputs.close());
        // Nothing of a closed station is lit: the line stops, the lamps go out.
        QCOMPARE(lit(station.device), QString());
    }

    // Settings that name no device (or another one): the one driven so far is left dark,
    // without the station waiting for it.
    void aDeviceNoLongerNamedIsLeftOff()
    {
        SKIP_WITHOUT_MODBUS_DEVICE();
        OutputsStation station(false);
        QVERIFY(station.connect());
        station.process(kLabel);
        QTRY_COMPARE(lit(station.device), QString("line_run green"));
        station.outputs.apply(SignalSettings{});
        QCOMPARE(station.outputs.status(), SignalOutputs::Status::NotConfigured);
        QCOMPARE(station.outputs.link(), nullptr);
        QTRY_COMPARE(lit(station.device), QString());
    }

    void aCloseWithoutTheDeviceDoesNotWaitForIt()
    {
        SKIP_WITHOUT_MODBUS_DEVICE();
        OutputsStation station(false);
        QVERIFY(station.connect());
        station.device.stop();
        QTRY_COMPARE(station.outputs.status(), SignalOutputs::Status::Reconnecting);
        QVERIFY(!station.outputs.close());
    }

    void theTestWalksThroughTheLamps()
    {
        SKIP_WITHOUT_MODBUS_DEVICE();
        OutputsStation station(false);
        QVERIFY(station.connect());
        QSignalSpy testing(&station.outputs, &SignalOutputs::testingChanged);
        station.outputs.testOutputs();
        QVERIFY(station.outputs.testing());
        QTRY_COMPARE(lit(station.device), QString("line_run green"));
        station.clock.advance(SignalDriver::testStepMs);
        QTRY_COMPARE(lit(station.device), QString("line_run amber"));
        station.clock.advance(SignalDriver::testStepMs);
        QTRY_COMPARE(lit(station.device), QString("line_run red"));
        station.clock.advance(SignalDriver::testStepMs);
        QTRY_COMPARE(lit(station.device), QString("line_run"));
        QVERIFY(!station.outputs.testing());
        QCOMPARE(testing.size(), 2);
    }

    // The administrator's outputs section: a device that cannot be read is refused and nothing
    // is stored; one that can is stored, the outputs connect to it at once, and its lamps are
    // tested from the page.
    void theAdministratorNamesTheDeviceAndTestsIt()
    {
        SKIP_WITHOUT_MODBUS_DEVICE();
        OutputsStation station(false);
        QVERIFY2(station.device.start(), qPrintable(station.device.problem()));
        QCoro::waitFor(station.store.setValue(AdminPin::hashKey, AdminPin::hash("4711", 1000)));
        PinAttempts attempts;
        AdminScreenState admin(station.store, {.attempts = &attempts, .outputs = &station.outputs});
        admin.setL10n(&station.english);
        QCOMPARE(admin.outputs(), &station.outputs);
        QTRY_COMPARE(admin.pinState(), AdminScreenState::PinState::Set);
        admin.enterPin("4711");
        QTRY_VERIFY(admin.unlocked());
        QCOMPARE(admin.signalOutput(), QString());
        // What the page's other sections need to save (their parts are not in this test).
        admin.setReasons("relabelled");
        admin.setShiftStarts("06:00");

        admin.setSignalOutput("plc:502 please");
        admin.save();
        QTRY_COMPARE(admin.signalOutputProblem(), station.english.outputsDeviceInvalid());
        station.store.waitForIdle();
        QCOMPARE(QCoro::waitFor(station.store.value(SignalSettings::outputKey)), std::nullopt);

        // The coils are the plant's file's; the page names the device.
        const SignalSettings wanted = settingsFor(station.device.port());
        for (std::size_t i = 0; i < signalOutputCount; ++i)
            QCoro::waitFor(station.store.setValue(SignalSettings::coilKeys()[i], QString::number(*wanted.coils[i])));
        QSignalSpy saved(&admin, &AdminScreenState::snackRequested);
        admin.setSignalOutput(station.device.address());
        admin.save();
        QTRY_COMPARE(saved.size(), 1);
        QCOMPARE(saved.first().first().toString(), QString("Settings saved"));
        QCOMPARE(admin.signalOutputProblem(), QString());
        QCOMPARE(QCoro::waitFor(station.store.value(SignalSettings::outputKey)), std::optional(station.device.address()));
        QTRY_COMPARE(station.outputs.status(), SignalOutputs::Status::Connected);
        QTRY_COMPARE(lit(station.device), QString("line_run"));
        admin.testOutputs();
        QVERIFY(station.outputs.testing());
        QTRY_COMPARE(lit(station.device), QString("line_run green"));
    }

    // The whole station, as main runs it, on a device of the test's: the line runs once the
    // window is open; a lost device is said in the bar and on the app bar, and once it is
    // back it is told the state again; the close stops the line.
    void theStationDrivesTheLineAndSaysWhenTheDeviceIsLost()
    {
        SKIP_WITHOUT_MODBUS_DEVICE();
        ModbusDevice device;
        QVERIFY2(device.start(), qPrintable(device.problem()));
        QTemporaryDir home;
        const QString settingsFile = home.filePath("config/Ostrevan/Ostrevan Scanner/settings.ini");
        QDir().mkpath(QFileInfo(settingsFile).absolutePath());
        {
            SettingsStore settings(settingsFile);
            const SignalSettings wanted = settingsFor(device.port());
            QCoro::waitFor(settings.setValue(SignalSettings::outputKey, device.address()));
            for (std::size_t i = 0; i < signalOutputCount; ++i)
                QCoro::waitFor(settings.setValue(SignalSettings::coilKeys()[i], QString::number(*wanted.coils[i])));
            QCoro::waitFor(settings.setValue(SignalSettings::heartbeatRegisterKey, QString::number(kHeartbeatRegister)));
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("XDG_DATA_HOME", home.filePath("data"));
        environment.insert("LANGUAGE", "en");
        environment.insert("LC_ALL", "C.UTF-8");
        Children children;
        QProcess &station = children.start({QStringLiteral("station")}, environment);
        QCOMPARE(nextLine(station), QByteArray("opened"));
        const auto shown = [&station] {
            station.write("show\n");
            return QString::fromUtf8(nextLine(station));
        };
        QTRY_COMPARE(lit(device), QString("line_run"));
        QTRY_COMPARE(shown(), QString("Stack light connected"));

        device.stop();
        QTRY_VERIFY_WITH_TIMEOUT(shown().startsWith("Stack light: reconnecting | The stack light and line stop at "
                                                    "127.0.0.1:" + QString::number(device.port()) + ", unit 1 cannot be "
                                                    "reached: "), 15000);
        QVERIFY(device.start());
        QTRY_COMPARE_WITH_TIMEOUT(shown(), QString("Stack light connected"), 20000);
        QTRY_COMPARE(lit(device), QString("line_run"));

        station.write("close\n");
        QVERIFY(station.waitForFinished(30000));
        QCOMPARE(station.exitCode(), 0);
        QCOMPARE(lit(device), QString());
    }

    // While the station's event loop is blocked, or once the station is killed, nothing counts
    // the heartbeat on: a watcher of the register sees it stand within a period or two.
    void theHeartbeatStopsWithTheStation_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("event loop blocked") << false;
        QTest::newRow("killed") << true;
    }
    void theHeartbeatStopsWithTheStation()
    {
        SKIP_WITHOUT_MODBUS_DEVICE();
        QFETCH(bool, killed);
        constexpr int periodMs = 200;
        ModbusDevice device;
        QVERIFY2(device.start(), qPrintable(device.problem()));
        Children children;
        QProcess &child = children.start({QStringLiteral("beating"), QString::number(device.port()),
                                          QString::number(periodMs)});
        QCOMPARE(nextLine(child), QByteArray("connected"));
        const auto counts = [&device] {
            const std::optional<quint16> before = device.holdingRegister(kHeartbeatRegister);
            return QTest::qWaitFor([&] { return device.holdingRegister(kHeartbeatRegister) != before; }, 10000);
        };
        QVERIFY(counts());
        QTRY_COMPARE(device.coil(kCoils[std::size_t(SignalOutput::LineRun)]), std::optional<bool>(true));

        if (killed) {
            child.kill();
            QVERIFY(child.waitForFinished(10000));
        } else {
            child.write("block 5000\n");
            QCOMPARE(nextLine(child), QByteArray("blocking"));
        }
        // What was on its way lands first (on a busy machine it may take a moment); from then
        // on the count stands, period after period.
        std::optional<quint16> standing;
        const bool settled = QTest::qWaitFor(
            [&] {
                const std::optional<quint16> before = device.holdingRegister(kHeartbeatRegister);
                QTest::qWait(periodMs);
                standing = device.holdingRegister(kHeartbeatRegister);
                return standing && standing == before;
            },
            3000);
        QVERIFY2(settled, "the heartbeat went on counting");
        QTest::qWait(3 * periodMs);
        QCOMPARE(device.holdingRegister(kHeartbeatRegister), standing);
        if (!killed) {
            // The loop runs again, and so does the count.
            QCOMPARE(nextLine(child), QByteArray("free"));
            QVERIFY(counts());
        }
    }
};

// The child: a station's link to the device, on the system's clock, line running, heartbeat
// counting; "block N" blocks its event loop for N ms.
int beatingChild(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    limitChildLifetime();
    if (argc < 4)
        return 2;
    SignalSettings settings = settingsFor(quint16(QByteArray(argv[2]).toUShort()), QByteArray(argv[3]).toInt());
    ModbusSignalLink link(settings, StationClock::system());
    SignalImage running;
    running.set(SignalOutput::LineRun, true);
    QObject::connect(&link, &ModbusSignalLink::statusChanged, &app, [&link] {
        if (link.status() == ModbusSignalLink::Status::Connected)
            tellParent("connected");
    });
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, &app, [&commands] {
        char line[64] = {};
        const ssize_t read = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (read <= 0) {
            commands.setEnabled(false);
            QCoreApplication::exit(0);
            return;
        }
        const QByteArray command = QByteArray(line).trimmed();
        if (command.startsWith("block ")) {
            tellParent("blocking");
            QThread::msleep(command.mid(6).toUInt());
            tellParent("free");
        }
    });
    link.show(running);
    link.start();
    return app.exec();
}

// The child: the station's whole run; "show" answers with the app bar's indicator and the
// bar's notices, "close" closes its window.
int stationChild(int argc, char *argv[])
{
    QGuiApplication::setOrganizationName(QStringLiteral("Ostrevan"));
    QGuiApplication::setApplicationName(QStringLiteral("Ostrevan Scanner"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    limitChildLifetime();
    QPointer<QQmlApplicationEngine> window;
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, &app, [&commands, &window] {
        char line[64] = {};
        if (::read(STDIN_FILENO, line, sizeof line - 1) <= 0) {
            commands.setEnabled(false);
            return;
        }
        for (const QByteArray &command : QByteArray(line).split('\n')) {
            if (command == "show" && window) {
                const auto *indicator =
                    window->rootObjects().first()->findChild<QQuickItem *>(QStringLiteral("signalIndicator"));
                QStringList shown{indicator ? indicator->property("stateText").toString() : QStringLiteral("none")};
                shown << Station::current()->app().notices();
                tellParent(shown.join(QStringLiteral(" | ")).toUtf8());
            } else if (command == "close") {
                for (QWindow *open : QGuiApplication::topLevelWindows())
                    open->close();
            }
        }
    });
    StationRunHooks hooks;
    hooks.windowLoaded = [&window](QQmlApplicationEngine &engine) {
        window = &engine;
        tellParent("opened");
    };
    const int status = runStation(app, hooks);
    endIfNetworkAbandoned(status);
    return status;
}

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "beating") == 0)
        return beatingChild(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "station") == 0)
        return stationChild(argc, argv);
    QGuiApplication app(argc, argv);
    TestSignalOutputs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_signal_outputs.moc"
