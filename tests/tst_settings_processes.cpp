// The scan log with several processes on one settings file: appends at the same time, and
// writers killed at random moments. This executable started again plays the writers.

#include "await_helpers.h"
#include "child_process.h"
#include "scanlog/log_service.h"
#include "scanlog/stored_logs.h"
#include "store_helpers.h"

#include <QDir>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <iostream>
#include <string>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// The child's role: once told to go, appends up to limit entries named prefix-1, prefix-2,
// ..., and tells each name once its append has completed. Then it ends, or it waits to be
// killed.
int runWriter(const QString &path, const QString &prefix, int limit, bool waitToBeKilled)
{
    limitChildLifetime();
    SettingsStore store(path);
    LogService logs(store);
    tellParent("ready");
    std::string go;
    std::getline(std::cin, go);
    for (int number = 1; number <= limit; ++number) {
        const QString name = prefix + u'-' + QString::number(number);
        const QString error = waitForError(logs.addLog(LogEntry(name, QString(), true, LocalTimestamp::now())));
        if (!error.isEmpty()) {
            tellParent(error.toUtf8());
            return 1;
        }
        tellParent(name.toUtf8());
    }
    return waitToBeKilled ? QCoreApplication::exec() : 0;
}

// The child's role: holds the file open as an antivirus scanner or a backup tool does, for
// reading and without letting it be deleted or replaced, until told to let go.
int holdFile(const QString &path)
{
    limitChildLifetime();
#ifdef Q_OS_WIN
    HANDLE file = CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    tellParent("held");
    std::string line;
    std::getline(std::cin, line);
    CloseHandle(file);
    tellParent("released");
    return 0;
#else
    Q_UNUSED(path);
    return 1;
#endif
}

// Counts the store's notes that it found the file held and will try again.
std::atomic<int> holdRetries = 0;
void countHoldRetries(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.startsWith(QLatin1String("Datei belegt, neuer Versuch")))
        ++holdRetries;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList othersThanTheFile(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeOne(QStringLiteral("settings.ini"));
    return names;
}

QStringList storedNames(const QString &path)
{
    SettingsStore store(path);
    QStringList names;
    for (const LogEntry &entry : QCoro::waitFor(LogService(store).getLogs()))
        names.append(entry.scannedText());
    return names;
}

} // namespace

class TestSettingsProcesses : public QObject
{
    Q_OBJECT

private slots:
    void appendsAtTheSameTimeLoseNothing_data()
    {
        QTest::addColumn<int>("writers");
        QTest::addColumn<int>("appends"); // by each writer
        QTest::newRow("two writers") << 2 << 40;
        QTest::newRow("four writers") << 4 << 15;
    }

    void appendsAtTheSameTimeLoseNothing()
    {
        QFETCH(int, writers);
        QFETCH(int, appends);
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        Children children;
        std::vector<QProcess *> processes;
        for (int writer = 0; writer < writers; ++writer)
            processes.push_back(&children.start({"write", path, QStringLiteral("w%1").arg(writer),
                                                 QString::number(appends), "end"}));
        for (QProcess *process : processes)
            QCOMPARE(nextLine(*process), QByteArray("ready"));
        for (QProcess *process : processes) {
            process->write("go\n");
            QVERIFY(process->waitForBytesWritten(30000));
        }
        for (QProcess *process : processes) {
            QVERIFY(process->waitForFinished(240000));
            QCOMPARE(process->exitCode(), 0);
        }

        // Each writer's entries are all there, newest first.
        const QStringList stored = storedNames(path);
        QCOMPARE(stored.size(), writers * appends);
        for (int writer = 0; writer < writers; ++writer) {
            const QString prefix = QStringLiteral("w%1-").arg(writer);
            QStringList expected;
            for (int number = appends; number >= 1; --number)
                expected.append(prefix + QString::number(number));
            QCOMPARE(stored.filter(QRegularExpression('^' + prefix)), expected);
        }
    }

