#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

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
    // Why this start runs without the profile's lock; empty when it holds it.
    const QString &problem() const { return _problem; }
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

    void runUnguarded(const QString &problem);

    QString _folder;
    QLockFile _lock;
    QString _problem;
    QLocalServer _server;
};
