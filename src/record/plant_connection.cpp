#include "record/plant_connection.h"

#include "core/app_error.h"
#include "record/link_watchdog.h"

#include <QLibrary>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QUuid>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// libpq's PQsocket, taken from the libpq that Qt's driver has loaded rather than linked: a
// linked libpq, with its TLS, Kerberos and LDAP libraries, is mapped at every start before
// the first frame, though only a station with a plant store ever uses it.
int socketOf(const void *connection)
{
    using PqSocket = int (*)(const void *);
    static const PqSocket pqSocket = [] {
#ifdef Q_OS_WIN
        QLibrary libpq(QStringLiteral("libpq"));
#else
        QLibrary libpq(QStringLiteral("pq"), 5);
#endif
        // The library stays loaded: the driver holds it, and a QLibrary never unloads on its own.
        const auto found = reinterpret_cast<PqSocket>(libpq.resolve("PQsocket"));
        if (!found)
            qWarning("The plant store's link cannot be watched: %s", qPrintable(libpq.errorString()));
        return found;
    }();
    return pqSocket ? pqSocket(connection) : -1;
}

struct Option
{
    QString key;
    QString value;
};

// Refused as soon as its key is read, so that the error names it whatever follows.
void refuseSecret(const QString &key)
{
    // libpq knows only the lower-case words; any spelling of these is refused.
    const QString word = key.toLower();
    if (word == QLatin1String("password") || word == QLatin1String("sslpassword"))
        throw serviceException(QStringLiteral("plant_store holds a %1 option: a secret must not sit in the settings "
                                              "file. Keep the password in a pgpass file (PGPASSFILE or passfile=), "
                                              "or log in with a client certificate")
                                   .arg(word));
}

// libpq's own reading of a "key=value key='quoted value'" text: spaces around "=" are allowed,
// a backslash takes the next character as it is, quotes enclose spaces.
std::vector<Option> readOptions(const QString &text)
{
    std::vector<Option> options;
    qsizetype at = 0;
    const auto skipSpaces = [&] {
        while (at < text.size() && text.at(at).isSpace())
            ++at;
    };
    for (;;) {
        skipSpaces();
        if (at >= text.size())
            return options;
        const qsizetype keyStart = at;
        while (at < text.size() && text.at(at) != u'=' && !text.at(at).isSpace())
            ++at;
        Option option{text.mid(keyStart, at - keyStart), {}};
        refuseSecret(option.key);
        skipSpaces();
        if (at >= text.size() || text.at(at) != u'=')
            throw serviceException(QStringLiteral("plant_store: \"=\" missing after \"%1\"").arg(option.key));
        ++at;
        skipSpaces();
        const bool quoted = at < text.size() && text.at(at) == u'\'';
        if (quoted)
            ++at;
        for (;;) {
            if (at >= text.size()) {
                if (quoted)
                    throw serviceException(QStringLiteral("plant_store: a quoted value is not closed"));
                break;
            }
            const QChar c = text.at(at);
            if (quoted ? c == u'\'' : c.isSpace()) {
                ++at;
                break;
            }
            if (c == u'\\' && at + 1 < text.size())
                ++at;
            option.value.append(text.at(at++));
        }
        options.push_back(std::move(option));
    }
}

// What a station needs that libpq's defaults do not give: a connection attempt that gives up
// (by default it waits as long as the network does), and a link that died while a statement
// waited for its answer noticed within about a minute instead of TCP's two hours. The
// settings may name their own; these then override what a service file says of them.
const std::pair<QString, QString> stationDefaults[] = {
    {QStringLiteral("connect_timeout"), QStringLiteral("10")},
    {QStringLiteral("keepalives_idle"), QStringLiteral("30")},
    {QStringLiteral("keepalives_interval"), QStringLiteral("10")},
    {QStringLiteral("keepalives_count"), QStringLiteral("3")},
    {QStringLiteral("fallback_application_name"), QStringLiteral("ostrevan-scanner")},
};

QString errorMessage(const QSqlError &error)
{
    // libpq's messages run over several lines ("connection to server ... failed: FATAL: ...").
    const QString server = error.databaseText().simplified();
    return server.isEmpty() ? error.text().simplified() : server;
}

} // namespace

QString PlantConnection::connectOptions(const QString &configured)
{
    QString text = configured;
    text.replace(u';', u' ');
    text = text.trimmed();
    if (text.isEmpty())
        throw serviceException(QStringLiteral("plant_store is empty: no plant store is configured"));
    if (text.startsWith(QLatin1String("postgresql://")) || text.startsWith(QLatin1String("postgres://")))
        throw serviceException(QStringLiteral("plant_store must hold libpq's key=value options "
                                              "(for example service=ostrevan), not a URI"));
    const std::vector<Option> options = readOptions(text);
    for (const auto &[key, value] : stationDefaults) {
        const bool named = std::any_of(options.cbegin(), options.cend(),
                                       [&key = key](const Option &option) { return option.key == key; });
        if (!named)
            text += u' ' + key + u'=' + value;
    }
    return text;
}

