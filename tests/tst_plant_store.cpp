// The plant store and the sender that drains a station's outbox into it, against a PostgreSQL
// server of the test's own (tests/postgres_cluster.h), stopped and started again mid-test:
// every row arrives once, none is lost, an error never removes a row from the outbox, and a
// secret never sits in the settings.

#include "await_helpers.h"
#include "outbox_samples.h"
#include "postgres_cluster.h"

#include "core/app_error.h"
#include "record/outbox_sender.h"
#include "record/plant_connection.h"
#include "record/plant_schema.h"
#include "record/plant_store.h"
#include "record/retry_timer.h"
#include "settings/settings_store.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Fires only when the test says: no test waits out a backoff.
class ManualRetryTimer : public RetryTimer
{
public:
    // Notes the wait that was asked for and counts as running from then on, without ever ending by
    // itself.
    void start(int ms) override
    {
        _active = true;
        delays.append(ms);
    }
    void stop() override { _active = false; }
    bool isActive() const override { return _active; }
    void fire()
    {
        // Set before the signal goes out: a slot that starts the timer again would otherwise have
        // its start wiped out when emit returns.
        _active = false;
        emit timeout();
    }
    // Each wait asked for, in ms and in order. An empty list shows that nothing had to be tried
    // again.
    QList<int> delays;

private:
    bool _active = false;
};

// Sets an environment variable for a scope.
class ScopedEnvironment
{
public:
    // The old value and whether there was one are read before the change. qgetenv gives an empty
    // value for an unset variable as well as for an empty one, so _had keeps the two apart for the
    // destructor.
    ScopedEnvironment(const char *name, const QByteArray &value)
        : _name(name)
        , _old(qgetenv(name))
        , _had(qEnvironmentVariableIsSet(name))
    {
        // A null value removes the variable; an empty one that is not null would set it to
        // nothing, which is something else.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (_had)
            qputenv(_name, _old);
        else
            qunsetenv(_name);
    }

private:
    // The pointer is kept, not the text, so the name has to outlive the object. The tests pass
    // literals.
    const char *_name;
    QByteArray _old;
    bool _had;
};

// A pgpass line's fields escape ":" and "\".
QString pgpassField(QString field)
{
    // The backslash goes first. The other way round, the backslashes put before the colons would
    // be doubled in turn.
    return field.replace(u'\\', QStringLiteral("\\\\")).replace(u':', QStringLiteral("\\:"));
}

} // namespace

// One server serves the whole run, and freshDatabase gives a test or data row a database of its
// own, so row counts start from nothing. The checks read through _cluster and not through the
// PlantStore under test.
class TestPlantStore : public QObject
{
    Q_OBJECT

    PostgresCluster _cluster;
    // Gives the names station_test_1, station_test_2 and so on. It is not set back between data
    // rows, so no two of them share a database.
    int _databases = 0;

    // A database of its own for each test.
    QString freshDatabase(const QString &owner = PostgresCluster::adminRole)
    {
        // The owner matters where the login under test has to create the tables itself, as in
        // passwordFromPostgresOwnMeans.
        const QString name = QStringLiteral("station_test_%1").arg(++_databases);
        const QString problem = _cluster.createDatabase(name, owner);
        // QVERIFY cannot be used in a function that returns a value, and no test makes sense
        // without its database, so the whole run ends here.
        if (!problem.isEmpty())
            qFatal("%s", qPrintable(problem));
        return name;
    }

    // A query that failed gives -1 and not 0, so that a check for "no rows" cannot pass because of
    // an error.
    qint64 count(const QString &sql, const QString &database)
    {
        const QVariant value = _cluster.scalar(sql, database);
        return value.isValid() ? value.toLongLong() : -1;
    }

    // Rows in a table and distinct ids among them.
    QPair<qint64, qint64> rowsAndIds(const QString &table, const QString &database)
    {
        // Equal numbers mean that no id is in the table twice. A row stored twice would raise the
        // first number and not the second.
        return {count(QStringLiteral("SELECT count(*) FROM %1").arg(table), database),
                count(QStringLiteral("SELECT count(DISTINCT id) FROM %1").arg(table), database)};
    }

private slots:
    void initTestCase()
    {
        // A skip here skips the whole class, so a machine without PostgreSQL reports a reason and
        // no failures.
        if (!_cluster.unavailableReason().isEmpty())
            QSKIP(qPrintable(_cluster.unavailableReason()));
        QVERIFY2(_cluster.start(), qPrintable(_cluster.error()));
    }

    // A test that failed while the server was stopped leaves it running for the next.
    void init()
    {
        if (!_cluster.isRunning())
            QVERIFY2(_cluster.start(), qPrintable(_cluster.error()));
    }

