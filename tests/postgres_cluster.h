#pragma once

// A throwaway PostgreSQL server for the tests and benchmarks of the plant's store: a cluster of
// its own in a temporary folder, made with initdb and run with pg_ctl, reached only through a
// Unix socket in that folder (no TCP port at all), stopped and removed when the object goes.
// Never the machine's server, never a fixed port.
//
// Logins, set in its pg_hba.conf:
//   adminRole     superuser, trusted over the socket; makes the databases and roles of a test
//   passwordRole  logs in only with its password (SCRAM): for pgpass and service-file checks
//   refusedRole   refused by a `reject` line whatever it presents
// Roles a test creates itself are trusted.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <memory>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <pwd.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>
#endif

class PostgresCluster
{
public:
    static inline const QString adminRole = QStringLiteral("ostrevan_admin");
    static inline const QString passwordRole = QStringLiteral("ostrevan_secret");
    static inline const QString password = QStringLiteral("Tr0ub4dor&3 with spaces: 'and' \\quotes");
    static inline const QString refusedRole = QStringLiteral("ostrevan_refused");
    // The port only names the socket file (.s.PGSQL.5432) in the cluster's own folder.
    static constexpr int port = 5432;

    // A durable cluster syncs every commit to the disk as a plant's server does (benchmarks);
    // the tests' cluster skips the syncs, which only an operating-system crash would need.
    explicit PostgresCluster(bool durable = false) : _durable(durable) { findPrograms(); }
    ~PostgresCluster()
    {
        if (_running)
            stop(Stop::Immediate);
    }
    PostgresCluster(const PostgresCluster &) = delete;
    PostgresCluster &operator=(const PostgresCluster &) = delete;

    // Empty when the server can be run here; otherwise why not, for QSKIP.
    const QString &unavailableReason() const { return _unavailable; }
    // What went wrong last, with the tail of the server's log.
    const QString &error() const { return _error; }

    // Makes the cluster on the first call; returns once it takes connections.
    bool start()
    {
        if (!_unavailable.isEmpty())
            return fail(_unavailable);
        if (!_folder && !makeCluster())
            return false;
        if (!runServerProgram(QStringLiteral("pg_ctl"),
                              {QStringLiteral("start"), QStringLiteral("--wait"), QStringLiteral("--timeout=120"),
                               QStringLiteral("--pgdata"), dataDirectory(), QStringLiteral("--log"), logPath()}))
            return false;
        _running = true;
        if (!_rolesMade) {
            for (const QString &statement :
                 {QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2").arg(passwordRole, quoted(password)),
                  QStringLiteral("CREATE ROLE %1 LOGIN").arg(refusedRole)}) {
                const QString problem = execute(statement);
                if (!problem.isEmpty())
                    return fail(problem);
            }
            _rolesMade = true;
        }
        return true;
    }

    // Fast: the server ends its sessions and shuts down cleanly. Immediate: it quits at once,
    // as a crash or a pulled cable leaves it, and recovers from its log on the next start.
    enum class Stop { Fast, Immediate };
    bool stop(Stop how = Stop::Fast)
    {
        if (!_running)
            return true;
        _running = false;
        return runServerProgram(QStringLiteral("pg_ctl"),
                                {QStringLiteral("stop"), QStringLiteral("--wait"), QStringLiteral("--timeout=120"),
                                 QStringLiteral("--pgdata"), dataDirectory(), QStringLiteral("--mode"),
                                 how == Stop::Fast ? QStringLiteral("fast") : QStringLiteral("immediate")});
    }
    bool isRunning() const { return _running; }

#ifdef Q_OS_UNIX
    // A server that stopped but whose kernel still answers (a frozen VM, a hung host): the
    // postmaster and every backend held with SIGSTOP until thaw(). The socket still accepts.
    bool freeze() { return signalServer(SIGSTOP); }
    bool thaw() { return signalServer(SIGCONT); }
#endif

    QString socketDirectory() const { return _folder ? _folder->path() : QString(); }
    QString logPath() const { return _folder ? _folder->filePath(QStringLiteral("server.log")) : QString(); }

    // libpq connection options for one database and login, as the settings would hold them.
    QString connectOptions(const QString &database, const QString &user = adminRole) const
    {
        return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4").arg(socketDirectory()).arg(port).arg(database, user);
    }

    // Runs one statement as the administrator; empty on success, else the error.
    QString execute(const QString &sql, const QString &database = QStringLiteral("postgres")) const
    {
        QString problem;
        withAdmin(database, [&](QSqlDatabase &db) {
            QSqlQuery query(db);
            if (!query.exec(sql))
                problem = sql + QStringLiteral(": ") + query.lastError().text();
        });
        return problem;
    }

