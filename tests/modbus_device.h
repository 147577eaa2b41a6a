#pragma once

// A real Modbus TCP device for the tests of the station's outputs: Debian's pymodbus serving
// coils and holding registers (tests/modbus_device.py) on 127.0.0.1, on a port the test
// picks, read back by a client of the test's own. It ends with the test, or by itself.

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QModbusReply>
#include <QModbusTcpClient>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTimer>
#include <QVariant>

#include <optional>

// The device is a Python program of the machine the tests run on. A Windows build run under
// Wine finds no Python to start (Wine runs Windows programs): there the tests that need the
// device are skipped; what the station does with it is the same Qt code, tested natively.
// Natively a missing interpreter is not skipped: start() fails and says why.
#ifdef Q_OS_WIN
#define SKIP_WITHOUT_MODBUS_DEVICE()                                                                           \
    do {                                                                                                       \
        if (ModbusDevice::python().isEmpty())                                                                  \
            QSKIP("no Python to run the Modbus device on this platform (a Windows build under Wine)");          \
    } while (false)
#else
#define SKIP_WITHOUT_MODBUS_DEVICE() \
    do {                             \
    } while (false)
#endif

class ModbusDevice
{
public:
    ModbusDevice()
    {
        // A free port now; the same one again when the device is started anew.
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, 0))
            _port = probe.serverPort();
    }
    ~ModbusDevice() { stop(); }

    quint16 port() const { return _port; }
    QString address() const { return QStringLiteral("127.0.0.1:%1/1").arg(_port); }

    // Debian's interpreter, where Debian's pymodbus is; another one on the path may lack it.
    static QString python()
    {
        const QString debians = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
        return debians.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("python3")) : debians;
    }

    // Starts the server and waits until it listens; false, with why in problem(), if it does not.
    bool start()
    {
        const QString python = ModbusDevice::python();
        _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        _process.start(python, {QStringLiteral(OSTREVAN_TESTS_DIR "/modbus_device.py"), QStringLiteral("--port"),
                                QString::number(_port), QStringLiteral("--lifetime"), QStringLiteral("240")});
        const QDeadlineTimer deadline(30000);
        while (!_process.canReadLine() && !deadline.hasExpired() && _process.state() != QProcess::NotRunning)
            _process.waitForReadyRead(100);
        if (_process.readLine().trimmed() != "ready") {
            _problem = QStringLiteral("the Modbus server did not start (%1; python3-pymodbus installed?)").arg(python);
            return false;
        }
        return true;
    }
    void stop()
    {
        if (_process.state() == QProcess::NotRunning)
            return;
        _process.kill();
        _process.waitForFinished(10000);
    }
    const QString &problem() const { return _problem; }

    // What the device holds now; nothing when it cannot be read.
    std::optional<bool> coil(int address)
    {
        const std::optional<quint16> value = read(QModbusDataUnit::Coils, address);
        return value ? std::optional<bool>(*value != 0) : std::nullopt;
    }
    std::optional<quint16> holdingRegister(int address) { return read(QModbusDataUnit::HoldingRegisters, address); }

private:
    std::optional<quint16> read(QModbusDataUnit::RegisterType type, int address)
    {
        if (_reader.state() != QModbusDevice::ConnectedState) {
            _reader.disconnectDevice();
            _reader.setConnectionParameter(QModbusDevice::NetworkAddressParameter, QStringLiteral("127.0.0.1"));
            _reader.setConnectionParameter(QModbusDevice::NetworkPortParameter, int(_port));
            _reader.setTimeout(2000);
            _reader.setNumberOfRetries(0);
            if (!_reader.connectDevice())
                return std::nullopt;
            if (!waitFor([this] { return _reader.state() == QModbusDevice::ConnectedState ||
                                          _reader.state() == QModbusDevice::UnconnectedState; }) ||
                _reader.state() != QModbusDevice::ConnectedState)
                return std::nullopt;
        }
        QModbusReply *reply = _reader.sendReadRequest(QModbusDataUnit(type, address, 1), 1);
        if (!reply)
            return std::nullopt;
        const bool finished = waitFor([reply] { return reply->isFinished(); });
        std::optional<quint16> value;
        // Coils come back as whole bytes: the first bit is the one asked for.
        if (finished && reply->error() == QModbusDevice::NoError && reply->result().valueCount() >= 1)
            value = reply->result().value(0);
        if (finished)
            delete reply;
        else
            reply->deleteLater();
        if (!value)
            _reader.disconnectDevice();
        return value;
    }
    template <typename Done> static bool waitFor(Done done)
    {
        const QDeadlineTimer deadline(5000);
        while (!done() && !deadline.hasExpired()) {
            QEventLoop loop;
            QTimer::singleShot(5, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return done();
    }

    quint16 _port = 0;
    QProcess _process;
    QModbusTcpClient _reader;
    QString _problem;
};
