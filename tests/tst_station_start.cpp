// The station's start and close as a user meets them: the real run (the same one main runs)
// in a process of its own, with its profile in a temporary home, and its window offscreen.

#include "app/my_app.h"
#include "app/station.h"
#include "app/station_main.h"
#include "child_process.h"
#include "gate/fail_latch.h"
#include "postgres_cluster.h"
#include "record/local_record.h"
#include "record/plant_store.h"
#include "scan/scan_outcomes.h"
#include "settings/settings_store.h"

#include <QCoroTask>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_LINUX
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

const QString organization = QStringLiteral("Ostrevan");
const QString application = QStringLiteral("Ostrevan Scanner");

#ifdef Q_OS_LINUX
// Root passes every permission check: a child that is to meet a read-only folder or an
// unreadable file as a station's user does gives those powers up.
bool dropFileOverrides()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        data[capability / 32].effective &= ~(1u << (capability % 32));
    return syscall(SYS_capset, &header, data) == 0;
}
#endif

// The child: the station's run, telling the test what its window shows, and closing it when
// told to on its standard input.
int runStationChild(int argc, char *argv[])
{
    QGuiApplication::setOrganizationName(organization);
    QGuiApplication::setApplicationName(application);
    QGuiApplication::setApplicationVersion(QStringLiteral("0.0-test"));
    QGuiApplication app(argc, argv);
    limitChildLifetime();
#ifdef Q_OS_LINUX
    if (qEnvironmentVariableIsSet("OSTREVAN_TEST_DROP_OVERRIDES") && !dropFileOverrides())
        tellParent("cannot drop the file overrides");
#endif
#ifdef Q_OS_UNIX
    // The parent's commands, a line each on the standard input.
    QSocketNotifier commands(0, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, &app, [&commands] {
        char line[64] = {};
        if (::read(0, line, sizeof line - 1) <= 0) {
            commands.setEnabled(false);
            return;
        }
        const QByteArray command = QByteArray(line).trimmed();
        if (command == "scan") {
            ScanOutcome outcome;
            outcome.label = QStringLiteral("OV23;9030-330-023;25/03;000505;450032383");
            outcome.statusText = QStringLiteral("frozen");
            outcome.time = LocalTimestamp::now();
            if (Station *station = Station::current())
                station->outcomes().add(outcome);
        } else if (command == "fail") {
            ScanOutcome outcome;
            outcome.label = QStringLiteral("OV23;9030-330-023;25/03;000506;450032383");
            outcome.statusText = QStringLiteral("No file found");
            outcome.time = LocalTimestamp::now();
            if (QPointer<Station> station = Station::current())
                [](QPointer<Station> running, ScanOutcome failed) -> QCoro::Task<> {
                    co_await running->outcomes().add(failed);
                    if (running)
                        tellParent(QByteArray("holding ") + (running->latch().holding() ? "1" : "0"));
                }(station, outcome);
        } else if (command == "close") {
            for (QWindow *window : QGuiApplication::topLevelWindows())
                window->close();
        }
    });
#endif
    StationRunHooks hooks;
    hooks.windowLoaded = [](QQmlApplicationEngine &engine) {
        const auto *bar = engine.rootObjects().first()->findChild<QQuickItem *>(QStringLiteral("noticeBar"));
        tellParent(QByteArray("bar ") + (bar && bar->isVisible() ? "1" : "0"));
        Station &station = *Station::current();
        for (const QString &notice : station.app().notices())
            tellParent("notice " + notice.toUtf8());
        tellParent(QByteArray("holding ") + (station.latch().holding() ? "1" : "0"));
        // Once the record has said whether it holds a failure without its acknowledgement.
        QObject::connect(&station.latch(), &ScanGate::decided, &station, [&station] {
            const std::optional<HeldFailure> held = station.latch().heldFailure();
            tellParent("decided " + (held ? held->label.toUtf8() + (held->foundInRecord ? " from the record" : "") : "-"));
        });
        tellParent("opened");
    };
    hooks.windowClosed = [] { tellParent("closed"); };
    const int status = runStation(app, hooks);
    endIfNetworkAbandoned(status);
    return status;
}