    // The first value of a query's first row, as the administrator; invalid on failure.
    QVariant scalar(const QString &sql, const QString &database) const
    {
        QVariant value;
        withAdmin(database, [&](QSqlDatabase &db) {
            QSqlQuery query(db);
            if (query.exec(sql) && query.next())
                value = query.value(0);
        });
        return value;
    }

    // Runs an SQL file with psql as the administrator, as a database administrator would;
    // empty on success, else psql's output.
    QString runScript(const QString &path, const QString &database) const
    {
        QProcess psql;
        psql.setProcessChannelMode(QProcess::MergedChannels);
        psql.start(_bin + QStringLiteral("/psql"),
                   {QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--set=ON_ERROR_STOP=1"),
                    QStringLiteral("--file"), path, connectOptions(database)});
        if (!psql.waitForFinished(120000) || psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0)
            return QStringLiteral("psql failed: ") + psql.errorString() + u'\n' +
                   QString::fromLocal8Bit(psql.readAll());
        return QString();
    }

    // A fresh database for one test, owned by `owner` (a role it makes when missing).
    QString createDatabase(const QString &name, const QString &owner = adminRole) const
    {
        if (owner != adminRole &&
            scalar(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = %1").arg(quoted(owner)),
                   QStringLiteral("postgres"))
                    .toInt() == 0) {
            const QString problem = execute(QStringLiteral("CREATE ROLE %1 LOGIN").arg(owner));
            if (!problem.isEmpty())
                return problem;
        }
        return execute(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(name, owner));
    }

