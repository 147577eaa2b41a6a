#pragma once

#include "scan/station_clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QtTest>

#include <algorithm>
#include <functional>

// Keys as a wedge scanner types them into the real window, on the station's clock: the
// keys come exactly as far apart as a test says, whatever the machine's load.
namespace StationKeys {

struct Key
{
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

// The key a scanner presses for a character: capitals with Shift, Enter and Tab as theirs.
inline Key keyOf(QChar c)
{
    if (c == QLatin1Char('\n'))
        return {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")};
    if (c == QLatin1Char('\t'))
        return {Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")};
    const QChar upper = c.toUpper();
    const int key = upper.unicode() < 0x80 ? int(upper.unicode()) : int(Qt::Key_unknown);
    return {key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c)};
}

// Lets `ms` pass on the station's clock, in small steps with the event loop running between them.
inline void pass(ManualClock &clock, int ms)
{
    for (int step = 0; step < ms; step += 5) {
        clock.advance(std::min(5, ms - step));
        QCoreApplication::processEvents();
    }
}

// Lets time pass until `done`, with the event loop and the work off the UI thread setting the
// pace; false after 20 s of real time.
inline bool runUntil(ManualClock &clock, const std::function<bool()> &done)
{
    QElapsedTimer real;
    real.start();
    while (!done()) {
        if (real.hasExpired(20000))
            return false;
        pass(clock, 10);
        QTest::qWait(2);
    }
    return true;
}

// One key event per character, `msPerKey` apart.
inline void type(QQuickWindow *window, ManualClock &clock, const QString &scan, int msPerKey)
{
    for (const QChar c : scan) {
        pass(clock, msPerKey);
        const Key key = keyOf(c);
        if (key.key == Qt::Key_Return || key.key == Qt::Key_Tab)
            QTest::keyClick(window, Qt::Key(key.key));
        else
            QTest::keyClick(window, c.toLatin1(), key.modifiers);
    }
}

// Keys the scanner has typed that wait in the window's queue, as while the application stalls.
inline void post(QQuickWindow *window, const QString &scan)
{
    for (const QChar c : scan) {
        const Key key = keyOf(c);
        QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key.key, key.modifiers, key.text));
        QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, key.key, key.modifiers, key.text));
    }
}

} // namespace StationKeys