// The child's next line but the record's answer to the gate, which comes when it comes.
// (Only the frozen server's test reads it, and it runs where the tests start PostgreSQL.)
[[maybe_unused]] QByteArray nextLineButDecided(QProcess &child)
{
    QByteArray line = nextLine(child);
    while (line.startsWith("decided "))
        line = nextLine(child);
    return line;
}

// What a child said of its window.
struct Opened
{
    bool opened = false;
    bool bar = false;
    bool holding = false;
    QStringList notices;
    QByteArray last;
};

Opened readOpened(QProcess &child)
{
    Opened seen;
    for (;;) {
        const QByteArray line = nextLine(child);
        seen.last = line;
        if (line.isEmpty() || line == "opened") {
            seen.opened = !line.isEmpty();
            return seen;
        }
        if (line.startsWith("bar "))
            seen.bar = line.endsWith('1');
        else if (line.startsWith("holding "))
            seen.holding = line.endsWith('1');
        else if (line.startsWith("notice "))
            seen.notices.append(QString::fromUtf8(line.mid(7)));
    }
}

// A home of the station's own: its settings, its record, its scan log.
class StationHome
{
public:
    StationHome() { QDir().mkpath(settingsFolder()); }
    bool isValid() const { return _home.isValid(); }
    QString settingsFolder() const { return _home.filePath(QStringLiteral("config/") + organization + u'/' + application); }
    QString settingsFile() const { return settingsFolder() + QStringLiteral("/settings.ini"); }
    QString recordFile() const
    {
        return _home.filePath(QStringLiteral("data/") + organization + u'/' + application + QStringLiteral("/record.sqlite"));
    }

    QProcess &start(Children &children, bool dropOverrides = false)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), _home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), _home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), _home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_QUICK_CONTROLS_STYLE"), QStringLiteral("Material"));
        environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        if (dropOverrides)
            environment.insert(QStringLiteral("OSTREVAN_TEST_DROP_OVERRIDES"), QStringLiteral("1"));
        QProcess &child = children.start({QStringLiteral("station")}, environment);
        return child;
    }

private:
    QTemporaryDir _home;
};

void store(const QString &file, const QList<std::pair<QString, QString>> &values)
{
    SettingsStore settings(file);
    for (const auto &[key, value] : values)
        QCoro::waitFor(settings.setValue(key, value));
}

const QString storedHold = QStringLiteral(R"({"label":"HELD-7","time":"2024-03-05T08:04:09.000007","waiting":[]})");

} // namespace

class TestStationStart : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
#ifndef Q_OS_UNIX
        // The source check below runs everywhere; the rest starts stations that take commands
        // on their standard input through a socket notifier, which Windows does not offer.
        if (QString::fromLatin1(QTest::currentTestFunction()) != QLatin1String("noProductionCodeBlocksOnATask"))
            QSKIP("the children read their commands through a socket notifier on a pipe, which Windows lacks");
