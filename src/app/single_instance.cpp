#include "app/single_instance.h"

#include "core/logging.h"
#include "platform/file_system_path.h"
#include "platform/foreground.h"
#include "settings/lock_files.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QSysInfo>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#endif

namespace {

// How long a later start tries to reach the running application: that one may still be
// starting, between taking the lock and listening.
constexpr int claimWaitMs = 10 * 1000;
constexpr int connectWaitMs = 1000;
// The running application answers from its event loop, which may be busy loading the window.
constexpr int answerWaitMs = 5 * 1000;

const QByteArray activatedAnswer = QByteArrayLiteral("activated\n");

bool processRuns(qint64 pid)
{
#ifdef Q_OS_WIN
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
#else
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#endif
}

QString englishText(const LockProblem &problem)
{
    switch (problem.reason) {
    case LockProblem::Reason::NoPermission:
        return QStringLiteral("it cannot be created here (no permission)");
    case LockProblem::Reason::NoRoom:
        return QStringLiteral("it cannot be created (is the disk full?)");
    case LockProblem::Reason::OtherComputer:
        return QStringLiteral("it names another computer, %1 (process %2); if no Ostrevan Scanner runs there, "
                              "delete the file")
            .arg(problem.host)
            .arg(problem.pid);
    case LockProblem::Reason::LeftBehind:
        return QStringLiteral("a start that ended left it, and it cannot be replaced (is the disk full?)");
    case LockProblem::Reason::NoAnswer:
        break;
    }
    return QStringLiteral("the application that holds it does not answer");
}

} // namespace

SingleInstance::SingleInstance(const QString &settingsFolder, QObject *parent)
    : QObject(parent), _folder(QDir(settingsFolder).absolutePath()),
      _lock(_folder + QStringLiteral("/instance.lock"))
{
    // The holder keeps the lock for as long as it runs: only a holder that is gone makes the
    // lock stale, never its age.
    _lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    release();
}

void SingleInstance::release()
{
    _server.close();
    _lock.unlock();
}

QString SingleInstance::serverName(const QString &settingsFolder)
{
    // Two spellings of one folder must meet on one name: the lock file, which the file system
    // finds by either spelling, would otherwise keep a later start waiting for an answer.
    const QByteArray folder = pathKey(QDir(settingsFolder).absolutePath()).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("ostrevan-scanner-") + QString::fromLatin1(hash);
}

bool SingleInstance::claim()
{
    QDir().mkpath(_folder);
    const QDeadlineTimer deadline(claimWaitMs);
    for (;;) {
        if (_lock.tryLock(0)) {
            listen();
            return true;
        }
        if (_lock.error() != QLockFile::LockFailedError) {
            // A folder without room or rights for the lock must not keep the application from starting.
            runUnguarded(_lock.error() == QLockFile::PermissionError ? LockProblem::Reason::NoPermission
                                                                     : LockProblem::Reason::NoRoom);
            return true;
        }
        if (askRunningToActivate())
            return false;
        qint64 pid = 0;
        QString host;
        QString application;
        if (_lock.getLockInfo(&pid, &host, &application)) {
            // Whether a process on another computer still runs cannot be told from here.
            if (!host.isEmpty() && host != QSysInfo::machineHostName()) {
                runUnguarded(LockProblem::Reason::OtherComputer, host, pid);
                return true;
            }
            // Its holder is gone, and QLockFile could not put our lock in its place.
            if (!processRuns(pid)) {
                runUnguarded(LockProblem::Reason::LeftBehind);
                return true;
            }
        }
        LockFiles::removeIfNamingNobody(_lock);
        if (deadline.hasExpired()) {
            runUnguarded(LockProblem::Reason::NoAnswer);
            return true;
        }
        QThread::msleep(50);
    }
}

void SingleInstance::runUnguarded(LockProblem::Reason reason, const QString &host, qint64 pid)
{
    _lockProblem = LockProblem{reason, host, pid};
    _problem = englishText(*_lockProblem);
    qCWarning(lcApp).noquote() << QStringLiteral("Start ohne Profilsperre ") + QDir::toNativeSeparators(_lock.fileName()) +
                                      QStringLiteral(": ") + _problem;
}

void SingleInstance::listen()
{
    const QString name = serverName(_folder);
    _server.setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a crashed holder would refuse the name; holding the lock, we own it.
    QLocalServer::removeServer(name);
    if (!_server.listen(name)) {
        qCWarning(lcApp).noquote() << QStringLiteral("Lokaler Server kann nicht starten: ") + _server.errorString();
        return;
    }
    connect(&_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = _server.nextPendingConnection())
            answer(socket);
    });
}

void SingleInstance::answer(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    socket->write(activatedAnswer);
    socket->flush();
    emit activationRequested();
}

bool SingleInstance::askRunningToActivate() const
{
    qint64 pid = 0;
    if (!_lock.getLockInfo(&pid, nullptr, nullptr))
        pid = 0;
    allowForegroundFor(pid);
    QLocalSocket socket;
    socket.connectToServer(serverName(_folder));
    if (!socket.waitForConnected(connectWaitMs))
        return false;
    // Someone listens on this profile's name, so the application runs; its answer only tells
    // that the request arrived before we go.
    QByteArray answer;
    QDeadlineTimer deadline(answerWaitMs);
    while (!answer.endsWith('\n') && socket.waitForReadyRead(int(deadline.remainingTime())))
        answer += socket.readAll();
    socket.disconnectFromServer();
    return true;
}
