// A detached coroutine: whatever it lets escape reaches the console under the category it was
// detached with, and a coroutine that fails after a wait is logged then.

#include "core/app_error.h"
#include "core/detach.h"

#include <QCoroTimer>
#include <QTest>
#include <QTimer>

#include <stdexcept>

// Each data row starts a coroutine through detach() while a message handler collects the log
// output, then compares category and text. The handler is in place only while a row runs.
// failing() throws either before it first suspends, so within the call that starts it, or after a
// 1 ms timer, when the event loop resumes it.
Q_LOGGING_CATEGORY(lcDetachTest, "ostrevan.detachtest")

namespace {

struct Logged
{
    QString category;
    QString message;
};
// A Qt message handler is a plain function without captures, so it needs a global to write to;
// init() empties it before each row.
QList<Logged> s_logged;

void keepMessage(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    s_logged.append({QString::fromLatin1(context.category), message});
}

enum class Escape { AppError, StdException, Other, Nothing };

QCoro::Task<> failing(Escape escape, bool afterAWait)
{
    if (afterAWait) {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(1);
        co_await timer;
    }
    switch (escape) {
    case Escape::AppError:
        throw serviceException(QStringLiteral("Cannot read the report"));
    case Escape::StdException:
        throw std::runtime_error("bad_alloc somewhere");
    case Escape::Other:
        // An int does not derive from std::exception, so only a catch-all handler can stop it.
        throw 42;
    case Escape::Nothing:
        break;
    }
}

} // namespace

class TestDetach : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        s_logged.clear();
        qInstallMessageHandler(keepMessage);
    }
    void cleanup() { qInstallMessageHandler(nullptr); }

    void logsWhatEscapes_data()
    {
        QTest::addColumn<Escape>("escape");
        QTest::addColumn<bool>("afterAWait");
        QTest::addColumn<QString>("logged");
        QTest::newRow("app error") << Escape::AppError << false
                                   << QStringLiteral("Fehler: Exception: Cannot read the report");
        QTest::newRow("app error after a wait") << Escape::AppError << true
                                                << QStringLiteral("Fehler: Exception: Cannot read the report");
        QTest::newRow("std exception") << Escape::StdException << true << QStringLiteral("Fehler: bad_alloc somewhere");
        QTest::newRow("anything else") << Escape::Other << false << QStringLiteral("Fehler: Unknown error");
        // An empty expected text means that nothing may be logged.
        QTest::newRow("nothing") << Escape::Nothing << true << QString();
    }
    void logsWhatEscapes()
    {
        QFETCH(Escape, escape);
        QFETCH(bool, afterAWait);
        QFETCH(QString, logged);
        detach(failing(escape, afterAWait), lcDetachTest);
        // A coroutine that waits has not failed yet: it is logged once it does.
        if (afterAWait)
            QVERIFY(s_logged.isEmpty());
        // Runs the event loop, without which the 1 ms timer could not fire and the coroutine would
        // stay suspended.
        QTest::qWait(20);
        if (logged.isEmpty()) {
            QVERIFY(s_logged.isEmpty());
            return;
        }
        // Keeps polling in case the timer is late, and guards the first() calls below against an
        // empty list.
        QTRY_COMPARE(s_logged.size(), 1);
        QCOMPARE(s_logged.first().category, QStringLiteral("ostrevan.detachtest"));
        QCOMPARE(s_logged.first().message, logged);
    }
};

QTEST_GUILESS_MAIN(TestDetach)
#include "tst_detach.moc"