#endif
    }

    // QCoro 0.8's waitFor never returns when the task it waits for throws, and a start that
    // waits on the settings store then never opens its window.
    void noProductionCodeBlocksOnATask()
    {
        QStringList callers;
        QDirIterator sources(QStringLiteral(OSTREVAN_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                             QDir::Files, QDirIterator::Subdirectories);
        const QRegularExpression call(QStringLiteral(R"(\bwaitFor\s*\()"));
        while (sources.hasNext()) {
            const QString path = sources.next();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            if (call.match(QString::fromUtf8(file.readAll())).hasMatch())
                callers.append(path);
        }
        QVERIFY2(callers.isEmpty(), qPrintable(callers.join(u'\n')));
    }

    void settingsThatCannotBeUsedStillOpenTheWindowHeld_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("bar");
        QTest::newRow("readable settings") << "none" << false;
        QTest::newRow("a full settings disk") << "full" << true;
        QTest::newRow("a read-only settings folder") << "read-only" << true;
        QTest::newRow("an unreadable settings.ini") << "unreadable" << true;
    }

    // Whatever the settings store does at start, the window opens; a store that fails says
    // so in the red bar, with the file and the reason, and a hold stored by the last run
    // still holds (a failure to read it is never its release).
    void settingsThatCannotBeUsedStillOpenTheWindowHeld()
    {
#ifndef Q_OS_LINUX
        QSKIP("the faults are made with Linux's means");
#else
        QFETCH(QString, fault);
        QFETCH(bool, bar);
        StationHome home;
        QVERIFY(home.isValid());
        const QString folder = home.settingsFolder();
        bool mounted = false;
        if (fault == "full") {
            // A disk of its own, filled: the store's lock file then cannot be written.
            QProcess mount;
            mount.start(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=512k", "tmpfs", folder});
            if (!mount.waitForFinished(30000) || mount.exitCode() != 0)
                QSKIP("a full disk needs a file system of its own, which only root can mount here");
            mounted = true;
        }
        const auto unmount = qScopeGuard([&] {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::setPermissions(home.settingsFile(), QFile::ReadOwner | QFile::WriteOwner);
            if (mounted)
                QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), folder});
        });
        store(home.settingsFile(), {{FailLatch::enabledKey, "true"}, {FailLatch::holdKey, storedHold}});
        if (fault == "full") {
            QFile filler(folder + QStringLiteral("/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
            filler.close();
        } else if (fault == "read-only") {
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        } else if (fault == "unreadable") {
            QVERIFY(QFile::setPermissions(home.settingsFile(), QFile::Permissions()));
        }

        Children children;
        QProcess &child = home.start(children, fault != "none");
        const Opened seen = readOpened(child);
        QVERIFY2(seen.opened, seen.last.constData());
        QCOMPARE(seen.bar, bar);
        QVERIFY(seen.holding);
        if (bar) {
            const QString named = seen.notices.filter(QDir::toNativeSeparators(home.settingsFile())).join(u'\n');
            QVERIFY2(named.startsWith(QStringLiteral("The settings file ")), qPrintable(seen.notices.join(u'\n')));
            QVERIFY2(named.contains(QStringLiteral("Cannot ")), qPrintable(named));
            QVERIFY2(seen.notices.contains(QStringLiteral("The station's hold could not be read: acknowledge to continue")),
                     qPrintable(seen.notices.join(u'\n')));
        }
        child.write("close\n");
        QVERIFY(child.waitForFinished(60000));
#endif
    }

    // A hold lifted by hand in settings.ini while the station was closed (its line deleted, the
    // latch switched off) comes back from the record at the next start: no unit is checked
    // until someone acknowledges the failure.
    void aHoldDeletedFromTheSettingsComesBackFromTheRecord()
    {
        StationHome home;
        store(home.settingsFile(), {{FailLatch::enabledKey, "true"}});
        const QByteArray failed = "OV23;9030-330-023;25/03;000506;450032383";
        // Whether the newest row of the record's audit trail is the latch's, found changed at start.
        const auto latchAudited = [&](const std::optional<QString> &from, const QString &to) {
            LocalRecord record(home.recordFile());
            const QList<SettingsAuditRow> changes = QCoro::waitFor(record.auditTrail(10));
            return !changes.isEmpty() && changes[0].key == FailLatch::enabledKey && changes[0].oldValue == from &&
                   changes[0].newValue == to && changes[0].changedBy == QStringLiteral("changed outside the application");
        };
        {
            Children children;
            QProcess &child = home.start(children);
            QVERIFY2(readOpened(child).opened, "the first start did not open");
            QCOMPARE(nextLine(child), QByteArray("decided -"));
            // The first start records the settings it finds.
            QTRY_VERIFY_WITH_TIMEOUT(latchAudited(std::nullopt, QStringLiteral("true")), 60000);
            child.write("fail\n");
            QCOMPARE(nextLine(child), QByteArray("holding 1"));
            child.write("close\n");
            QCOMPARE(nextLine(child), QByteArray("closed"));
            QVERIFY(child.waitForFinished(60000));
        }
        {
            SettingsStore settings(home.settingsFile());
            QVERIFY(QCoro::waitFor(settings.value(FailLatch::holdKey)).has_value());
            QFuture<void> lifting = settings.run([](SettingsAccess &access) {
                access.remove(FailLatch::holdKey);
                access.write(FailLatch::enabledKey, QStringLiteral("false"));
            });
            lifting.waitForFinished();
            QVERIFY(!QCoro::waitFor(settings.value(FailLatch::holdKey)).has_value());
        }
        Children children;
        QProcess &child = home.start(children);
        QVERIFY2(readOpened(child).opened, "the second start did not open");
        QCOMPARE(nextLine(child), "decided " + failed + " from the record");
        // The latch switched off while the station was closed goes into the record's audit trail.
        QTRY_VERIFY_WITH_TIMEOUT(latchAudited(QStringLiteral("true"), QStringLiteral("false")), 60000);
        child.write("close\n");
        QCOMPARE(nextLine(child), QByteArray("closed"));
        QVERIFY(child.waitForFinished(60000));
        // The settings hold it again, and say where it came from.
        SettingsStore settings(home.settingsFile());
        const std::optional<QString> hold = QCoro::waitFor(settings.value(FailLatch::holdKey));
        QVERIFY(hold.has_value());
        QVERIFY2(hold->contains(QStringLiteral("\"foundInRecord\":true")), qPrintable(*hold));

    }

    // A plant server that stopped answering (its processes frozen; the socket still accepts)
    // holds nothing: the close ends, and a new start, even one made while the old process is
    // still ending, opens its window.
    void aFrozenPlantServerHoldsNeitherCloseNorStart()
    {
#ifndef Q_OS_LINUX
        QSKIP("the server is frozen with SIGSTOP");
#else
        PostgresCluster cluster;
        if (!cluster.unavailableReason().isEmpty())
            QSKIP(qPrintable(cluster.unavailableReason()));
        QVERIFY2(cluster.start(), qPrintable(cluster.error()));
        const QString database = QStringLiteral("plant_frozen");
        QVERIFY2(cluster.createDatabase(database).isEmpty(), qPrintable(cluster.error()));
        const auto thaw = qScopeGuard([&] { cluster.thaw(); });

        StationHome home;
        store(home.settingsFile(), {{PlantStore::plantStoreKey, cluster.connectOptions(database)}});
        Children children;
        QProcess &first = home.start(children);
        QVERIFY2(readOpened(first).opened, "the first start did not open");
        // The station has reached the server: its tables are there.
        QTRY_VERIFY_WITH_TIMEOUT(cluster.scalar("SELECT to_regclass('outcomes') IS NOT NULL", database).toBool(), 60000);

        QVERIFY2(cluster.freeze(), qPrintable(cluster.error()));
        // An outcome to send: the station's statement now waits on the frozen server.
        first.write("scan\n");
        QTest::qWait(500);
        first.write("close\n");
        QCOMPARE(nextLineButDecided(first), QByteArray("closed"));
        // Started while the first may still be ending.
        QProcess &second = home.start(children);
        // Not a speed claim: a close that waits on the network would wait for ever.
        QVERIFY2(first.waitForFinished(3000), "the close waited on the frozen server");
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QVERIFY2(readOpened(second).opened, "a start after the close did not open");
        second.write("close\n");
        QVERIFY2(second.waitForFinished(3000), "the second close waited on the frozen server");
#endif
    }
};

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "station") == 0)
        return runStationChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestStationStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_station_start.moc"
