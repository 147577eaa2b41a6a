#pragma once

// The real window, offscreen, on a settings file of its own, typed into as a wedge
// scanner types: for benchmarks that measure what the operator waits for.

#include "test_access.h"
#include "app/my_app.h"
#include "test_station.h"
#include "scan/scanner_screen_state.h"
#include "settings/settings_store.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace bench {

inline void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Call before the QGuiApplication is made: an offscreen window and a settings file
// of the benchmark's own, and no per-key diagnostic lines among the figures.
inline void prepareStation()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

// What one scan cost: from its last key to the first frame that shows the verdict,
// and the longest time the UI thread did not get to run meanwhile and in the
// settling time after it.
struct ScanTiming
{
    double verdictMs = -1;
    double longestBlockMs = 0;
    // When that frame was swapped, on the steady clock.
    std::chrono::steady_clock::time_point verdictFrame;
};

class Station
{
public:
    // `setup` names what the benchmark puts in place of the station's own parts (English, and
    // the fixture's folders, unless it says otherwise).
    explicit Station(StationSetup setup = {}) : _running(std::move(setup))
    {
        QGuiApplication::setOrganizationName(QStringLiteral("Ostrevan"));
        QGuiApplication::setApplicationName(QStringLiteral("Ostrevan Scanner Bench"));
        _engine.load(QUrl(QStringLiteral("qrc:/Ostrevan/Main.qml")));
        _window = qobject_cast<QQuickWindow *>(_engine.rootObjects().value(0));
        if (!_window)
            qFatal("the window did not load");
        _window->requestActivate();
        _screen = qobject_cast<ScannerScreenState *>(
            _window->findChild<QQuickItem *>(QStringLiteral("scannerScreen"))->property("state").value<QObject *>());
        wait(500);
    }

    ScannerScreenState &screen() { return *_screen; }
    // The running station behind the window.
    ::Station &running() { return _running.station(); }

    void useFolder(const QString &folder)
    {
        QCoro::waitFor(_running.store().setValue(SettingsStore::csvDirectoryKey, folder));
        QCoro::waitFor(TestAccess::loadSavedDirectory(*_screen));
    }

    // Types the scan at 2 ms per key ("\n" as Enter); fails unless the verdict is green.
    ScanTiming scan(const QString &keys, int settleMs = ScannerScreenState::clearDelayMs + 700)
    {
        return timeVerdict(
            [&](QElapsedTimer &sinceLastKey, const bool &decided) {
                for (const QChar c : keys) {
                    sinceLastKey.start();
                    if (c == QLatin1Char('\n'))
                        QTest::keyClick(_window, Qt::Key_Return);
                    else
                        QTest::keyClick(_window, c.toLatin1());
                    if (!decided && c != keys.back())
                        wait(2);
                }
            },
            settleMs);
    }

    // Runs `send`, which starts the timer at its scan's last key or byte, until the first frame
    // that shows the verdict (`decided` says it came while `send` still ran); fails unless the
    // verdict is green.
    template <typename Send> ScanTiming timeVerdict(Send send, int settleMs = ScannerScreenState::clearDelayMs + 700)
    {
        ScanTiming timing;
        QElapsedTimer sinceLastKey;
        QEventLoop loop;
        QMetaObject::Connection frames;
        bool decided = false;
        const QMetaObject::Connection verdict =
            QObject::connect(_screen, &ScannerScreenState::statusChanged, &loop, [&] {
                if (_screen->statusMessage().isEmpty() || frames)
                    return;
                frames = QObject::connect(_window, &QQuickWindow::frameSwapped, &loop, [&] {
                    timing.verdictMs = sinceLastKey.nsecsElapsed() / 1e6;
                    timing.verdictFrame = std::chrono::steady_clock::now();
                    decided = true;
                    loop.quit();
                });
            });
        // A tick every millisecond: a long gap between two is a time the UI thread was blocked.
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        ticks.setInterval(1);
        QElapsedTimer sinceTick;
        QObject::connect(&ticks, &QTimer::timeout, &loop, [&] {
            timing.longestBlockMs = std::max(timing.longestBlockMs, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.start();
        });

        send(sinceLastKey, decided);
        sinceTick.start();
        ticks.start();
        if (timing.verdictMs < 0) {
            QTimer::singleShot(600000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        QObject::disconnect(verdict);
        QObject::disconnect(frames);
        if (timing.verdictMs < 0 || _screen->verdict() != ScannerScreenState::Verdict::Success)
            qFatal("no green verdict: %s (phase %d, verdict %d, after %.0f ms)", qPrintable(_screen->statusMessage()),
                   int(_screen->phase()), int(_screen->verdict()), timing.verdictMs);
        // Whatever the verdict set off (the report's layout, the clear) happens here.
        wait(settleMs);
        return timing;
    }

private:
    // Made before the window and gone after it, on a settings file of the benchmark's own.
    TestStation _running;
    QQmlApplicationEngine _engine;
    QQuickWindow *_window = nullptr;
    ScannerScreenState *_screen = nullptr;
};

} // namespace bench