    // The schema the stations run is the script an administrator runs: its lock, its
    // statements without the script's own transaction, its version.
    void schemaScript()
    {
        const PlantSchema &schema = PlantSchema::bundled();
        // This kind of lock belongs to the transaction: stations that start together take turns,
        // and a commit, a rollback or a lost connection gives it back without a step of its own.
        QVERIFY(schema.lockStatement.contains(QLatin1String("pg_advisory_xact_lock")));
        // The other tests take the version from bundled(), so a new version in the script changes
        // the number here.
        QCOMPARE(schema.version, 3);
        QVERIFY(!schema.statements.isEmpty());
        for (const QString &statement : schema.statements) {
            // The script's comments are gone by now, and so are its BEGIN and COMMIT: a COMMIT
            // among the statements would end the transaction early and give up the lock with it.
            QVERIFY2(!statement.contains(QLatin1String("--")), qPrintable(statement));
            QVERIFY(statement.compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) != 0);
            QVERIFY(statement.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) != 0);
        }
        // The version table comes first and the version row last, so a row for this version stands
        // only where all that belongs to it has been run.
        QVERIFY(schema.statements.first().contains(PlantSchema::versionTable));
        QVERIFY(schema.statements.last().startsWith(QLatin1String("INSERT INTO ") + PlantSchema::versionTable));

        // A script with neither the lock nor a version is refused when it is read. The call sits
        // in a coroutine so that waitForError can catch its error and return it as text.
        QVERIFY(!waitForError([]() -> QCoro::Task<> {
                     PlantSchema::parse(QStringLiteral("CREATE TABLE t (a int);"));
                     co_return;
                 }())
                     .isEmpty());
    }

    void connectOptions_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("passed");  // what libpq receives, before the station's defaults
        QTest::addColumn<QString>("refusal"); // a part of the error; empty when accepted

        QTest::newRow("service") << "service=ostrevan"
                                 << "service=ostrevan"
                                 << "";
        // The settings may set options apart with ";", but libpq wants blanks, so they are
        // changed.
        QTest::newRow("options apart with ;") << "host=db.plant;dbname=quality;user=station07"
                                              << "host=db.plant dbname=quality user=station07"
                                              << "";
        // Here "password=" is part of a quoted value and not an option. A plain search through the
        // text would refuse it.
        QTest::newRow("quoted value naming a password") << "host=db application_name='password=x y'"
                                                        << "host=db application_name='password=x y'"
                                                        << "";
        // Names a file and holds no secret itself, so it may stand in the settings.
        QTest::newRow("passfile") << "service=ostrevan passfile=/etc/ostrevan/pgpass"
                                  << "service=ostrevan passfile=/etc/ostrevan/pgpass"
                                  << "";
        QTest::newRow("password") << "host=db password=secret"
                                  << ""
                                  << "password option";
        QTest::newRow("password after ;") << "service=ostrevan;password=secret"
                                          << ""
                                          << "password option";
        // Capitals, blanks around the "=" and quotes do not hide the option.
        QTest::newRow("password, spaced and quoted") << "host=db PassWord = 'a b'"
                                                     << ""
                                                     << "password option";
        // The secret of a key is refused like that of a login, and the error names the option that
        // was meant.
        QTest::newRow("key password") << "service=ostrevan sslpassword=k"
                                      << ""
                                      << "sslpassword option";
        // A URI can carry a password in a place where no option name gives it away, so the form is
        // refused as a whole.
        QTest::newRow("URI") << "postgresql://station:secret@db/quality"
                             << ""
                             << "not a URI";
        QTest::newRow("empty") << "  "
                               << ""
                               << "empty";
        QTest::newRow("no =") << "service"
                              << ""
                              << "\"=\" missing";
        // Caught by the station's own parser, so the message can say what is wrong with the text.
        QTest::newRow("unclosed quote") << "host='db"
                                        << ""
                                        << "not closed";
    }

    void connectOptions()
    {
        QFETCH(QString, configured);
        QFETCH(QString, passed);
        QFETCH(QString, refusal);
        QString error;
        // The lambda turns a plain call into a coroutine, whose error awaitValue can catch. The
        // text comes in as a parameter and not as a capture: parameters live in the coroutine's
        // own frame, while captures end with the lambda.
        const auto options = awaitValue(
            [](QString text) -> QCoro::Task<QString> { co_return PlantConnection::connectOptions(text); }(configured),
            error);
        if (!refusal.isEmpty()) {
            // A refusal has to come without options, so that nothing can connect with half of
            // them.
            QVERIFY2(error.contains(refusal), qPrintable(error));
            QVERIFY(!options);
            return;
        }
        QCOMPARE(error, QString());
        // The configured options come first and unchanged; the station's own follow, beginning
        // with the time limit for connecting.
        QVERIFY2(options->startsWith(passed + QStringLiteral(" connect_timeout=10 ")), qPrintable(*options));
    }

    void stationDefaultsGiveWayToTheSettings()
    {
        // A default gives way only to a setting of the same name: connect_timeout=3 replaces the
        // 10, while keepalives_idle=30 stays.
        const QString options = PlantConnection::connectOptions(QStringLiteral("service=ostrevan connect_timeout=3"));
        QVERIFY(!options.contains(QLatin1String("connect_timeout=10")));
        QVERIFY(options.contains(QLatin1String("keepalives_idle=30")));
    }

    void fromSettings_data()
    {
        // An empty optional leaves the key out of the store altogether; a blank text is really
        // stored. Both mean that no plant store is wanted, which is no error.
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<bool>("made");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("unset") << std::optional<QString>() << false << "";
        QTest::newRow("blank") << std::optional<QString>(QStringLiteral(" ")) << false << "";
        QTest::newRow("service") << std::optional<QString>(QStringLiteral("service=ostrevan")) << true << "";
        QTest::newRow("password") << std::optional<QString>(QStringLiteral("service=ostrevan password=x")) << false
                                  << "password option";
    }

    void fromSettings()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(bool, made);
        QFETCH(QString, refusal);
        QTemporaryDir folder;
        SettingsStore settings(folder.filePath(QStringLiteral("settings.ini")));
        if (stored)
            QCOMPARE(waitForError(settings.setValue(PlantStore::plantStoreKey, *stored)), QString());
        QString error;
        const auto store = awaitValue(PlantStore::fromSettings(settings), error);
        QVERIFY2(refusal.isEmpty() ? error.isEmpty() : error.contains(refusal), qPrintable(error));
        // Two steps, because store is empty after an error, while *store is empty where no plant
        // store is configured.
        QCOMPARE(store && *store, made);
    }

    // The service file names the server and the login, the pgpass file holds the password
    // (readable by its owner alone, as libpq requires); or the options name the pgpass file.
    void passwordFromPostgresOwnMeans_data()
    {
        QTest::addColumn<bool>("viaService");
        QTest::addColumn<QString>("storedPassword"); // in the pgpass file; null for no file
        QTest::addColumn<QString>("refusal");
        QTest::newRow("service file and PGPASSFILE") << true << PostgresCluster::password << "";
        QTest::newRow("passfile option") << false << PostgresCluster::password << "";
        // The null password means that no pgpass file is written, though PGPASSFILE still names
        // its path. The connection then fails for want of a password.
        QTest::newRow("no password anywhere") << true << QString() << "no password supplied";
        // The file is read and its password sent, so this time it is the server that refuses.
        QTest::newRow("wrong password") << false << QStringLiteral("guess") << "password authentication failed";
    }

    void passwordFromPostgresOwnMeans()
    {
        QFETCH(bool, viaService);
        QFETCH(QString, storedPassword);
        QFETCH(QString, refusal);
        // Owned by the role that logs in, because ensureSchema has to create the tables as that
        // role.
        const QString database = freshDatabase(PostgresCluster::passwordRole);
        QTemporaryDir folder;
        const QString passPath = folder.filePath(QStringLiteral("pgpass"));
        if (!storedPassword.isNull()) {
            QFile pass(passPath);
            QVERIFY(pass.open(QIODevice::WriteOnly));
            // The fields of a pgpass line: host, port, database, user, password. The socket
            // directory stands for the host and is escaped like the password, since a colon in
            // either would shift the fields after it.
            pass.write(QStringLiteral("%1:%2:%3:%4:%5\n")
                           .arg(pgpassField(_cluster.socketDirectory()))
                           .arg(PostgresCluster::port)
                           .arg(database, PostgresCluster::passwordRole, pgpassField(storedPassword))
                           .toUtf8());
            pass.close();
            QVERIFY(pass.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        }
        const QString servicePath = folder.filePath(QStringLiteral("pg_service.conf"));
        QFile service(servicePath);
        QVERIFY(service.open(QIODevice::WriteOnly));
        // Names everything but the password, so the password has to come from the pgpass file.
        service.write(QStringLiteral("[ostrevan]\nhost=%1\nport=%2\ndbname=%3\nuser=%4\n")
                          .arg(_cluster.socketDirectory())
                          .arg(PostgresCluster::port)
                          .arg(database, PostgresCluster::passwordRole)
                          .toUtf8());
        service.close();

        const ScopedEnvironment serviceFile("PGSERVICEFILE", QFile::encodeName(servicePath));
        // Unset in the rows without the service file, so that there the password can only come
        // through the passfile option.
        const ScopedEnvironment passFile("PGPASSFILE", viaService ? QFile::encodeName(passPath) : QByteArray());
        // libpq would take a password from this variable before looking into a file, and the rows
        // without a password or with a wrong one would then depend on who runs the test.
        const ScopedEnvironment noPassword("PGPASSWORD", QByteArray());
        PlantStore store(viaService ? QStringLiteral("service=ostrevan")
                                    : _cluster.connectOptions(database, PostgresCluster::passwordRole) +
                                          QStringLiteral(" passfile=") + passPath);
        // Connects and creates the tables, so a login that does not work shows its error here.
        const QString error = waitForError(store.ensureSchema());
        if (!refusal.isEmpty()) {
            QVERIFY2(error.contains(refusal), qPrintable(error));
            return;
        }
        QCOMPARE(error, QString());
        OutboxBatch batch;
        batch.outcomes = {sampleOutcome(QStringLiteral("S07"), 1)};
        QCOMPARE(waitForError(store.send(batch)), QString());
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM outcomes WHERE station = 'S07'"), database), 1);
    }

    // Around PostgreSQL's rows per statement: every field comes back as it went, each row
    // once, however often it is sent.
    void sendKeepsEachRowOnce_data()
    {
        QTest::addColumn<int>("outcomes");
        QTest::addColumn<int>("acknowledgements");
        QTest::newRow("one outcome") << 1 << 0;
        QTest::newRow("one acknowledgement") << 0 << 1;
        // As many outcomes as one INSERT takes; the row after it has one more and so needs a
        // second statement.
        QTest::newRow("one statement full") << PlantStore::rowsPerStatement << 3;
        QTest::newRow("one row more") << PlantStore::rowsPerStatement + 1 << PlantStore::rowsPerStatement + 1;
    }

    void sendKeepsEachRowOnce()
    {
        QFETCH(int, outcomes);
        QFETCH(int, acknowledgements);
        const QString database = freshDatabase();
        PlantStore store(_cluster.connectOptions(database));
        QCOMPARE(waitForError(store.ensureSchema()), QString());
        OutboxBatch batch;
        for (int number = 0; number < outcomes; ++number)
            batch.outcomes.append(sampleOutcome(QStringLiteral("S01"), number));
        for (int number = 0; number < acknowledgements; ++number)
            batch.acknowledgements.append(sampleAcknowledgement(QStringLiteral("S01"), number));
        QCOMPARE(waitForError(store.send(batch)), QString());
        // Again whole, and again in part beside a new row.
        QCOMPARE(waitForError(store.send(batch)), QString());
        const RecordedOutcome newRow = sampleOutcome(QStringLiteral("S01"), outcomes);
        OutboxBatch overlapping;
        // Up to two rows the server has already, beside one it has not: what is known must not
        // keep the new row out.
        overlapping.outcomes = batch.outcomes.mid(0, 2) << newRow;
        QCOMPARE(waitForError(store.send(overlapping)), QString());

        // For the row "one outcome", 1, 1 and 2 outcomes are sent, four in all, and two are in the
        // table. What was sent again changes nothing.
        QCOMPARE(rowsAndIds(QStringLiteral("outcomes"), database),
                 qMakePair(qint64(outcomes + 1), qint64(outcomes + 1)));
        QCOMPARE(rowsAndIds(QStringLiteral("acknowledgements"), database),
                 qMakePair(qint64(acknowledgements), qint64(acknowledgements)));

        HistoryQuery everything;
        // Above the outcomes + 1 rows in the table, so that the limit cuts nothing off.
        everything.limit = outcomes + 10;
        QString error;
        const auto found = awaitValue(store.search(everything), error);
        QCOMPARE(error, QString());
        QList<RecordedOutcome> expected = batch.outcomes;
        expected.append(newRow);
        std::reverse(expected.begin(), expected.end()); // newest first
        QCOMPARE(found->size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            // These fields are compared on their own first because QCOMPARE shows both values when
            // they differ; the comparison of the whole row below can only say that something does.
            QCOMPARE(found->at(i).timeUtc, expected.at(i).timeUtc);
            QCOMPARE(found->at(i).reportModifiedUtc, expected.at(i).reportModifiedUtc);
            QCOMPARE(found->at(i).statusText, expected.at(i).statusText);
            QVERIFY(found->at(i) == expected.at(i));
        }
        if (acknowledgements > 0) {
            const RecordedAcknowledgement &first = batch.acknowledgements.first();
            // The count is 1 only if one row matches in all these fields at once, so a field that
            // came back changed gives 0. The offset of 7200 s is two hours.
            QCOMPARE(count(QStringLiteral("SELECT count(*) FROM acknowledgements WHERE id = '%1' AND station = 'S01' "
                                          "AND failed_label = %2 AND acknowledged_by = %3 AND waiting_scans = %4 "
                                          "AND time_utc = '%5' AND failed_at_utc = '%6' AND utc_offset_seconds = 7200")
                               .arg(first.id.toString(QUuid::WithoutBraces), PostgresCluster::quoted(first.failedLabel),
                                    PostgresCluster::quoted(first.by))
                               .arg(first.waitingScans)
                               .arg(first.timeUtc.toString(Qt::ISODateWithMs),
                                    first.failedAtUtc.toString(Qt::ISODateWithMs)),
                           database),
                     1);
        }
    }

    // PostgreSQL's texts cannot hold U+0000: a scan that carries one still leaves the outbox.
    void nulCharacterDoesNotBlockTheOutbox()
    {
        const QString database = freshDatabase();
        // The schema is not made here: the database is empty, and the sender has to get the tables
        // made before its first row.
        PlantStore store(_cluster.connectOptions(database));
        MemoryOutbox outbox;
        RecordedOutcome outcome = sampleOutcome(QStringLiteral("S01"), 1);
        // The character is put in as a QChar between two texts, so that it becomes part of the
        // label and does not end a literal.
        outcome.label = QStringLiteral("OV23") + QChar(u'\0') + QStringLiteral("-C");
        outbox.add(outcome);
        auto *timer = new ManualRetryTimer;
        OutboxSender sender(outbox, store, timer);
        QSignalSpy drained(&sender, &OutboxSender::drained);
        sender.start();
        // Drained or failed, whichever comes first. An active timer means that the sender has put
        // off a retry, and the check of lastError then names the reason instead of a timeout after
        // 60 s.
        QTRY_VERIFY_WITH_TIMEOUT(drained.count() == 1 || timer->isActive(), 60000);
        QCOMPARE(sender.lastError(), QString());
        QCOMPARE(outbox.size(), 0);
        HistoryQuery query;
        // The row is found under U+FFFD, the replacement character, in the place of the U+0000.
        // The rest of the label is unchanged.
        query.labelContains = QStringLiteral("OV23\uFFFD-C");
        QString error;
        QCOMPARE(awaitValue(store.search(query), error)->size(), 1);
    }

    void searchAcrossStations_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("labelPart");
        QTest::addColumn<int>("fromNumber"); // -1: no bound
        QTest::addColumn<int>("toNumber");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QList<int>>("expected"); // numbers, newest first

        // Numbers 0..19, even at station A and odd at B; unit 000004 scanned at A and again at B (number 21).
        QTest::newRow("serial scanned at both") << "000004"
                                                << ""
                                                << "" << -1 << -1 << 100 << QList<int>{21, 4};
        // Number 7 is odd, so B sent it, and A has to find it as well.
        QTest::newRow("serial from the other station") << "000007"
                                                       << ""
                                                       << "" << -1 << -1 << 100 << QList<int>{7};
        // Three samples share this order: 3 and 17 from B, 10 from A. The result is one list by
        // time, not one per station.
        QTest::newRow("order") << ""
                               << "450032383"
                               << "" << -1 << -1 << 100 << QList<int>{17, 10, 3};
        // Conditions are joined with "and": of the three rows of this order, one has this serial.
        QTest::newRow("order and serial") << "000010"
                                          << "450032383"
                                          << "" << -1 << -1 << 100 << QList<int>{10};
        QTest::newRow("label part") << ""
                                    << ""
                                    << ";00001" << -1 << -1 << 100
                                    << QList<int>{19, 18, 17, 16, 15, 14, 13, 12, 11, 10};
        // Read as a LIKE wildcard, "%" would match every label; taken as a plain character it
        // matches none.
        QTest::newRow("label part, % taken as it is") << ""
                                                      << ""
                                                      << "%" << -1 << -1 << 100 << QList<int>{};
        // As a wildcard, "_" would stand for any one character, a separator between two fields
        // included.
        QTest::newRow("label part, _ taken as it is") << ""
                                                      << ""
                                                      << "C_9030" << -1 << -1 << 100 << QList<int>{};
        // Rows 5 and 8 lie exactly on the bounds and are part of the result.
        QTest::newRow("times, both bounds kept") << ""
                                                 << ""
                                                 << "" << 5 << 8 << 100 << QList<int>{8, 7, 6, 5};
        // The loop ends at 19 and the extra scan has number 21, so there is no 20 to expect.
        QTest::newRow("from a time") << ""
                                     << ""
                                     << "" << 18 << -1 << 100 << QList<int>{21, 19, 18};
        // The limit keeps the newest rows, not the first ones found.
        QTest::newRow("limit") << ""
                               << ""
                               << "" << -1 << -1 << 3 << QList<int>{21, 19, 18};
        QTest::newRow("no such serial") << "999999"
                                        << ""
                                        << "" << -1 << -1 << 100 << QList<int>{};
    }

    void searchAcrossStations()
    {
        QFETCH(QString, serial);
        QFETCH(QString, order);
        QFETCH(QString, labelPart);
        QFETCH(int, fromNumber);
        QFETCH(int, toNumber);
        QFETCH(int, limit);
        QFETCH(QList<int>, expected);
        const QString database = freshDatabase();
        PlantStore stationA(_cluster.connectOptions(database));
        PlantStore stationB(_cluster.connectOptions(database));
        // Made through A alone; B sends into tables that another station created.
        QCOMPARE(waitForError(stationA.ensureSchema()), QString());
        OutboxBatch fromA;
        OutboxBatch fromB;
        // Leads from a row's id back to its number, so that the table above can list short
        // numbers. A row that nobody sent would show as -1.
        QHash<QUuid, int> numbers;
        for (int number = 0; number < 20; ++number) {
            const RecordedOutcome outcome =
                sampleOutcome(number % 2 ? QStringLiteral("B") : QStringLiteral("A"), number);
            numbers.insert(outcome.id, number);
            (number % 2 ? fromB : fromA).outcomes.append(outcome);
        }
        RecordedOutcome again = sampleOutcome(QStringLiteral("B"), 21);
        // Only the serial is that of number 4. The id and the time stay those of number 21, so
        // this is a later scan of the same unit and not the same row again.
        again.serialNumber = QStringLiteral("000004");
        numbers.insert(again.id, 21);
        fromB.outcomes.append(again);
        QCOMPARE(waitForError(stationA.send(fromA)), QString());
        QCOMPARE(waitForError(stationB.send(fromB)), QString());

        HistoryQuery query;
        query.serialNumber = serial;
        query.orderNumber = order;
        query.labelContains = labelPart;
        // -1 leaves the bound unset. Otherwise it is the time of the sample with that number,
        // which does not depend on the station, so the empty station name makes no difference.
        if (fromNumber >= 0)
            query.fromUtc = sampleOutcome(QString(), fromNumber).timeUtc;
        if (toNumber >= 0)
            query.toUtc = sampleOutcome(QString(), toNumber).timeUtc;
        query.limit = limit;
        // Each station finds what the other sent.
        for (PlantStore *store : {&stationA, &stationB}) {
            QString error;
            const auto found = awaitValue(store->search(query), error);
            QCOMPARE(error, QString());
            QList<int> foundNumbers;
            for (const RecordedOutcome &outcome : *found)
                foundNumbers.append(numbers.value(outcome.id, -1));
            // Compares the order as well as the rows, so "newest first" is checked by each row of
            // the table.
            QCOMPARE(foundNumbers, expected);
        }
    }

    // Run again, and by several stations at once: one version row, the tables once.
    void schemaTwiceAndAtOnce_data()
    {
        QTest::addColumn<int>("stations");
        QTest::newRow("one station, twice") << 1;
        QTest::newRow("four stations at once") << 4;
    }

    void schemaTwiceAndAtOnce()
    {
        QFETCH(int, stations);
        const QString database = freshDatabase();
        std::vector<std::unique_ptr<PlantStore>> stores;
        for (int i = 0; i < stations; ++i)
            stores.push_back(std::make_unique<PlantStore>(_cluster.connectOptions(database)));
        // The second round finds the schema in place and has to pass without changing it.
        for (int round = 0; round < 2; ++round) {
            // Every station's job issued before any is awaited: their workers run at once.
            std::vector<QCoro::Task<>> running;
            for (auto &store : stores)
                running.push_back(store->ensureSchema());
            for (auto &task : running)
                QCOMPARE(waitForError(std::move(task)), QString());
        }
        // One row per version, each inserted once.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM ostrevan_schema_version"), database),
                 PlantSchema::bundled().version);
        // At version 3 the count and the maximum are both 3. A version row put in again by a
        // second run or a second station would raise the count above the maximum.
        QCOMPARE(count(QStringLiteral("SELECT max(version) FROM ostrevan_schema_version"), database),
                 PlantSchema::bundled().version);
        // Counts all indexes of the table, so one made twice under another name would show. An
        // index added to the script changes this number.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE tablename = 'outcomes'"), database), 7);
    }

    // A store that version 1 made and filled: the station brings it to its version, the rows
    // already there stay whole and read as of an unknown origin, and a station not yet updated
    // (which names no origin) goes on sending to it.
    void migratesAStoreWithRows()
    {
        const QString database = freshDatabase();
        // Version 1 is the script up to its first version row: later versions only add below it.
        const PlantSchema &schema = PlantSchema::bundled();
        // Collects the statements up to and including the first version row, which together are
        // what version 1 ran.
        QStringList first;
        for (const QString &statement : schema.statements) {
            first.append(statement);
            if (statement.startsWith(QLatin1String("INSERT INTO ") + PlantSchema::versionTable))
                break;
        }
        // With nothing left below the first version the test would migrate nothing and still pass.
        QVERIFY(first.size() < schema.statements.size());
        for (const QString &statement : std::as_const(first))
            QCOMPARE(_cluster.execute(statement, database), QString());
        // Rows as version 1 wrote them.
        QList<RecordedOutcome> earlier;
        // Three scans by a station of version 1, written before the station under test has touched
        // the database.
        for (int number = 1; number <= 3; ++number) {
            RecordedOutcome row = sampleOutcome(QStringLiteral("S01"), number);
            row.origin = QStringLiteral("unknown");
            // Plain SQL, because PlantStore would name the columns of today. %4, the label, goes
            // in twice, as label and as found_text, which is why foundText is set to the label
            // below.
            QCOMPARE(_cluster.execute(QStringLiteral("INSERT INTO outcomes (id, station, app_version, label, serial_number,"
                                                     " order_number, passed, status_text, found_text, time_utc,"
                                                     " utc_offset_seconds, report_path) VALUES ('%1', '%2', '%3', '%4',"
                                                     " '%5', '%6', %7, 'ok', '%4', '%8', %9, '%10')")
                                          .arg(row.id.toString(QUuid::WithoutBraces), row.station, row.appVersion,
                                               row.label, row.serialNumber, row.orderNumber,
                                               row.passed ? QStringLiteral("true") : QStringLiteral("false"),
                                               row.timeUtc.toString(Qt::ISODateWithMs))
                                          .arg(row.utcOffsetSeconds)
                                          .arg(row.reportPath),
                                      database),
                     QString());
            // What the row has to read as after the migration. The INSERT names no report size,
            // time or hash, so these come back as -1, no time and an empty hash, and the origin as
            // "unknown".
            row.statusText = QStringLiteral("ok");
            row.foundText = row.label;
            row.reportSize = -1;
            row.reportModifiedUtc = QDateTime();
            row.reportSha256.clear();
            earlier.prepend(row); // newest first
        }

        PlantStore store(_cluster.connectOptions(database));
        QCOMPARE(waitForError(store.ensureSchema()), QString());
        QCOMPARE(count(QStringLiteral("SELECT max(version) FROM ostrevan_schema_version"), database), schema.version);
        OutboxBatch batch;
        batch.outcomes = {sampleOutcome(QStringLiteral("S02"), 9), sampleOutcome(QStringLiteral("S02"), 10)};
        // The samples have two different origins, neither of them "unknown", so a store that
        // dropped the origin and left the default would be noticed.
        QCOMPARE(batch.outcomes.at(0).origin, QStringLiteral("camera"));
        QCOMPARE(batch.outcomes.at(1).origin, QStringLiteral("serial"));
        QCOMPARE(waitForError(store.send(batch)), QString());
        // A station of version 1 names the columns it knows.
        QCOMPARE(_cluster.execute(QStringLiteral("INSERT INTO outcomes (id, station, app_version, label, serial_number,"
                                                 " order_number, passed, status_text, found_text, time_utc,"
                                                 " utc_offset_seconds, report_path) VALUES (gen_random_uuid(), 'S03',"
                                                 " '1.0.0', 'x', '', '', false, '', '', now(), 0, '')"),
                                  database),
                     QString());

        HistoryQuery query;
        // The row of S03 has the server's present time. A day on either side of the first sample
        // keeps it out of the result, and it is counted apart at the end.
        query.fromUtc = firstScan.addDays(-1);
        query.toUtc = firstScan.addDays(1);
        QString error;
        const auto found = awaitValue(store.search(query), error);
        QCOMPARE(error, QString());
        // Newest first: samples 10 and 9 from the new station, then 3, 2 and 1 from the old one.
        QList<RecordedOutcome> expected{batch.outcomes.at(1), batch.outcomes.at(0)};
        expected.append(earlier);
        QCOMPARE(*found, expected);
        // The old station's INSERT names no origin, so the value has to come from the column's
        // default. Without one the statement above would have failed or left a null.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM outcomes WHERE station = 'S03' AND origin = 'unknown'"),
                       database),
                 1);
    }

    // A login that may not create tables: fine once an administrator ran the script alone
    // with psql and granted what the stations use; a clear error when nobody did.
    void schemaByAdministrator_data()
    {
        QTest::addColumn<bool>("administratorRanIt");
        QTest::addColumn<bool>("laterVersion"); // a later application's script ran too
        QTest::newRow("administrator ran the script") << true << false;
        QTest::newRow("database at a later version") << true << true;
        QTest::newRow("nobody did") << false << false;
    }

    void schemaByAdministrator()
    {
        QFETCH(bool, administratorRanIt);
        QFETCH(bool, laterVersion);
        const QString database = freshDatabase();
        const QString station = QStringLiteral("ostrevan_station");
        // The result is not looked at: a role belongs to the server and not to a database, so from
        // the second data row on it is there already and the statement fails.
        _cluster.execute(QStringLiteral("CREATE ROLE %1 LOGIN").arg(station));
        if (administratorRanIt) {
            // The very script the stations carry, run alone; twice, as it may be.
            QTemporaryDir folder;
            const QString script = folder.filePath(QStringLiteral("plant-store.sql"));
            // The script sits in the program's resources, where psql cannot read it, so it is
            // copied to a real file first.
            QVERIFY(QFile::copy(QStringLiteral(":/record/plant-store.sql"), script));
            QCOMPARE(_cluster.runScript(script, database), QString());
            QCOMPARE(_cluster.runScript(script, database), QString());
            // All that a station needs: to read the version, and to read and insert rows. It may
            // neither change nor delete a row nor create a table.
            for (const QString &grant : {QStringLiteral("GRANT SELECT ON ostrevan_schema_version TO %1"),
                                         QStringLiteral("GRANT SELECT, INSERT ON outcomes, acknowledgements, sign_ins TO %1")})
                QCOMPARE(_cluster.execute(grant.arg(station), database), QString());
            // The database is now one version ahead of the station, which has to accept that and
            // go on sending, so that stations need not all be updated at once.
            if (laterVersion)
                QCOMPARE(_cluster.execute(QStringLiteral("INSERT INTO ostrevan_schema_version (version) VALUES (%1)")
                                              .arg(PlantSchema::bundled().version + 1),
                                          database),
                         QString());
        }
        PlantStore store(_cluster.connectOptions(database, station));
        const QString error = waitForError(store.ensureSchema());
        if (!administratorRanIt) {
            // The message has to give both the version the station wanted and the server's reason,
            // so that an administrator can see which script to run.
            QVERIFY2(error.contains(QStringLiteral("cannot bring it to %1").arg(PlantSchema::bundled().version)) &&
                         error.contains(QLatin1String("permission denied")),
                     qPrintable(error));
            return;
        }
        QCOMPARE(error, QString());
        OutboxBatch batch;
        batch.outcomes = {sampleOutcome(station, 1), sampleOutcome(station, 2)};
        batch.acknowledgements = {sampleAcknowledgement(station, 1)};
        QCOMPARE(waitForError(store.send(batch)), QString());
        // Sent again under a role without the right to update: a row that is there already has to
        // be passed over, not written anew.
        QCOMPARE(waitForError(store.send(batch)), QString());
        HistoryQuery query;
        query.serialNumber = batch.outcomes.first().serialNumber;
        QString searchError;
        QCOMPARE(awaitValue(store.search(query), searchError)->size(), 1);
        QCOMPARE(searchError, QString());
        QCOMPARE(rowsAndIds(QStringLiteral("outcomes"), database), qMakePair(qint64(2), qint64(2)));
    }

    // A server restarted between two jobs (or an idle link a firewall cut): the next job
    // connects anew at once instead of failing.
    void restartBetweenJobsIsNoError()
    {
        const QString database = freshDatabase();
        PlantStore store(_cluster.connectOptions(database));
        QCOMPARE(waitForError(store.ensureSchema()), QString());
        OutboxBatch batch;
        batch.outcomes = {sampleOutcome(QStringLiteral("S01"), 1)};
        QCOMPARE(waitForError(store.send(batch)), QString());
        // The store still has its connection from the send above, now to a server that is gone. It
        // can notice this no earlier than the next job.
        QVERIFY(_cluster.stop());
        QVERIFY2(_cluster.start(), qPrintable(_cluster.error()));
        batch.outcomes = {sampleOutcome(QStringLiteral("S01"), 2)};
        QCOMPARE(waitForError(store.send(batch)), QString());
        // Stopped without an orderly shutdown this time, and followed by a search, so that reading
        // has to reconnect just as sending did above.
        QVERIFY(_cluster.stop(PostgresCluster::Stop::Immediate));
        QVERIFY2(_cluster.start(), qPrintable(_cluster.error()));
        QString error;
        // The default query has no conditions, so it finds both rows, the one from before the
        // first restart and the one from after it.
        QCOMPARE(awaitValue(store.search(HistoryQuery()), error)->size(), 2);
        QCOMPARE(error, QString());
    }

    // Batches until the outbox is empty; a row added meanwhile follows; nothing twice.
    void drainsTheOutbox()
    {
        const QString database = freshDatabase();
        PlantStore store(_cluster.connectOptions(database));
        MemoryOutbox outbox;
        // 1234 outcomes and 10 acknowledgements: more than a dozen batches of 100, and a last one
        // that is not full.
        for (int number = 0; number < 1234; ++number)
            outbox.add(sampleOutcome(QStringLiteral("S01"), number));
        for (int number = 0; number < 10; ++number)
            outbox.add(sampleAcknowledgement(QStringLiteral("S01"), number));
        auto *timer = new ManualRetryTimer;
        OutboxSender sender(outbox, store, timer);
        sender.setBatchSize(100);
        QSignalSpy drained(&sender, &OutboxSender::drained);
        QSignalSpy pendingChanged(&sender, &OutboxSender::pendingChanged);
        // A scan while the third batch is being taken.
        outbox.beforeBatch = [&](int batch) {
            if (batch == 3) {
                outbox.add(sampleOutcome(QStringLiteral("S01"), 5000));
                // Queued, so that rowAdded reaches the sender from the event loop and not in the
                // middle of its own call for the batch.
                QMetaObject::invokeMethod(&sender, &OutboxSender::rowAdded, Qt::QueuedConnection);
            }
        };
        sender.start();
        // At least once and not exactly once: the row added on the way may make the sender finish
        // a second time.
        QTRY_VERIFY_WITH_TIMEOUT(drained.count() >= 1 || timer->isActive(), 60000);
        QCOMPARE(sender.lastError(), QString());
        QCOMPARE(outbox.size(), 0);
        QCOMPARE(sender.pending(), 0);
        QVERIFY(pendingChanged.count() > 10);
        // With the added row there are 1245 rows, which make 13 batches of up to 100. At least one
        // more question is needed to learn that nothing is left.
        QVERIFY(outbox.batchesAsked >= 14);
        // 1234 from the start and the one added during the third batch.
        QCOMPARE(rowsAndIds(QStringLiteral("outcomes"), database), qMakePair(qint64(1235), qint64(1235)));
        QCOMPARE(rowsAndIds(QStringLiteral("acknowledgements"), database), qMakePair(qint64(10), qint64(10)));

        // Later scans go as they come.
        outbox.beforeBatch = nullptr;
        outbox.add(sampleOutcome(QStringLiteral("S01"), 6000));
        // The outbox does not tell the sender about a new row; this call does, and it has to wake
        // a sender that had finished.
        sender.rowAdded();
        QTRY_COMPARE_WITH_TIMEOUT(outbox.size(), 0, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(count(QStringLiteral("SELECT count(*) FROM outcomes"), database), 1236, 60000);
        // No wait was ever asked for, so all of this went through without a single failed attempt.
        QVERIFY(timer->delays.isEmpty());
    }

    // The server goes away and comes back: no row lost, none twice.
    void serverDownAndBack_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("before the first batch") << "before";
        QTest::newRow("between batches") << "between";
        QTest::newRow("in the middle of a batch") << "middle";
        QTest::newRow("after a commit the outbox could not mark") << "unmarked";
    }

    void serverDownAndBack()
    {
        QFETCH(QString, when);
        const QString database = freshDatabase();
        PlantStore store(_cluster.connectOptions(database));
        // Made while the server is up, so that in each case it is the sending of rows that meets
        // the trouble, and the tables can be counted afterwards.
        QCOMPARE(waitForError(store.ensureSchema()), QString());
        MemoryOutbox outbox;
        const int outcomes = 450;
        const int acknowledgements = 150;
        for (int number = 0; number < outcomes; ++number)
            outbox.add(sampleOutcome(QStringLiteral("S01"), number));
        for (int number = 0; number < acknowledgements; ++number)
            outbox.add(sampleAcknowledgement(QStringLiteral("S01"), number));
        auto *timer = new ManualRetryTimer;
        OutboxSender sender(outbox, store, timer);
        // 600 rows in batches of 200: two batches of outcomes, then one with the last 50 outcomes
        // and all 150 acknowledgements. The case "middle" needs that third batch to hold both
        // kinds.
        sender.setBatchSize(200);
        QSignalSpy drained(&sender, &OutboxSender::drained);

        const QString locker = QStringLiteral("locker");
        if (when == QLatin1String("before")) {
            QVERIFY(_cluster.stop(PostgresCluster::Stop::Fast));
        } else if (when == QLatin1String("between")) {
            // The server stops as the second batch is asked for, so the first 200 rows have
            // arrived and are marked as sent.
            outbox.beforeBatch = [&](int batch) {
                if (batch == 2)
                    QVERIFY(_cluster.stop(PostgresCluster::Stop::Fast));
            };
        } else if (when == QLatin1String("unmarked")) {
            // The server commits the first batch but marking it in the outbox fails once. The rows
            // are then in both places and go out a second time, where their ids keep them from
            // being stored twice.
            outbox.markSentFailures = 1;
        } else {
            // The third batch (50 outcomes, then 150 acknowledgements) waits on a lock after
            // its outcomes are in, inside its transaction; then the server quits at once.
            QSqlDatabase session = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), locker);
            session.setConnectOptions(_cluster.connectOptions(database));
            QVERIFY(session.open());
            QVERIFY(session.transaction());
            QSqlQuery lock(session);
            // This lock lets others read the table but makes an insert wait. The outcomes are in a
            // table of their own, so they go in, and the batch stops at its first acknowledgement.
            QVERIFY(lock.exec(QStringLiteral("LOCK TABLE acknowledgements IN SHARE MODE")));
        }
        sender.start();
        if (when == QLatin1String("middle")) {
            // Waits until the server itself reports a session of this database held up by a lock;
            // from then on the third batch is known to be in the middle of its transaction.
            QTRY_VERIFY_WITH_TIMEOUT(count(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = '%1' "
                                                          "AND wait_event_type = 'Lock'")
                                               .arg(database),
                                           database) == 1,
                                     60000);
            // Two batches have gone, so 200 of the 600 rows are left. The 50 outcomes already
            // inserted still count, since nothing has been committed.
            QCOMPARE(outbox.size(), outcomes + acknowledgements - 400);
            QVERIFY(_cluster.stop(PostgresCluster::Stop::Immediate));
            // false keeps Qt from opening the connection again. The handle and the query that used
            // it ended with the block above, as removeDatabase requires.
            QSqlDatabase::database(locker, false).close();
            QSqlDatabase::removeDatabase(locker);
        }
        // The sender has seen the failure and asked for a retry, which cannot start before the
        // test fires the timer.
        QTRY_VERIFY_WITH_TIMEOUT(timer->isActive(), 60000);
        QVERIFY(!sender.lastError().isEmpty());
        QCOMPARE(drained.count(), 0);
        // Nothing left the outbox that the server did not commit.
        const qsizetype left = outbox.size();
        // 600 rows when the server stopped before the first batch, 400 between the first two and
        // 200 in the middle of the third.
        QVERIFY(left > 0);
        QCOMPARE(sender.pending(), left);

        // In the case "unmarked" the server was never stopped.
        if (!_cluster.isRunning())
            QVERIFY2(_cluster.start(), qPrintable(_cluster.error()));
        // What the server has and the outbox still holds make up every row, some maybe twice.
        QVERIFY(count(QStringLiteral("SELECT count(*) FROM outcomes"), database) +
                    count(QStringLiteral("SELECT count(*) FROM acknowledgements"), database) + left >=
                outcomes + acknowledgements);
        // One retry has to be enough, and it has to carry on through all the batches that are
        // left, not just the one that failed.
        timer->fire();
        QTRY_VERIFY_WITH_TIMEOUT(drained.count() == 1 || timer->isActive(), 60000);
        QCOMPARE(sender.lastError(), QString());
        QCOMPARE(outbox.size(), 0);
        QCOMPARE(sender.pending(), 0);
        QCOMPARE(rowsAndIds(QStringLiteral("outcomes"), database), qMakePair(qint64(outcomes), qint64(outcomes)));
        QCOMPARE(rowsAndIds(QStringLiteral("acknowledgements"), database),
                 qMakePair(qint64(acknowledgements), qint64(acknowledgements)));
        // Exactly one wait, of the first length: there was one failure, and nothing after it.
        QCOMPARE(timer->delays, QList<int>{OutboxSender::firstRetryMs});
    }

    // While the server is away, each retry waits twice as long, up to a minute; once it is
    // back, the wait starts at a second again.
    void retryWaitDoublesToAMinute()
    {
        const QString database = freshDatabase();
        PlantStore store(_cluster.connectOptions(database));
        MemoryOutbox outbox;
        outbox.add(sampleOutcome(QStringLiteral("S01"), 1));
        auto *timer = new ManualRetryTimer;
        OutboxSender sender(outbox, store, timer);
        QSignalSpy drained(&sender, &OutboxSender::drained);
        // Stopped before the sender starts, so not one attempt succeeds until the test starts the
        // server again.
        QVERIFY(_cluster.stop());
        sender.start();
        // In ms, doubled from 1000 up to 32000. The next would be 64000, which is over a minute,
        // so it becomes 60000 and stays there.
        const QList<int> expected{1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000};
        for (qsizetype attempt = 0; attempt < expected.size(); ++attempt) {
            // The list grows by one with each failed attempt: the first comes from start, the
            // later ones from fire.
            QTRY_COMPARE_WITH_TIMEOUT(timer->delays.size(), attempt + 1, 60000);
            QVERIFY(timer->isActive());
            // A scan meanwhile waits for the retry instead of trying at once.
            outbox.add(sampleOutcome(QStringLiteral("S01"), 100 + int(attempt)));
            sender.rowAdded();
            // One row from the start and one for each round so far, so 2 in the first round. The
            // count keeps up although nothing can be sent.
            QTRY_COMPARE_WITH_TIMEOUT(sender.pending(), attempt + 2, 60000);
            // After the last wait the timer is left running: the next attempt has to come after
            // the server is back.
            if (attempt + 1 < expected.size())
                timer->fire();
        }
        QCOMPARE(timer->delays, expected);
        QVERIFY2(_cluster.start(), qPrintable(_cluster.error()));
        timer->fire();
        QTRY_COMPARE_WITH_TIMEOUT(drained.count(), 1, 60000);
        QCOMPARE(outbox.size(), 0);
        // A success sets the wait back, so the next trouble starts with short waits and not with a
        // minute.
        QCOMPARE(sender.retryDelay(), OutboxSender::firstRetryMs);
        // The first row and the one added in each of the 8 rounds: 9 in all.
        QCOMPARE(rowsAndIds(QStringLiteral("outcomes"), database),
                 qMakePair(qint64(expected.size() + 1), qint64(expected.size() + 1)));
    }

    // A login the server refuses, or settings the station refuses: the outbox keeps every
    // row, and the error says what is wrong, on the sender and on the console.
    void refusedLoginKeepsTheOutbox_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("extraOptions");
        QTest::addColumn<QString>("problem");
        QTest::newRow("pg_hba rejects the login") << PostgresCluster::refusedRole << ""
                                                  << "pg_hba.conf rejects connection";
        QTest::newRow("password nobody gave") << PostgresCluster::passwordRole << ""
                                              << "no password supplied";
        // Refused by the station itself before any connection is tried, although the password
        // would be the right one.
        QTest::newRow("password in the settings")
            << PostgresCluster::passwordRole << " password=" + PostgresCluster::password << "password option";
        // The extra options are put at the end, and libpq takes the later of two values for the
        // same option, so this name replaces that of the database made for the test.
        QTest::newRow("no such database") << PostgresCluster::adminRole << " dbname=nowhere"
                                          << "database \"nowhere\" does not exist";
    }

    void refusedLoginKeepsTheOutbox()
    {
        QFETCH(QString, user);
        QFETCH(QString, extraOptions);
        QFETCH(QString, problem);
        const QString database = freshDatabase();
        // Set to a file that does not exist and not just unset: without the variable libpq would
        // look for a pgpass file in the home folder of whoever runs the test.
        const ScopedEnvironment noPassFile("PGPASSFILE", QByteArrayLiteral("/nonexistent/pgpass"));
        const ScopedEnvironment noPassword("PGPASSWORD", QByteArray());
        PlantStore store(_cluster.connectOptions(database, user) + extraOptions);
        MemoryOutbox outbox;
        for (int number = 0; number < 3; ++number)
            outbox.add(sampleOutcome(QStringLiteral("S01"), number));
        outbox.add(sampleAcknowledgement(QStringLiteral("S01"), 1));
        auto *timer = new ManualRetryTimer;
        OutboxSender sender(outbox, store, timer);
        QSignalSpy lastErrorChanged(&sender, &OutboxSender::lastErrorChanged);
        // Has to stand before start. QTest also fails the test if the message never comes, so this
        // checks the warning as well as keeping it out of the output. The problem is escaped
        // because texts such as "pg_hba.conf" hold characters with a meaning in a pattern.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("Werksspeicher.*") + QRegularExpression::escape(problem)));
        sender.start();
        QTRY_VERIFY_WITH_TIMEOUT(timer->isActive(), 60000);
        QVERIFY2(sender.lastError().contains(problem), qPrintable(sender.lastError()));
        // One failed attempt reports one change, not an error for each of the rows.
        QCOMPARE(lastErrorChanged.count(), 1);
        QCOMPARE(outbox.size(), 4);
        QCOMPARE(sender.pending(), 4);
        // Nothing was set up in the test's own database either; none of these attempts got as far
        // as creating tables there.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 'outcomes'"), database), 0);
    }

    // Two stations, two outboxes, two senders, one server, all at once.
    void twoStationsAtOnce()
    {
        const QString database = freshDatabase();
        const int rows = 3000;
        struct Station
        {
            // Members end in reverse order: the spy before the sender it watches, and the sender
            // before the store and the outbox it works on.
            MemoryOutbox outbox;
            std::unique_ptr<PlantStore> store;
            std::unique_ptr<OutboxSender> sender;
            std::unique_ptr<QSignalSpy> drained;
        };
        Station stations[2];
        // Names with blanks and a slash, as a plant may give them; they are stored as they are and
        // compared whole below.
        const QString names[2] = {QStringLiteral("Line 1 / S07"), QStringLiteral("Line 2 / S11")};
        for (int i = 0; i < 2; ++i) {
            for (int number = 0; number < rows; ++number)
                stations[i].outbox.add(sampleOutcome(names[i], number));
            stations[i].store = std::make_unique<PlantStore>(_cluster.connectOptions(database));
            // The sender is given the outbox and the store by reference. The array stays where it
            // is, so they do not move while the sender runs.
            stations[i].sender =
                std::make_unique<OutboxSender>(stations[i].outbox, *stations[i].store, new ManualRetryTimer);
            stations[i].drained = std::make_unique<QSignalSpy>(stations[i].sender.get(), &OutboxSender::drained);
        }
        // Both are started before either is waited for. The database is still empty, so the two
        // also meet while making the schema.
        for (Station &station : stations)
            station.sender->start();
        for (Station &station : stations) {
            // Finished or failed, whichever comes first, so that an error is shown at once and not
            // after two minutes of waiting.
            QTRY_VERIFY_WITH_TIMEOUT(station.drained->count() == 1 || !station.sender->lastError().isEmpty(), 120000);
            QCOMPARE(station.sender->lastError(), QString());
            QCOMPARE(station.outbox.size(), 0);
        }
        // 6000 different ids: number 42 at one station is a different row from number 42 at the
        // other, though both have the same serial.
        QCOMPARE(rowsAndIds(QStringLiteral("outcomes"), database), qMakePair(qint64(2 * rows), qint64(2 * rows)));
        for (const QString &name : names)
            QCOMPARE(count(QStringLiteral("SELECT count(*) FROM outcomes WHERE station = %1")
                               .arg(PostgresCluster::quoted(name)),
                           database),
                     rows);
        // The same unit's serial from both stations, newest first.
        HistoryQuery query;
        query.serialNumber = QStringLiteral("000042");
        QString error;
        const auto found = awaitValue(stations[0].store->search(query), error);
        QCOMPARE(found->size(), 2);
        // Compared as a set, because the two scans have the same time and neither has to come
        // first.
        QSet<QString> foundAt{found->at(0).station, found->at(1).station};
        QCOMPARE(foundAt, QSet<QString>(std::begin(names), std::end(names)));
    }
};

// Needs no window, but does need an event loop for the queued calls, the senders and the waits
// with QTRY.
QTEST_GUILESS_MAIN(TestPlantStore)
#include "tst_plant_store.moc"