    static QString quoted(QString text) { return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\''; }

private:
    template <typename Work> void withAdmin(const QString &database, Work work) const
    {
        const QString name = QStringLiteral("postgres-cluster-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setConnectOptions(connectOptions(database));
            if (db.open())
                work(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    void findPrograms()
    {
#ifndef Q_OS_UNIX
        _unavailable = QStringLiteral("the test server listens on a Unix socket only");
        return;
#else
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
            _unavailable = QStringLiteral("Qt's PostgreSQL driver (QPSQL) is not installed");
            return;
        }
        QStringList candidates;
        QProcess config;
        config.start(QStringLiteral("pg_config"), {QStringLiteral("--bindir")});
        if (config.waitForFinished(10000) && config.exitCode() == 0)
            candidates.append(QString::fromLocal8Bit(config.readAllStandardOutput()).trimmed());
        // Debian keeps the server's programs out of PATH, one folder per major version; newest first.
        QDir versions(QStringLiteral("/usr/lib/postgresql"));
        QStringList numbers = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(numbers.begin(), numbers.end(),
                  [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
        for (const QString &number : numbers)
            candidates.append(versions.filePath(number + QStringLiteral("/bin")));
        for (const QString &folder : candidates) {
            if (QFile::exists(folder + QStringLiteral("/initdb")) &&
                QFile::exists(folder + QStringLiteral("/pg_ctl"))) {
                _bin = folder;
                break;
            }
        }
        if (_bin.isEmpty()) {
            _unavailable = QStringLiteral("PostgreSQL's server programs (initdb, pg_ctl) are not installed");
            return;
        }
        // initdb and postgres refuse to run as root: then they run as the package's own user.
        if (geteuid() == 0) {
            const passwd *user = getpwnam("postgres");
            if (!user) {
                _unavailable = QStringLiteral("running as root and there is no 'postgres' user to run the server as");
                return;
            }
            _serverUid = user->pw_uid;
            _serverGid = user->pw_gid;
            _runAsServerUser = true;
        }
#endif
    }

    bool makeCluster()
    {
#ifdef Q_OS_UNIX
        stopAbandonedClusters();
        // Under /tmp: short enough for a socket's path, and reachable by the server's user.
        _folder = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/ostrevan-pg-XXXXXX"));
        if (!_folder->isValid())
            return fail(QStringLiteral("cannot make a temporary folder: ") + _folder->errorString());
        QFile owner(_folder->filePath(QStringLiteral("owner.pid")));
        if (!owner.open(QIODevice::WriteOnly) || owner.write(QByteArray::number(qint64(getpid()))) <= 0)
            return fail(QStringLiteral("cannot write owner.pid"));
        owner.close();
        if (_runAsServerUser && chown(QFile::encodeName(_folder->path()).constData(), _serverUid, _serverGid) != 0)
            return fail(QStringLiteral("cannot hand the temporary folder to the server's user"));
        QStringList arguments{QStringLiteral("--pgdata"),     dataDirectory(),
                              QStringLiteral("--username"),   adminRole,
                              QStringLiteral("--auth=trust"), QStringLiteral("--encoding=UTF8"),
                              QStringLiteral("--no-locale"),  QStringLiteral("--no-instructions")};
        if (!_durable)
            arguments.append(QStringLiteral("--no-sync"));
        if (!runServerProgram(QStringLiteral("initdb"), arguments))
            return false;

        QFile configuration(dataDirectory() + QStringLiteral("/postgresql.conf"));
        if (!configuration.open(QIODevice::Append))
            return fail(QStringLiteral("cannot write postgresql.conf"));
        QString settings = QStringLiteral("\nlisten_addresses = ''\nunix_socket_directories = '%1'\nport = %2\n"
                                          "max_connections = 40\n")
                               .arg(_folder->path())
                               .arg(port);
        if (!_durable)
            settings += QStringLiteral("fsync = off\nfull_page_writes = off\n");
        configuration.write(settings.toUtf8());
        configuration.close();

        // First match wins: the refused role, the password role, then everyone trusted.
        QFile access(dataDirectory() + QStringLiteral("/pg_hba.conf"));
        if (!access.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(QStringLiteral("cannot write pg_hba.conf"));
        access.write(QStringLiteral("local all %1 reject\nlocal all %2 scram-sha-256\nlocal all all trust\n")
                         .arg(refusedRole, passwordRole)
                         .toUtf8());
        return true;
#else
        return fail(_unavailable);
#endif
    }

#ifdef Q_OS_UNIX
    // The servers of runs that crashed before they could stop them: stopped and removed, so that
    // a machine does not collect them. A run still alive keeps its own.
    void stopAbandonedClusters()
    {
        const QDir temporary(QStringLiteral("/tmp"));
        for (const QString &name : temporary.entryList({QStringLiteral("ostrevan-pg-*")}, QDir::Dirs)) {
            const QString folder = temporary.filePath(name);
            QFile owner(folder + QStringLiteral("/owner.pid"));
            if (!owner.open(QIODevice::ReadOnly))
                continue;
            const pid_t pid = pid_t(owner.readAll().trimmed().toLongLong());
            if (pid <= 0 || kill(pid, 0) == 0 || errno != ESRCH)
                continue;
            runServerProgram(QStringLiteral("pg_ctl"),
                             {QStringLiteral("stop"), QStringLiteral("--wait"), QStringLiteral("--pgdata"),
                              folder + QStringLiteral("/data"), QStringLiteral("--mode"), QStringLiteral("immediate")});
            QDir(folder).removeRecursively();
        }
        _error.clear();
    }
#endif

#ifdef Q_OS_UNIX
    bool signalServer(int signal)
    {
        QFile pidFile(dataDirectory() + QStringLiteral("/postmaster.pid"));
        if (!pidFile.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read postmaster.pid"));
        const pid_t postmaster = pid_t(pidFile.readLine().trimmed().toLongLong());
        if (postmaster <= 0)
            return fail(QStringLiteral("postmaster.pid names no process"));
        QList<pid_t> server{postmaster};
        // Its backends and helpers, found by their parent.
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool isNumber = false;
            const pid_t pid = pid_t(entry.toLongLong(&isNumber));
            if (!isNumber)
                continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            // "pid (name) state ppid ...": the name may hold spaces, so read after its ')'.
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1 && pid_t(fields.at(1).toLongLong()) == postmaster)
                server.append(pid);
        }
        for (const pid_t pid : std::as_const(server))
            if (kill(pid, signal) != 0 && errno != ESRCH)
                return fail(QStringLiteral("cannot signal the server's process %1").arg(pid));
        return true;
    }
#endif

    QString dataDirectory() const
    {
        return _folder->filePath(QStringLiteral("data"));
    }

    bool runServerProgram(const QString &name, const QStringList &arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        process.setProcessEnvironment(environment);
        const QString program = _bin + u'/' + name;
        if (_runAsServerUser)
            process.start(QStringLiteral("runuser"),
                          QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} +
                              arguments);
        else
            process.start(program, arguments);
        if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            QString log;
            QFile logFile(logPath());
            if (logFile.open(QIODevice::ReadOnly))
                log = QString::fromLocal8Bit(logFile.readAll().right(2000));
            return fail(name + QStringLiteral(" failed: ") + process.errorString() + u'\n' +
                        QString::fromLocal8Bit(process.readAll()) + log);
        }
        return true;
    }

    bool fail(const QString &problem)
    {
        _error = problem;
        return false;
    }

    bool _durable;
    QString _bin;
    QString _unavailable;
    QString _error;
    bool _runAsServerUser = false;
#ifdef Q_OS_UNIX
    uid_t _serverUid = 0;
    gid_t _serverGid = 0;
#endif
    std::unique_ptr<QTemporaryDir> _folder;
    bool _running = false;
    bool _rolesMade = false;
};
