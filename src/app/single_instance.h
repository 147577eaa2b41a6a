#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <optional>

// Why a start runs without the profile's lock: the window says it in the user's language.
struct LockProblem
{
    enum class Reason {
        NoPermission, // the lock cannot be created in the folder
        NoRoom, // the lock cannot be created, most likely for a full disk
        OtherComputer, // the lock names a process on another computer
        LeftBehind, // a start that ended left the lock, and it cannot be replaced
        NoAnswer, // the application that holds the lock does not answer
    };
    Reason reason = Reason::NoAnswer;
    // The other computer and its process, for OtherComputer.
    QString host;
    qint64 pid = 0;
};

// One running application per user profile. The first start holds a lock file in the
// profile's settings folder and listens on a local socket named after that folder; a later
// start finds the lock held, asks the running application through the socket to come to the
// front, and ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString &settingsFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the profile's running application, which it stays until
    // release() or until the object is gone. False when another one runs; it has been asked to come to the front.
    // A start is never refused on a guess: when the lock cannot be taken and nobody answers,
    // it is true, and problem() says why the start runs without the lock.
    bool claim();
    // Why this start runs without the profile's lock; empty when it holds it. In English,
    // for the log; lockProblem() is the same for the window.
    const QString &problem() const { return _problem; }
    const std::optional<LockProblem> &lockProblem() const { return _lockProblem; }
    QString lockPath() const { return _lock.fileName(); }
    // Gives the profile up before the process ends: the window is closed, and what is left to
    // do (queued writes, a stuck network) must not keep the next start from opening.
    void release();

    // The same for every start on one profile, different for every other profile.
    static QString serverName(const QString &settingsFolder);

signals:
    // A later start asked to see the running application.
    void activationRequested();

private:
    void listen();
    void answer(QLocalSocket *socket);
    bool askRunningToActivate() const;

    void runUnguarded(LockProblem::Reason reason, const QString &host = {}, qint64 pid = 0);

    QString _folder;
    QLockFile _lock;
    QString _problem;
    std::optional<LockProblem> _lockProblem;
    QLocalServer _server;
};
