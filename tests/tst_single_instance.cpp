// One running application per user profile, with real processes: this executable started
// again in the role of an application start.

#include "app/single_instance.h"
#include "child_process.h"

#include <QDateTime>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The child's role: an application start on the profile in folder.
int runStart(const QString &folder)
{
    SingleInstance instance(folder);
    // Another start holds the profile: this one ends with code 0 and prints nothing, which the
    // parent checks.
    if (!instance.claim())
        return 0;
    // Connected before the parent hears "running", so a wake-up caused by a start that follows
    // that line finds its listener.
    QObject::connect(&instance, &SingleInstance::activationRequested, [] { tellParent("woken"); });
    tellParent("running");
    limitChildLifetime();
    // The instance lives on this stack frame, so the claim lasts as long as the event loop.
    return QCoreApplication::exec();
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void laterStartsWakeTheRunningOneAndEnd_data()
    {
        // Counts all starts, the first included.
        QTest::addColumn<int>("starts");
        // When true, the first start is not awaited, and any of them may win the profile.
        QTest::addColumn<bool>("together");
        QTest::addColumn<bool>("respelled"); // later starts name the folder in capitals and backslashes
        QTest::newRow("a second start") << 2 << false << false;
        QTest::newRow("three starts at once") << 3 << true << false;
#ifdef Q_OS_WIN
        // A shortcut or a script may spell the profile otherwise; Windows finds the same files.
        QTest::newRow("a second start spelling the folder otherwise") << 2 << false << true;
#endif
    }

    void laterStartsWakeTheRunningOneAndEnd()
    {
        QFETCH(int, starts);
        QFETCH(bool, together);
        QFETCH(bool, respelled);
        // Declared before the children, so the folder is removed after the Children object is
        // gone.
        QTemporaryDir profile;
        const QString otherSpelling = QDir::toNativeSeparators(profile.path()).toUpper();
        Children children;
        std::vector<QProcess *> processes;
        for (int i = 0; i < starts; ++i) {
            // The first start gets the path as it is; only later ones may get the other spelling.
            // The two arguments make argc 3 in the child, which is how main() knows its role.
            processes.push_back(&children.start({"start", i > 0 && respelled ? otherSpelling : profile.path()}));
            if (i == 0 && !together)
                QCOMPARE(nextLine(*processes.front()), QByteArray("running"));
        }

        // The count comes from QProcess states, which change as the event loop runs; the waiting
        // macro below keeps it running.
        const auto ended = [&processes] {
            return std::count_if(processes.begin(), processes.end(),
                                 [](QProcess *process) { return process->state() == QProcess::NotRunning; });
        };
        // All but one must end: with three starts at once, two end, whichever they are.
        QTRY_COMPARE_WITH_TIMEOUT(ended(), qsizetype(starts - 1), 60000);
        QProcess *running = nullptr;
        for (QProcess *process : processes) {
            if (process->state() != QProcess::NotRunning) {
                running = process;
                continue;
            }
            QCOMPARE(process->exitStatus(), QProcess::NormalExit);
            QCOMPARE(process->exitCode(), 0);
            QCOMPARE(process->readAllStandardOutput(), QByteArray()); // never ran on its own
        }
        QVERIFY(running);
        // With staggered starts this line was already read in the loop above. Here it is still the
        // first one waiting.
        if (together)
            QCOMPARE(nextLine(*running), QByteArray("running"));
        // Expects one line for each later start, so three starts give two.
        for (int i = 1; i < starts; ++i)
            QCOMPARE(nextLine(*running), QByteArray("woken"));
    }

    void aLockLeftBehindDoesNotBlock_data()
    {
        QTest::addColumn<bool>("killedHolder"); // else a lock file that names no holder
        QTest::newRow("holder killed") << true;
        QTest::newRow("lock naming nobody") << false;
    }

    void aLockLeftBehindDoesNotBlock()
    {
        QFETCH(bool, killedHolder);
        QTemporaryDir profile;
        const QString lockPath = QDir(profile.path()).filePath("instance.lock");
        Children children;
        if (killedHolder) {
            QProcess &holder = children.start({"start", profile.path()});
            QCOMPARE(nextLine(holder), QByteArray("running"));
            // A killed process gets no chance to tidy up, so its lock file stays behind.
            holder.kill();
            QVERIFY(holder.waitForFinished(30000));
        } else {
            // A start killed between creating its lock file and writing its name into it.
            QFile lock(lockPath);
            QVERIFY(lock.open(QIODevice::WriteOnly));
            // Opening the file left it empty. Dated an hour back, it cannot pass for the lock of a
            // start that is just about to write its name.
            QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        // Confirms the premise: with no lock file left, the rest would prove nothing.
        QVERIFY(QFile::exists(lockPath));

        QProcess &next = children.start({"start", profile.path()});
        QCOMPARE(nextLine(next), QByteArray("running"));
        // It also took over the name a killed holder may have left listening.
        QProcess &later = children.start({"start", profile.path()});
        QVERIFY(later.waitForFinished(60000));
        QCOMPARE(later.exitCode(), 0);
        // The wake-up arrives at the new holder, so it is listening and does not merely hold the
        // lock.
        QCOMPARE(nextLine(next), QByteArray("woken"));
    }

    // A lock that cannot be checked or replaced never ends a start: the window comes, and says why.
    void aLockThatCannotBeTakenStartsAndSaysWhy_data()
    {
        QTest::addColumn<QByteArray>("lock");
        QTest::addColumn<bool>("immutable");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("kind");
        QTest::newRow("another computer's") << QByteArray("4242\nostrevan-scanner\nstation-12.plant\n") << false
                                           << "another computer, station-12.plant"
                                           << int(LockProblem::Reason::OtherComputer);
        // A start that ended left it, and a full disk (here: a file that cannot go) keeps it.
        QTest::newRow("left behind, cannot be replaced")
            << ("999999\nostrevan-scanner\n" + QSysInfo::machineHostName().toUtf8() + "\n") << true
            << "cannot be replaced" << int(LockProblem::Reason::LeftBehind);
    }
    void aLockThatCannotBeTakenStartsAndSaysWhy()
    {
        QFETCH(QByteArray, lock);
        QFETCH(bool, immutable);
        QFETCH(QString, reason);
        QFETCH(int, kind);
        QTemporaryDir profile;
        const QString path = profile.filePath("instance.lock");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lock);
        file.close();
        if (immutable && QProcess::execute("chattr", {"+i", path}) != 0)
            QSKIP("needs chattr and a file system that keeps the immutable flag");
        auto mutableAgain = qScopeGuard([&] {
            if (immutable)
                QProcess::execute("chattr", {"-i", path});
        });

        SingleInstance instance(profile.path());
        QVERIFY(instance.claim());
        QVERIFY2(instance.problem().contains(reason), qPrintable(instance.problem()));
        // The same for the window, which says it in the user's language.
        QVERIFY(instance.lockProblem());
        QCOMPARE(int(instance.lockProblem()->reason), kind);
        if (instance.lockProblem()->reason == LockProblem::Reason::OtherComputer) {
            QCOMPARE(instance.lockProblem()->host, QString("station-12.plant"));
            QCOMPARE(instance.lockProblem()->pid, 4242);
        }
        QCOMPARE(instance.lockPath(), path);
    }

    void serverNameIsOnePerFolder_data()
    {
        QTest::addColumn<QString>("one");
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("same");
        const QString root = QDir::rootPath(); // with the drive on Windows
        QTest::newRow("dots and a trailing separator")
            << root + "data/station/./profile/" << root + "data/station/profile" << true;
        QTest::newRow("another folder") << root + "data/station/profile" << root + "data/station/profile2" << false;
#ifdef Q_OS_WIN
        QTest::newRow("case and separators") << "C:/Users/Ana/AppData" << "c:\\users\\ana\\appdata" << true;
#else
        // Here two spellings that differ in case are two folders, so their names must differ.
        QTest::newRow("case") << "/data/Station" << "/data/station" << false;
#endif
    }
    void serverNameIsOnePerFolder()
    {
        QFETCH(QString, one);
        QFETCH(QString, other);
        QFETCH(bool, same);
        // Compares whether the names are equal, not what they look like, so the way a name is
        // formed may change.
        QCOMPARE(SingleInstance::serverName(one) == SingleInstance::serverName(other), same);
    }

    void profilesDoNotShareTheRunningApplication()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        Children children;
        QProcess &one = children.start({"start", first.path()});
        QProcess &other = children.start({"start", second.path()});
        QCOMPARE(nextLine(one), QByteArray("running"));
        // Had the folders shared one claim, one of the two would have ended without printing
        // "running".
        QCOMPARE(nextLine(other), QByteArray("running"));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The view compares the text of the argument, not its address. Any other command line goes to
    // Qt Test, so its usual options still work.
    if (argc == 3 && QByteArrayView(argv[1]) == "start")
        return runStart(QString::fromLocal8Bit(argv[2]));
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_single_instance.moc"
