#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <chrono>
#include <optional>

class LinkWatchdog;
class QSqlError;

// The link to the plant's PostgreSQL through Qt's QPSQL driver. Made, used and destroyed on the
// plant store's one worker thread: a Qt SQL connection belongs to the thread that opened it.
//
// The settings hold libpq's connection options, never a password: "service=ostrevan" with
// the host, database and user in a service file (PGSERVICEFILE), the password in a pgpass
// file (PGPASSFILE, readable by its owner alone), or a client certificate
// (sslcert, sslkey, sslmode=verify-full). Qt's driver hands the text to libpq as it is, with
// every ";" made a space.
class PlantConnection
{
public:
    // The settings' text as libpq receives it, with the timeouts a station needs added unless
    // the text names its own. Throws AppError when the text is empty, is a URI, does not read
    // as options, or holds a password.
    static QString connectOptions(const QString &configured);
    // Whether the settings' text lets the link go unencrypted: sslmode=disable, or allow,
    // which tries without encryption first. For a text connectOptions accepts.
    static bool allowsPlainText(const QString &configured);

    // `watchdog` cuts a job's link once the job has run longer than its limit (beginJob()).
    PlantConnection(QString configured, LinkWatchdog &watchdog);
    ~PlantConnection();
    PlantConnection(const PlantConnection &) = delete;
    PlantConnection &operator=(const PlantConnection &) = delete;

    // One job's statements, with one limit for all of them (the connection's own attempt is
    // limited by libpq's connect_timeout). A statement still waiting when it passes fails as
    // the server not answering, and the connection is given up.
    void beginJob(std::chrono::milliseconds limit);
    void endJob();

    // The open connection; connects first when it is not. Throws AppError naming the problem.
    QSqlDatabase &database();
    // Runs a statement, or a prepared query with its values bound. Throws AppError with the
    // server's message, after dropping the connection.
    QSqlQuery exec(const QString &sql);
    void exec(QSqlQuery &query);
    QSqlQuery prepare(const QString &sql);
    // A value as an SQL literal, escaped by the driver as it escapes bound values; a null
    // value is NULL.
    QString literal(const QVariant &value);
    void begin();
    void commit();
    // Connected, as far as this side knows: the server may have gone since.
    bool isOpen() const;
    // The next use connects anew. After any failure: it may have been the link's, and an
    // unfinished transaction goes with the connection.
    void drop();
    // Drops the connection and throws the failure.
    [[noreturn]] void fail(const QString &what, const QSqlError &error);

private:
    // Hands the open link to the watchdog for what is left of the job's time.
    void watchLink();

    QString _configured;
    LinkWatchdog &_watchdog;
    std::optional<std::chrono::steady_clock::time_point> _jobDeadline;
    std::chrono::milliseconds _jobLimit{0};
    QString _name;
    QSqlDatabase _database;
};
