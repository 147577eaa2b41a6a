#pragma once

// Tests that need several processes start their own executable again, in a role named by
// its first argument, and talk to it through its standard input and output.

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

// Children a test started; whatever still runs when the test ends is killed.
class Children
{
public:
    ~Children() { killAll(); }

    QProcess &start(const QStringList &arguments, const QProcessEnvironment &environment = {})
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (!environment.isEmpty())
            process->setProcessEnvironment(environment);
        process->start(QCoreApplication::applicationFilePath(), arguments);
        _processes.push_back(std::move(process));
        return *_processes.back();
    }

    void killAll()
    {
        for (const auto &process : _processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(30000);
            }
        }
        _processes.clear();
    }

private:
    std::vector<std::unique_ptr<QProcess>> _processes;
};

// The child's next line of output, without its line break; empty when none comes in time.
inline QByteArray nextLine(QProcess &process, int timeoutMs = 60000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!process.canReadLine()) {
        if (deadline.hasExpired())
            return {};
        if (!process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))) && !process.canReadLine())
            return {}; // ended without another line
    }
    return process.readLine().trimmed();
}

// In the child: one line to the test, at once.
inline void tellParent(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// In the child: ends it if the test is gone without killing it.
inline void limitChildLifetime(int ms = 120000)
{
    QTimer::singleShot(ms, qApp, [] { std::_Exit(3); });
}