    // Another program holds the settings file open without letting it be replaced, as an
    // antivirus scanner or a backup tool does for a moment: the append waits it out and loses
    // nothing. Held for good, the append fails, says so, and leaves the file as it was.
    void aHeldFileIsWaitedOut_data()
    {
        QTest::addColumn<bool>("released");
        QTest::newRow("let go while the append waits") << true;
        QTest::newRow("held for good") << false;
    }
    void aHeldFileIsWaitedOut()
    {
#ifndef Q_OS_WIN
        QSKIP("only Windows keeps a file that another program holds open from being replaced");
#endif
        QFETCH(bool, released);
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        SettingsStore store(path);
        LogService logs(store);
        QCoro::waitFor(logs.addLog(numberedEntry(1)));
        QCoro::waitFor(logs.addLog(numberedEntry(2)));
        const QByteArray before = fileBytes(path);

        Children children;
        QProcess &holder = children.start({"hold", path});
        QCOMPARE(nextLine(holder), QByteArray("held"));
        QLoggingCategory::setFilterRules(QStringLiteral("ostrevan.app.debug=true"));
        holdRetries = 0;
        const QtMessageHandler previous = qInstallMessageHandler(countHoldRetries);
        const auto restore = qScopeGuard([previous] {
            qInstallMessageHandler(previous);
            QLoggingCategory::setFilterRules(QString());
        });

        QString error;
        bool done = false;
        auto append = [](LogService &service, QString &text, bool &finished) -> QCoro::Task<> {
            try {
                co_await service.addLog(numberedEntry(3));
            } catch (...) {
                text = errorText(std::current_exception());
            }
            finished = true;
        }(logs, error, done);
        QTRY_VERIFY_WITH_TIMEOUT(holdRetries > 0, 60000);
        if (released) {
            holder.write("release\n");
            QCOMPARE(nextLine(holder), QByteArray("released"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(done, 60000);

        if (released) {
            QCOMPARE(error, QString());
            QCOMPARE(QCoro::waitFor(logs.getLogs()),
                     (QList<LogEntry>{numberedEntry(3), numberedEntry(2), numberedEntry(1)}));
        } else {
            QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
            QCOMPARE(fileBytes(path), before);
            QCOMPARE(othersThanTheFile(dir.path()).filter(QStringLiteral("settings.ini.")), QStringList());
        }
    }

    // A writer is killed at a random moment, again and again. Each time the file still parses,
    // every append that completed is there, and the next start leaves only the file itself.
    void killedWritersLoseNoCompletedAppend()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        QSet<QString> completed;
        int roundsWithLeftovers = 0;
        const int rounds = 30;
        for (int round = 0; round < rounds; ++round) {
            Children children;
            QProcess &writer = children.start({"write", path, QStringLiteral("r%1").arg(round), "30", "wait"});
            QCOMPARE(nextLine(writer), QByteArray("ready"));
            writer.write("go\n");
            QVERIFY(writer.waitForBytesWritten(30000));
            QThread::msleep(QRandomGenerator::global()->bounded(250));
            writer.kill();
            QVERIFY(writer.waitForFinished(30000));
            // Lines end in "\r\n" on Windows.
            for (const QByteArray &line : writer.readAllStandardOutput().split('\n')) {
                if (const QByteArray name = line.trimmed(); !name.isEmpty())
                    completed.insert(QString::fromUtf8(name));
            }
            if (!othersThanTheFile(dir.path()).isEmpty())
                ++roundsWithLeftovers;

            const QStringList stored = storedNames(path); // the next start
            for (const QString &name : completed)
                QVERIFY2(stored.contains(name), qPrintable(name));
            QCOMPARE(othersThanTheFile(dir.path()).join(u' '), QString());
            if (completed.isEmpty())
                continue; // killed before its first write
            const ParsedSettings parsed = parseWithQSettings(path);
            QCOMPARE(parsed.status, QSettings::NoError);
            QVERIFY(StoredLogs::decode(parsed.values.value(LogService::storageKey).toString()).has_value());
        }
        qInfo("%lld appends completed; %d of %d kills left files for the next start", qlonglong(completed.size()),
              roundsWithLeftovers, rounds);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArrayView(argv[1]) == "hold")
        return holdFile(QString::fromLocal8Bit(argv[2]));
    if (argc == 6 && QByteArrayView(argv[1]) == "write")
        return runWriter(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]),
                         QByteArrayView(argv[5]) == "wait");
    TestSettingsProcesses test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings_processes.moc"