PlantConnection::PlantConnection(QString configured, LinkWatchdog &watchdog)
    : _configured(std::move(configured))
    , _watchdog(watchdog)
    , _name(QStringLiteral("plant-store-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{}

PlantConnection::~PlantConnection()
{
    if (!_database.isValid())
        return;
    _watchdog.disarm();
    _database.close();
    // No copy of the connection may be left when it is removed.
    _database = QSqlDatabase();
    QSqlDatabase::removeDatabase(_name);
}

void PlantConnection::beginJob(std::chrono::milliseconds limit)
{
    _jobLimit = limit;
    _jobDeadline = std::chrono::steady_clock::now() + limit;
    if (_database.isOpen())
        watchLink();
}

void PlantConnection::endJob()
{
    _watchdog.disarm();
    _jobDeadline.reset();
}

void PlantConnection::watchLink()
{
    if (!_jobDeadline)
        return;
    long long socket = -1;
    const QVariant handle = _database.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "PGconn*") == 0)
        socket = socketOf(*static_cast<void *const *>(handle.constData()));
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*_jobDeadline - std::chrono::steady_clock::now());
    _watchdog.arm(socket, std::max(left, std::chrono::milliseconds(0)));
}

QSqlDatabase &PlantConnection::database()
{
    if (_database.isOpen())
        return _database;
    // Checked before anything goes to the server.
    const QString options = connectOptions(_configured);
    if (_watchdog.cutting())
        throw serviceException(QStringLiteral("The plant store's connection was given up: the station is closing"));
    if (_jobDeadline && std::chrono::steady_clock::now() >= *_jobDeadline)
        throw serviceException(QStringLiteral("The plant store did not answer within %1 s")
                                   .arg(std::chrono::duration_cast<std::chrono::seconds>(_jobLimit).count()));
    if (!_database.isValid()) {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
            throw serviceException(QStringLiteral("Qt's PostgreSQL driver (QPSQL) is not installed"));
        _database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), _name);
    }
    _database.setConnectOptions(options);
    if (!_database.open())
        fail(QStringLiteral("Cannot connect to the plant store"), _database.lastError());
    watchLink();
    // Times come back in UTC, as they are kept.
    exec(QStringLiteral("SET TIME ZONE 'UTC'"));
    return _database;
}

QSqlQuery PlantConnection::exec(const QString &sql)
{
    QSqlQuery query(database());
    if (!query.exec(sql))
        fail(QStringLiteral("A statement to the plant store failed"), query.lastError());
    return query;
}

void PlantConnection::exec(QSqlQuery &query)
{
    if (!query.exec())
        fail(QStringLiteral("A statement to the plant store failed"), query.lastError());
}

QSqlQuery PlantConnection::prepare(const QString &sql)
{
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(QStringLiteral("A statement to the plant store failed"), query.lastError());
    return query;
}

QString PlantConnection::literal(const QVariant &value)
{
    QSqlField field(QString(), value.metaType());
    if (!value.isNull())
        field.setValue(value);
    return database().driver()->formatValue(field);
}

void PlantConnection::begin()
{
    if (!database().transaction())
        fail(QStringLiteral("The plant store cannot begin a transaction"), _database.lastError());
}

void PlantConnection::commit()
{
    if (!_database.commit())
        fail(QStringLiteral("The plant store did not confirm the commit"), _database.lastError());
}

bool PlantConnection::isOpen() const
{
    return _database.isOpen();
}

void PlantConnection::drop()
{
    // The watchdog lets go of the socket before libpq closes it.
    _watchdog.disarm();
    if (_database.isValid())
        _database.close();
}

void PlantConnection::fail(const QString &what, const QSqlError &error)
{
    const bool cut = _watchdog.fired();
    drop();
    if (cut && _watchdog.cutting())
        throw serviceException(QStringLiteral("The plant store's connection was given up: the station is closing"));
    if (cut)
        throw serviceException(QStringLiteral("The plant store did not answer within %1 s; the connection was given up")
                                   .arg(std::chrono::duration_cast<std::chrono::seconds>(_jobLimit).count()));
    throw serviceException(what + QStringLiteral(": ") + errorMessage(error));
}

bool PlantConnection::allowsPlainText(const QString &configured)
{
    QString text = configured;
    text.replace(u';', u' ');
    // libpq takes the last of an option named twice.
    QString mode;
    for (const Option &option : readOptions(text))
        if (option.key == QLatin1String("sslmode"))
            mode = option.value;
    return mode == QLatin1String("disable") || mode == QLatin1String("allow");
}
