// The history screen: finding a unit's outcomes in a real local record by each field and by
// days of the station's calendar, the states of a search, the choice of source, the export for
// an auditor, and the screen in the application's window.

#include "app/my_app.h"
#include "test_station.h"
#include "core/app_error.h"
#include "core/time_specs.h"
#include "l10n/app_localizations_en.h"
#include "platform/clipboard.h"
#include "record/history_export.h"
#include "record/history_screen_state.h"
#include "record/local_record.h"
#include "record/outcome_search.h"
#include "scan/scanner_screen_state.h"
#include "scan/station_clock.h"
#include "settings/settings_store.h"

#include <QCoroFuture>
#include <QCryptographicHash>
#include <QFile>
#include <QPromise>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// The station's zone: two hours ahead of UTC in winter, three in summer.
const QTimeZone kZone("Europe/Bucharest");

// Takes the wall clock at the station, not UTC, so a test can write a day as its operators know
// it. The last millisecond of 5 March, 23:59:59.999, is 21:59:59.999Z, and midnight of 6 March is
// 22:00Z on 5 March: a search by UTC days would put the two on the same day.
QDateTime local(QDate day, QTime time)
{
    return QDateTime(day, time, kZone);
}

// An outcome told apart by its name, which is its station's name too.
RecordedOutcome outcome(const QString &name, const QString &serial, const QString &order, bool passed,
                        const QDateTime &at)
{
    // The id is a name-based UUID and the report's hash is taken over the name, so both come out
    // the same in every run and a test can work out the expected value again instead of writing it
    // down.
    RecordedOutcome row;
    row.id = QUuid::createUuidV5(QUuid(), name);
    row.station = name;
    row.appVersion = QStringLiteral("1.0.0");
    row.serialNumber = serial;
    row.orderNumber = order;
    row.label = QStringLiteral("OV231699-C;9030-330-023;25/03;%1;%2;100024860").arg(serial, order);
    row.passed = passed;
    row.statusText = passed ? QStringLiteral("Validation successful! Text found in file.")
                            : QStringLiteral("Text not found in file!");
    row.foundText = passed ? row.label : QString();
    // The instant is kept in UTC and the station's offset at that instant beside it: 7200 seconds
    // for the rows in March, 10800 for the one in July. Both must come from the same value, or the
    // local time could not be worked out again.
    row.timeUtc = at.toUTC();
    row.utcOffsetSeconds = at.offsetFromUtc();
    // The path ends in PASS for a failed outcome too, since only the serial and the order vary in
    // it; the expected export of row B contains exactly this path.
    row.reportPath = QStringLiteral("/srv/reports/OV231699-C_%1_%2_PASS.csv").arg(serial, order);
    row.reportSize = 412;
    // The report is 95 seconds older than the outcome, so the two times cannot be mistaken for
    // each other: row B at 21:59:59.999Z has a report of 21:58:24.999Z.
    row.reportModifiedUtc = row.timeUtc.addSecs(-95);
    row.reportSha256 = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256);
    return row;
}

// The record's rows: a unit scanned twice, the last millisecond of a day and the first of the
// next, a summer day, and a failure with no report read.
const QList<RecordedOutcome> &recordRows()
{
    // Built on the first call and shared from then on. A test that needs a row to differ copies it
    // and changes the copy. The first call must come after the time zone has been checked, because
    // the rows' times are worked out in it.
    static const QList<RecordedOutcome> rows = [] {
        // F is appended last but is the oldest, so the expected order "E D C B A F" can only come
        // from sorting by time, not from the order of appending.
        QList<RecordedOutcome> all{
            outcome("A", "000505", "450032383", true, local(QDate(2024, 3, 5), QTime(8, 4, 9, 7))),
            outcome("B", "000506", "450032383", false, local(QDate(2024, 3, 5), QTime(23, 59, 59, 999))),
            outcome("C", "000507", "450032383", true, local(QDate(2024, 3, 6), QTime(0, 0))),
            outcome("D", "000505", "450032383", true, local(QDate(2024, 3, 7), QTime(10, 0))),
            outcome("E", "000901", "450099999", true, local(QDate(2024, 7, 15), QTime(12, 0))),
            outcome("F", "000902", "450099999", false, local(QDate(2024, 3, 4), QTime(0, 0))),
        };
        // Each from another source; F, as a row made before the record kept origins, from none known.
        all[0].origin = QStringLiteral("wedge");
        all[1].origin = QStringLiteral("paste");
        all[2].origin = QStringLiteral("typed");
        all[3].origin = QStringLiteral("serial");
        all[4].origin = QStringLiteral("camera");
        // The one label with another first field, so that a search for "OV231700" has a single
        // match and "25/03;00050" leaves this row out.
        all[4].label = QStringLiteral("OV231700-A;9030-330-024;28/07;000901;450099999;100024861");
        all[5].statusText = QStringLiteral("No file found with serial number: 000902, order number: 450099999");
        all[5].foundText.clear();
        all[5].reportPath.clear();
        // A size of -1 stands for no report read. The export writes it as an empty field, like the
        // path, the time and the hash of this row.
        all[5].reportSize = -1;
        all[5].reportModifiedUtc = QDateTime();
        all[5].reportSha256.clear();
        // Who was signed in; nobody at the others (or they were made before operators were recorded).
        all[1].operatorId = QStringLiteral("0815");
        all[2].operatorId = QStringLiteral("4711");
        all[3].operatorId = QStringLiteral("0815");
        return all;
    }();
    return rows;
}

// Reduces outcomes to their station names, which are unique among the rows. Comparing the list
// then checks in one step which rows were found, in what order, and that none came twice.
QStringList names(const QList<RecordedOutcome> &outcomes)
{
    QStringList found;
    for (const RecordedOutcome &row : outcomes)
        found << row.station;
    return found;
}

// A source that answers what the test says, remembers what it was asked, and can hold its
// answers until the test lets them go.
class FakeSource : public OutcomeSearch
{
public:
    // What the next search answers. A failure, if set, wins over the rows; the rows may stay
    // filled beside it.
    QList<RecordedOutcome> rows;
    std::optional<AppError> failure;
    bool held = false;
    QList<HistoryQuery> queries;
    // Searches that have given their answer or their error.
    int answered = 0;

    // The query is taken by value, so the coroutine keeps its own copy while it is held and the
    // caller's may be gone.
    QCoro::Task<QList<RecordedOutcome>> search(HistoryQuery query) override
    {
        queries << query;
        // The answer and the error are copied before the wait. A test can change the rows or the
        // failure while a search is held without changing what that search will give.
        const QList<RecordedOutcome> answer = rows;
        const std::optional<AppError> error = failure;
        if (held) {
            // The promise can be moved but not copied, so it sits behind a shared pointer to go
            // into the list. The list's share keeps it alive until it is released.
            auto gate = std::make_shared<QPromise<void>>();
            gate->start();
            _gates << gate;
            QFuture<void> opened = gate->future();
            co_await opened;
        }
        // Counted after the wait and before the throw or the return, so that a failed search
        // counts as well, and a test can wait for the moment a held search has run on.
        ++answered;
        if (error)
            throw *error;
        co_return answer;
    }
    void release()
    {
        // The list is emptied before the first gate is finished. A search that starts while the
        // loop runs puts its gate into the new, empty list and cannot disturb the loop.
        for (const auto &gate : std::exchange(_gates, {}))
            gate->finish();
    }

private:
    // One gate for each held search that has not been let go, in the order of asking.
    QList<std::shared_ptr<QPromise<void>>> _gates;
};

// Keeps the last text copied, so that a test neither reads nor overwrites the clipboard of the
// machine it runs on.
class FakeClipboard : public Clipboard
{
public:
    void setText(const QString &value) override { text = value; }
    QString text;
};

// A real record on a file of its own, filled with the rows above.
struct FilledRecord
{
    // The order of these three members matters: the record opens a file in the directory, and the
    // search refers to the record. They are destroyed in reverse, so the record is gone before the
    // directory is removed.
    QTemporaryDir dir;
    LocalRecord record{dir.filePath(QStringLiteral("record.sqlite"))};
    OutcomeSearchOf<LocalRecord> search{record};

    FilledRecord()
    {
        // Each append is waited for before the next begins, so the rows are written one after
        // another and are all there once the constructor returns.
        for (const RecordedOutcome &row : recordRows())
            QCoro::waitFor(record.append(row));
    }
};

// Gives an empty array for a file that cannot be opened, so a missing export fails the comparison
// with the expected bytes and needs no check of its own.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Covers the screen's state in three settings: against a real record filled once for all tests,
// against a fake source where the timing or the failure matters, and inside the application's own
// window. Qt Test runs the private slots as tests, and a slot ending in "_data" supplies the rows
// for the one it is named after. Each test makes its own screen or station; what they share is the
// filled record, which they only search, the clipboard and the English texts.
class TestHistory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Checked before the record is filled: the rows' times are computed in this zone, and
        // without its data every later failure would point at the search instead. A failed check
        // returns here, so the record is then not made.
        QVERIFY2(kZone.isValid(), "the system's time zone data");
        _record = std::make_unique<FilledRecord>();
    }
    // Destroys the record and its temporary directory after the last test, while the application
    // object still exists.
    void cleanupTestCase() { _record.reset(); }

    void searchFindsByEachFieldAndByTheStationsDays_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("labelPart");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("found");
        // The table is written with plain C strings to keep a case on one line; Qt Test stores
        // them as QString, which is the type of the columns. The expected names are listed newest
        // first.
        const struct
        {
            const char *name, *serial, *order, *label, *from, *to;
            QStringList found;
        } rows[] = {
            {"nothing set: all, newest first", "", "", "", "", "", {"E", "D", "C", "B", "A", "F"}},
            {"serial: both scans of the unit", "000505", "", "", "", "", {"D", "A"}},
            {"serial with blanks around it", "  000505 ", "", "", "", "", {"D", "A"}},
            {"serial is matched whole", "00050", "", "", "", "", {}},
            {"order", "", "450099999", "", "", "", {"E", "F"}},
            {"label part", "", "", "OV231700", "", "", {"E"}},
            {"label part across fields", "", "", "25/03;00050", "", "", {"D", "C", "B", "A"}},
            {"one day ends at its last millisecond", "", "", "", "2024-03-05", "2024-03-05", {"B", "A"}},
            {"a day begins at its first millisecond", "", "", "", "2024-03-06", "2024-03-06", {"C"}},
            {"up to a day, from its midnight on", "", "", "", "", "2024-03-04", {"F"}},
            {"from a day on", "", "", "", "2024-03-06", "", {"E", "D", "C"}},
            {"a summer day, three hours ahead", "", "", "", "2024-07-15", "2024-07-15", {"E"}},
            {"every field together", "000505", "450032383", "OV231699", "2024-03-01", "2024-03-06", {"A"}},
        };
        // The values are streamed in the order in which the columns were added above; a new column
        // must be added at the same place in both.
        for (const auto &row : rows)
            QTest::newRow(row.name) << row.serial << row.order << row.label << row.from << row.to << row.found;
    }
    void searchFindsByEachFieldAndByTheStationsDays()
    {
        QFETCH(QString, serial);
        QFETCH(QString, order);
        QFETCH(QString, labelPart);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, found);
        auto screen = makeScreen(&_record->search, nullptr);
        screen->setSerialNumber(serial);
        screen->setOrderNumber(order);
        screen->setLabelPart(labelPart);
        screen->setFromDay(from);
        screen->setToDay(to);
        // An empty problem means that the form can be searched. Checked first, so that a day
        // wrongly refused does not look like a search without matches.
        QCOMPARE(screen->formProblem(), QString());

        // Waits for the coroutine itself, so the results and the phase are final on the next line
        // and need no polling.
        QCoro::waitFor(screen->_search());
        QCOMPARE(names(screen->results()->outcomes()), found);
        QCOMPARE(screen->phase(), found.isEmpty() ? HistoryScreenState::Phase::NoneFound
                                                 : HistoryScreenState::Phase::Found);
        QCOMPARE(screen->exportEnabled(), !found.isEmpty());
        QVERIFY(!screen->moreExist());
    }

    // The operator is matched whole, and narrows with the other fields.
    void searchFindsAnOperatorsOutcomes_data()
    {
        QTest::addColumn<QString>("operatorId");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QStringList>("found");
        // B and D were made by the same operator on 5 and 7 March, so D comes first.
        QTest::newRow("an operator's outcomes") << QStringLiteral("0815") << QString() << QStringList{"D", "B"};
        QTest::newRow("with blanks around it") << QStringLiteral(" 4711 ") << QString() << QStringList{"C"};
        QTest::newRow("matched whole") << QStringLiteral("081") << QString() << QStringList{};
        QTest::newRow("with a serial") << QStringLiteral("0815") << QStringLiteral("000505") << QStringList{"D"};
    }
    void searchFindsAnOperatorsOutcomes()
    {
        QFETCH(QString, operatorId);
        QFETCH(QString, serial);
        QFETCH(QStringList, found);
        auto screen = makeScreen(&_record->search, nullptr);
        screen->setOperatorId(operatorId);
        screen->setSerialNumber(serial);
        QCoro::waitFor(screen->_search());
        QCOMPARE(names(screen->results()->outcomes()), found);
        // The shown operator is compared with the trimmed input, as " 4711 " finds rows that carry
        // "4711". For a case without matches the loop has nothing to check, and the comparison of
        // names above is the whole test.
        for (int row = 0; row < screen->results()->rowCount(); ++row)
            QCOMPARE(screen->results()->data(screen->results()->index(row), HistoryListModel::OperatorRole).toString(),
                     operatorId.trimmed());
    }

    // A day is written exactly as "yyyy-MM-dd"; nothing is searched while a day is not.
    void daysThatAreNotDaysAreNotSearched_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("fromInvalid");
        QTest::addColumn<bool>("toInvalid");
        QTest::addColumn<QString>("problem");
        // The expected texts are taken from the English localization that the screen is given too,
        // so a change of wording does not break these cases.
        const AppLocalizationsEn en;
        QTest::newRow("digits left out") << "2024-3-5" << "" << true << false << en.historyDateInvalid();
        QTest::newRow("no such day") << "" << "2024-02-30" << false << true << en.historyDateInvalid();
        QTest::newRow("German order") << "05.03.2024" << "" << true << false << en.historyDateInvalid();
        QTest::newRow("a word") << "" << "today" << false << true << en.historyDateInvalid();
        // Each day is valid by itself, so neither field is marked; only the form as a whole has a
        // problem.
        QTest::newRow("the last day first") << "2024-03-06" << "2024-03-05" << false << false
                                            << en.historyDatesReversed();
    }
    void daysThatAreNotDaysAreNotSearched()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, fromInvalid);
        QFETCH(bool, toInvalid);
        QFETCH(QString, problem);
        FakeSource source;
        auto screen = makeScreen(&source, nullptr);
        screen->setFromDay(from);
        screen->setToDay(to);
        QCOMPARE(screen->fromDayInvalid(), fromInvalid);
        QCOMPARE(screen->toDayInvalid(), toInvalid);
        QCOMPARE(screen->formProblem(), problem);
        // No query can be built from such a form. Searching is then tried all the same, to show
        // that the screen itself refuses and does not rely on a disabled button.
        QVERIFY(!screen->query());
        QCoro::waitFor(screen->_search());
        // The fake source notes every query it gets, so an empty list proves that the source was
        // not asked at all, not merely that its answer was ignored.
        QCOMPARE(source.queries.size(), 0);
        QCOMPARE(screen->phase(), HistoryScreenState::Phase::NotSearched);
    }

    // One more than is shown is asked for: that one only says that there are more.
    void atMostTheLimitIsShownAndMoreAreAnnounced_data()
    {
        QTest::addColumn<int>("answered");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("more");
        QTest::newRow("one") << 1 << 1 << false;
        // The edge on both sides: exactly the limit is shown in full with nothing announced, while
        // one more gives the same number of rows and the announcement.
        QTest::newRow("the limit") << HistoryScreenState::shownLimit << HistoryScreenState::shownLimit << false;
        QTest::newRow("one over") << HistoryScreenState::shownLimit + 1 << HistoryScreenState::shownLimit << true;
    }
    void atMostTheLimitIsShownAndMoreAreAnnounced()
    {
        QFETCH(int, answered);
        QFETCH(int, shown);
        QFETCH(bool, more);
        FakeSource source;
        // The six rows are repeated as often as needed, the seventh being the first again. Only
        // their number matters here, so the repeated ids do no harm.
        for (int i = 0; i < answered; ++i)
            source.rows << recordRows()[i % recordRows().size()];
        auto screen = makeScreen(&source, nullptr);
        QCoro::waitFor(screen->_search());
        QCOMPARE(source.queries.size(), 1);
        QCOMPARE(source.queries[0].limit, HistoryScreenState::shownLimit + 1);
        QCOMPARE(screen->results()->rowCount(), shown);
        QCOMPARE(screen->moreExist(), more);
    }

    // Begins with a search that succeeds, so that there are matches on the screen which the
    // failure then has to clear.
    void aFailedSearchShowsWhy()
    {
        FakeSource source;
        source.rows = recordRows();
        auto screen = makeScreen(&source, nullptr);
        QCoro::waitFor(screen->_search());
        QCOMPARE(screen->phase(), HistoryScreenState::Phase::Found);

        // The next search copies the failure and throws it, although the rows are still set.
        source.failure = serviceException("could not connect to server: Connection refused");
        QCoro::waitFor(screen->_search());
        QCOMPARE(screen->phase(), HistoryScreenState::Phase::Failed);
        QCOMPARE(screen->errorText(), "Exception: could not connect to server: Connection refused");
        // Nothing of the earlier matches stays, and nothing is exported.
        QCOMPARE(screen->results()->rowCount(), 0);
        QVERIFY(!screen->exportEnabled());

        // A station whose record is not wired in says so.
        auto unwired = makeScreen(nullptr, nullptr);
        // With no source at all the phase is Unavailable, which the screen keeps apart from a
        // failed search and from one that found nothing.
        QCoro::waitFor(unwired->_search());
        QCOMPARE(unwired->phase(), HistoryScreenState::Phase::Unavailable);
    }

    // The plant's store is offered only where there is one; switching searches it at once
    // with the same form, and an answer that comes late from the other source is dropped.
    void theSourceSwitchSearchesTheChosenSource()
    {
        auto alone = makeScreen(&_record->search, nullptr);
        QVERIFY(!alone->plantAvailable());
        // Without a plant source the choice is ignored and the screen stays on the local record.
        alone->setSource(HistoryScreenState::Source::Plant);
        QCOMPARE(alone->source(), HistoryScreenState::Source::Local);

        // Declared before the screen, so it is destroyed after it: the screen keeps a pointer to
        // its sources.
        FakeSource plant;
        plant.rows = {outcome("other station", "000505", "450032383", false,
                              local(QDate(2024, 3, 8), QTime(9, 30)))};
        auto screen = makeScreen(&_record->search, &plant);
        QVERIFY(screen->plantAvailable());
        // Before any search, switching asks nothing.
        screen->setSource(HistoryScreenState::Source::Plant);
        // Switched there and back, so that the search below starts on the local record; the plant
        // must not have been asked by either switch.
        screen->setSource(HistoryScreenState::Source::Local);
        QCOMPARE(plant.queries.size(), 0);

        screen->setSerialNumber("000505");
        QCoro::waitFor(screen->_search());
        QCOMPARE(names(screen->results()->outcomes()), (QStringList{"D", "A"}));
        screen->setSource(HistoryScreenState::Source::Plant);
        // The switch starts its search on its own and hands back nothing to wait for, so the
        // result is polled while the event loop runs.
        QTRY_COMPARE(names(screen->results()->outcomes()), QStringList{"other station"});
        QCOMPARE(plant.queries.size(), 1);
        QCOMPARE(plant.queries[0].serialNumber, "000505");

        // The plant answers slowly; back on the station, its late answer is not shown.
        plant.held = true;
        // Started without waiting, because a held search would not end. The fake source stops at
        // its gate, which leaves the screen in Searching.
        screen->search();
        QCOMPARE(screen->phase(), HistoryScreenState::Phase::Searching);
        // Starts a local search while the plant's is still waiting. From here on the plant's
        // answer is out of date.
        screen->setSource(HistoryScreenState::Source::Local);
        QTRY_COMPARE(names(screen->results()->outcomes()), (QStringList{"D", "A"}));
        // Noted before the release: one plant search has ended so far, so the test waits until the
        // count is two and knows that the late answer was really given.
        const int answered = plant.answered;
        plant.release();
        QTRY_COMPARE(plant.answered, answered + 1);
        // Lets whatever the late answer has queued reach the screen. Without this the checks below
        // could pass merely because they ran too early.
        QCoreApplication::processEvents();
        QCOMPARE(names(screen->results()->outcomes()), (QStringList{"D", "A"}));
        QCOMPARE(screen->phase(), HistoryScreenState::Phase::Found);
    }

    void offsetsAreWrittenAsIso8601_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTC") << 0 << "+00:00";
        QTest::newRow("Bucharest in summer") << 3 * 3600 << "+03:00";
        // A negative offset that is not a whole number of hours: -12600 seconds must give one
        // sign, then 3 hours and 30 minutes, not a minus on each part or hours rounded down to
        // -04.
        QTest::newRow("Newfoundland") << -(3 * 3600 + 1800) << "-03:30";
        // Seconds are written only where there are some: 1234 is 20 minutes and 34 seconds.
        QTest::newRow("seconds") << 1234 << "+00:20:34";
    }
    void offsetsAreWrittenAsIso8601()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(HistoryExport::offsetText(seconds), text);
    }

    // Every field of every match, escaped as the log's CSV is, in a file written whole.
    void theMatchesAreExportedAsCsv()
    {
        FakeSource source;
        // A copy of row B, changed to hold all that needs care in a CSV file: quotes, a comma, a
        // line break and a letter outside ASCII.
        RecordedOutcome quoted = recordRows()[1];
        quoted.statusText = QStringLiteral("Text \"25/03\" not found, line 4");
        quoted.foundText = QStringLiteral("Prüfbericht\nZeile 2");
        // Row F is the opposite case, with no report, no found text, no origin and no operator.
        source.rows = {quoted, recordRows()[5]};
        auto screen = makeScreen(&source, nullptr);
        QCoro::waitFor(screen->_search());

        QTemporaryDir folder;
        const QString path = folder.filePath("history.csv");
        QSignalSpy snacks(screen.get(), &HistoryScreenState::snackRequested);
        // Must be set up before the export starts: the export waits for the dialog's answer, and
        // nobody is there to give one.
        answer(screen->saveDialog(), QUrl::fromLocalFile(path));
        QCoro::waitFor(screen->_exportCsv());

        // Compared byte by byte, so line ends and encoding count too. A field is quoted only if it
        // holds a comma, a quote or a line break; the semicolons of the label need none. Times are
        // in UTC with milliseconds: F's midnight of 4 March at +02:00 is written as 22:00 on 3
        // March. A missing value is an empty field, except that origin and operator say "unknown"
        // and "(none)".
        const QByteArray expected =
            "id,station,app_version,label,serial_number,order_number,verdict,status_text,found_text,time_utc,"
            "utc_offset,report_path,report_size,report_modified_utc,report_sha256,origin,operator\n" +
            (quoted.id.toString(QUuid::WithoutBraces) +
             ",B,1.0.0,OV231699-C;9030-330-023;25/03;000506;450032383;100024860,000506,450032383,FAIL,"
             "\"Text \"\"25/03\"\" not found, line 4\",\"Prüfbericht\nZeile 2\",2024-03-05T21:59:59.999Z,+02:00,"
             "/srv/reports/OV231699-C_000506_450032383_PASS.csv,412,2024-03-05T21:58:24.999Z," +
             QString::fromLatin1(QCryptographicHash::hash("B", QCryptographicHash::Sha256).toHex()) + ",paste,0815\n" +
             recordRows()[5].id.toString(QUuid::WithoutBraces) +
             ",F,1.0.0,OV231699-C;9030-330-023;25/03;000902;450099999;100024860,000902,450099999,FAIL,"
             "\"No file found with serial number: 000902, order number: 450099999\",,2024-03-03T22:00:00.000Z,"
             "+02:00,,,,,unknown,(none)\n")
                .toUtf8();
        QCOMPARE(fileBytes(path), expected);
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(snacks[0][0].toString(), "History saved: " + QDir::toNativeSeparators(path));

        // A file that cannot be written says why, and leaves nothing behind.
        const QString nowhere = folder.filePath("missing folder/history.csv");
        // The folder in this path was never made, so the file cannot be opened for writing. The
        // new answer replaces the earlier one.
        answer(screen->saveDialog(), QUrl::fromLocalFile(nowhere));
        QCoro::waitFor(screen->_exportCsv());
        QCOMPARE(snacks.size(), 2);
        QVERIFY2(snacks[1][0].toString().startsWith("Error saving: "), qPrintable(snacks[1][0].toString()));
        QVERIFY(!QFile::exists(nowhere));
    }

    // The Audit view shows the settings' changes newest first, and exports them for an auditor
    // with what the record keeps of each.
    void theAuditTrailIsShownAndExportedAsCsv()
    {
        struct FakeAudit : AuditTrailSource
        {
            QList<SettingsAuditRow> rows;
            // Ignores the number it is asked for and answers at once, in the order of the list;
            // the rows below are therefore given newest first.
            QCoro::Task<QList<SettingsAuditRow>> auditTrail(int) override { co_return rows; }
        } audit;
        // The rows carry an offset of 3600 seconds, unlike the screen's zone, which is two hours
        // ahead in March. The "+01:00" in the export shows that the offset is taken from the row
        // and not from the zone.
        const QDateTime at(QDate(2024, 3, 5), QTime(6, 30), TimeSpecs::utc());
        audit.rows = {{"B", "1.0.0", at.addSecs(60), 3600, "changed outside the application", "fail_latch_enabled",
                       "true", "false"},
                      {"B", "1.0.0", at, 3600, "administrator", "fail_latch_reasons", std::nullopt, "Retested\nScrapped"}};
        // Made without any source of outcomes: the audit view has a source of its own and must
        // work without them.
        auto screen = makeScreen(nullptr, nullptr);
        screen->setAuditSource(&audit);
        // There is nothing to export until the trail is shown. Showing it starts the loading,
        // which is then polled for.
        QVERIFY(!screen->exportEnabled());
        screen->setAuditShown(true);
        QTRY_COMPARE(screen->auditPhase(), HistoryScreenState::Phase::Found);
        QVERIFY(screen->exportEnabled());
        const QVariantList rows = screen->auditRows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].toMap()["outside"].toBool(), true);
        // A setting without an earlier value is told in words on the screen, but is left empty in
        // the exported file, where the words could be read as a value.
        QCOMPARE(rows[1].toMap()["oldValue"].toString(), QString("(not set)"));
        QCOMPARE(rows[1].toMap()["changedBy"].toString(), QString("administrator"));

        QTemporaryDir folder;
        const QString path = folder.filePath("audit.csv");
        // The same dialog and the same export call serve both views; which file is written depends
        // on the view that is shown.
        answer(screen->saveDialog(), QUrl::fromLocalFile(path));
        QCoro::waitFor(screen->_exportCsv());
        QCOMPARE(fileBytes(path),
                 QByteArray("time_utc,utc_offset,station,app_version,changed_by,setting_key,old_value,new_value\n"
                            "2024-03-05T06:31:00.000Z,+01:00,B,1.0.0,changed outside the application,fail_latch_enabled,"
                            "true,false\n"
                            "2024-03-05T06:30:00.000Z,+01:00,B,1.0.0,administrator,fail_latch_reasons,,\"Retested\nScrapped\"\n"));
        // The flag chooses the name for the audit file. Each part of the time has two digits, so
        // 7:04:09 becomes 070409 and the names sort by time.
        QCOMPARE(HistoryScreenState::suggestedFileName(QDateTime(QDate(2024, 3, 5), QTime(7, 4, 9)), true),
                 QString("ostrevan_audit_20240305_070409.csv"));
    }

    void aCardShowsTheStationsTimeAndAShortSha256()
    {
        auto screen = makeScreen(&_record->search, nullptr);
        // The same object that the screen was given, so what the screen copies can be read here.
        FakeClipboard &clipboard = _clipboard;
        screen->setSerialNumber("000506");
        QCoro::waitFor(screen->_search());
        const HistoryListModel &model = *screen->results();
        QCOMPARE(model.rowCount(), 1);
        const QModelIndex row = model.index(0);
        const QString hex = QString::fromLatin1(QCryptographicHash::hash("B", QCryptographicHash::Sha256).toHex());
        // The time is cut to the second, not rounded: 23:59:59.999 must not appear as midnight of
        // the next day.
        QCOMPARE(model.data(row, HistoryListModel::TimeTextRole).toString(), "2024-03-05 23:59:59");
        QCOMPARE(model.data(row, HistoryListModel::Sha256Role).toString(), hex);
        // The first and last eight of the 64 hex digits, with an ellipsis between them; the full
        // hash stays available in its own role.
        QCOMPARE(model.data(row, HistoryListModel::Sha256ShortRole).toString(), hex.left(8) + u'…' + hex.right(8));
        QCOMPARE(model.data(row, HistoryListModel::OriginTextRole).toString(), "Pasted");
        // The card's words follow the language; a name no version of this one wrote is unknown.
        const auto german = lookupAppLocalizations(AppLocale{"de", {}});
        screen->setL10n(german.get());
        QCOMPARE(model.data(row, HistoryListModel::OriginTextRole).toString(), "Eingefügt");
        // A copy, as the shared rows must stay as they are for the other tests.
        RecordedOutcome later = recordRows()[1];
        later.origin = QStringLiteral("badge reader");
        QCOMPARE(HistoryListModel::originText(later, *german), "Quelle unbekannt");
        // The German texts are declared after the screen and so destroyed before it; taking them
        // away here keeps the screen from holding a dangling pointer.
        screen->setL10n(nullptr);
        // Row 0 shows the short form on its card, yet the whole hash is copied.
        screen->copySha256(0);
        QCOMPARE(clipboard.text, hex);
    }

    // In the application's window: Ctrl+H opens the screen from the scanner screen and from
    // the log, as do the scanner's menu and the log's button; a hand types the form, Enter
    // searches, and Escape goes back, with the scanner's field as it was.
    void theScreenInTheWindow()
    {
        // Time between keys passes on this clock and not on the real one, so a slow machine cannot
        // turn fast scanner input into slow typing. Declared first, since the objects made below
        // use it until they are destroyed.
        ManualClock clock;
        StationClock::setStandard(&clock);
        FakeSource plant;
        plant.failure = serviceException("could not connect to server: Connection refused");
        // Runs when the test ends in whatever way, a failed check included, so that the next test
        // does not get a clock that no longer exists. The station and the engine are declared
        // later and are destroyed before this runs.
        const auto restore = qScopeGuard([] { StationClock::setStandard(nullptr); });
        TestStation station(StationSetup{.systemLanguages = {"en"}, .localSearch = &_record->search, .plantSearch = &plant});

        // Declared after the station, so the window and its screens are gone before the station
        // they were built on.
        QQmlApplicationEngine engine;
        engine.load(QUrl("qrc:/Ostrevan/Main.qml"));
        QVERIFY(!engine.rootObjects().isEmpty());
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Key presses reach a focused field only in an active window, so the test waits for the
        // focus below before it types.
        window->requestActivate();
        auto *stack = window->findChild<QQuickItem *>("screenStack");
        auto *scannerField = window->findChild<QQuickItem *>("scannerTextArea");
        QTRY_VERIFY(scannerField->hasActiveFocus());
        auto *scanner = window->findChild<QQuickItem *>("scannerScreen")->property("state").value<ScannerScreenState *>();
        // A key that reached the scanner's field would show there, and be checked as a scan.
        const auto scannerUntouched = [&] {
            // Looks at three places: the text in the QML field, the text in its controller, and
            // the phase, which would have left Idle had a scan been checked.
            QCOMPARE(scannerField->property("text").toString(), QString());
            QCOMPARE(scanner->inputField()->controller()->text(), QString());
            QCOMPARE(scanner->phase(), ScannerScreenState::Phase::Idle);
        };
        // Presses the keys one by one and moves the clock on after each in steps of 5 ms, handling
        // events at every step so that timers come due in order. At 10 ms a key, the six digits
        // below take 60 ms. Only Latin-1 characters can be typed this way.
        const auto typed = [&](const QString &text, int msPerKey) {
            for (const QChar c : text) {
                QTest::keyClick(window, c.toLatin1());
                for (int step = 0; step < msPerKey; step += 5) {
                    clock.advance(5);
                    QCoreApplication::processEvents();
                }
            }
        };
        // Asks the stack again on each call, since the item on top changes with every screen that
        // is opened or closed.
        const auto top = [&] { return stack->property("currentItem").value<QQuickItem *>(); };

        QTest::keyClick(window, Qt::Key_H, Qt::ControlModifier);
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        auto *history = top()->property("state").value<HistoryScreenState *>();
        QVERIFY(history);
        QQuickItem *serial = window->findChild<QQuickItem *>("serialFieldInput");
        // The field gets the focus by itself when the screen opens, so a scan right after Ctrl+H
        // needs no click.
        QTRY_VERIFY(serial->hasActiveFocus());
        QVERIFY(window->findChild<QQuickItem *>("sourceSwitch")->isVisible());
        QCOMPARE(text(window, "emptyText"), AppLocalizationsEn().historyHint());

        // Scanned into the field as a wedge scanner types it: the serial stays here, searched
        // for, and is never checked as a unit on the scanner screen.
        typed("000505", 10);
        QCOMPARE(serial->property("text").toString(), "000505");
        QTest::keyClick(window, Qt::Key_Return);
        // Still two screens deep: Enter searched and neither opened nor closed a screen.
        QCOMPARE(stack->property("depth").toInt(), 2);
        QTRY_COMPARE(history->phase(), HistoryScreenState::Phase::Found);
        QTRY_COMPARE(texts(window, "verdictWord"), (QStringList{"PASS", "PASS"}));
        QCOMPARE(texts(window, "stationText"), (QStringList{"D", "A"}));
        // From top to bottom, D was recorded with "serial" and A with "wedge"; the cards show
        // words for these, not the stored names.
        QCOMPARE(texts(window, "originText"), (QStringList{"Serial scanner", "Scanner keys"}));
        QCOMPARE(texts(window, "timeText"), (QStringList{"2024-03-07 10:00:00", "2024-03-05 08:04:09"}));
        QCOMPARE(text(window, "matchCount"), "2 outcomes");
        QVERIFY(item(window, "exportButton")->isEnabled());

        // The plant's store fails: its error shows in the window.
        QMetaObject::invokeMethod(item(window, "source_historySourcePlant"), "clicked");
        // Switching has searched the plant at once with the serial still in the form, and the fake
        // source fails.
        QTRY_COMPARE(history->phase(), HistoryScreenState::Phase::Failed);
        QTRY_COMPARE(text(window, "emptyText"),
                     "Error: Exception: could not connect to server: Connection refused");
        QVERIFY(!item(window, "exportButton")->isEnabled());

        QVERIFY(isActive(top()));
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
        QTRY_VERIFY(scannerField->hasActiveFocus());
        // Six digits and Enter were typed since the scanner screen was left; none of it may have
        // got here.
        scannerUntouched();

        // From the scanner screen's menu, which names the key.
        QTRY_VERIFY(isActive(top()));
        QMetaObject::invokeMethod(item(window, "moreButton"), "clicked");
        QObject *menu = nullptr;
        // The menu is looked up anew on each try, as it may not exist before its first opening,
        // and it counts as found only when it has opened fully.
        QTRY_VERIFY((menu = window->findChild<QObject *>("overflowMenu")) && menu->property("opened").toBool());
        QQuickItem *entry = nullptr;
        // The menu is asked for its entries by index and the wanted one is picked by its object
        // name, so entries can be added or moved without breaking this.
        for (int i = 0; i < menu->property("count").toInt(); ++i) {
            QQuickItem *row = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, i));
            if (row && row->objectName() == "historyEntry")
                entry = row;
        }
        QVERIFY(entry);
        // A real click in the middle of the entry, given in the window's coordinates, so it also
        // proves that the entry can be reached with the mouse.
        QTest::mouseClick(window, Qt::LeftButton, {},
                          entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2)).toPoint());
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        QVERIFY(top()->property("state").value<HistoryScreenState *>());
        QTRY_VERIFY(isActive(top()));
        // The menu has to be gone before Escape is pressed, or the key would close the menu
        // instead of the screen.
        QTRY_VERIFY(!menu->property("visible").toBool());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_COMPARE(stack->property("depth").toInt(), 1);

        // From the log: its key and its button, and back to the log.
        QTRY_VERIFY(isActive(top()));
        // The log becomes the second screen and the history the third, so going back must end at
        // depth 2 and not at the scanner.
        QTest::keyClick(window, Qt::Key_F3);
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        QTRY_VERIFY(isActive(top()));
        QTest::keyClick(window, Qt::Key_H, Qt::ControlModifier);
        QTRY_COMPARE(stack->property("depth").toInt(), 3);
        QVERIFY(top()->property("state").value<HistoryScreenState *>());
        QTRY_VERIFY(isActive(top()));
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        QTRY_VERIFY(isActive(top()));
        QMetaObject::invokeMethod(item(window, "historyButton"), "clicked");
        QTRY_COMPARE(stack->property("depth").toInt(), 3);
        QTRY_VERIFY(isActive(top()));
        // Alt+Left goes back as Escape does; here it is tried on the way back to the log.
        QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        scannerUntouched();
    }

    // The source switch is a switch: a click on the chosen source keeps it chosen, and
    // exactly one of the two shows as chosen, whatever was clicked before.
    void theSourceSwitchKeepsOneChosen_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<bool>("plantChosen");
        QTest::newRow("the chosen one") << QStringList{"Local"} << false;
        QTest::newRow("the chosen one twice") << QStringList{"Local", "Local"} << false;
        QTest::newRow("the other, then it again") << QStringList{"Plant", "Plant"} << true;
        QTest::newRow("there and back, then the same") << QStringList{"Plant", "Local", "Local"} << false;
    }
    void theSourceSwitchKeepsOneChosen()
    {
        QFETCH(QStringList, clicks);
        QFETCH(bool, plantChosen);
        FakeSource plant;
        // A plant source is needed even though its rows are empty, because the switch is shown
        // only where there is one.
        TestStation station(StationSetup{.systemLanguages = {"en"}, .localSearch = &_record->search, .plantSearch = &plant});

        QQmlApplicationEngine engine;
        engine.load(QUrl("qrc:/Ostrevan/Main.qml"));
        QVERIFY(!engine.rootObjects().isEmpty());
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->requestActivate();
        auto *stack = window->findChild<QQuickItem *>("screenStack");
        QTRY_VERIFY(window->findChild<QQuickItem *>("scannerTextArea")->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_H, Qt::ControlModifier);
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        QQuickItem *top = stack->property("currentItem").value<QQuickItem *>();
        auto *history = top->property("state").value<HistoryScreenState *>();
        QVERIFY(history);
        QTRY_VERIFY(isActive(top));
        QQuickItem *local = item(window, "source_historySourceLocal");
        QQuickItem *plantButton = item(window, "source_historySourcePlant");
        QVERIFY(local->isVisible() && plantButton->isVisible());

        // Real mouse clicks, because a button changes its checked state while handling press and
        // release. Emitting its "clicked" signal, as the test above does, would skip that part and
        // could not show a button that unchecks itself.
        for (const QString &click : clicks) {
            QQuickItem *button = click == "Plant" ? plantButton : local;
            QTest::mouseClick(window, Qt::LeftButton, {},
                              button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
            QCoreApplication::processEvents();
        }
        // The state's source and both buttons are checked apart, since a button could lose its
        // mark while the source stays right.
        QCOMPARE(history->source(), plantChosen ? HistoryScreenState::Source::Plant : HistoryScreenState::Source::Local);
        QCOMPARE(plantButton->property("checked").toBool(), plantChosen);
        QCOMPARE(local->property("checked").toBool(), !plantChosen);
    }

private:
    // A null source means that the station has none of that kind. The screen refers to the
    // clipboard and the texts of this test object, which outlives every screen made here.
    std::unique_ptr<HistoryScreenState> makeScreen(OutcomeSearch *local, OutcomeSearch *plant)
    {
        auto screen = std::make_unique<HistoryScreenState>(local, plant, _clipboard);
        screen->setL10n(&_english);
        // Set explicitly, so that the days of a search do not depend on the time zone of the
        // machine running the test.
        screen->setTimeZone(kZone);
        return screen;
    }

    // Every later opening of the dialog closes with this answer, once the event loop runs.
    static void answer(DialogChannel *channel, const QVariant &value)
    {
        // Removes every receiver of the signal, an earlier answer included; otherwise a second
        // call would leave two answers to one opening.
        QObject::disconnect(channel, &DialogChannel::openRequested, nullptr, nullptr);
        // The answer is put off with a timer of zero, so it arrives after the signal has returned
        // and the code that opened the dialog can begin to wait for it. The channel is the context
        // of both the connection and the timer, so neither outlives it.
        QObject::connect(channel, &DialogChannel::openRequested, channel,
                         [channel, value] { QTimer::singleShot(0, channel, [channel, value] { channel->accept(value); }); });
    }

    // True once the screen's transition has ended. The depth of the stack changes earlier, while
    // the screen is still moving in, so the tests wait for this before sending the next key or
    // click.
    static bool isActive(QQuickItem *screen)
    {
        // The status is an attached property and cannot be read by its name from the item, so it
        // is evaluated as a QML expression in the item's own context.
        QQmlExpression status(qmlContext(screen), screen, "StackView.status === StackView.Active");
        return status.evaluate().toBool();
    }

    // The visible items of that name on the screen on top, top to bottom.
    static QList<QQuickItem *> items(QQuickWindow *window, const char *name)
    {
        QList<QQuickItem *> found;
        // Walks the tree of visual children, which also holds items that a view made from a
        // delegate. It is a std::function because a lambda cannot call itself by its own name.
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (item->objectName() == QLatin1String(name) && item->isVisible())
                found << item;
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        // Starts at the screen on top, so items of the same name on the screens below it are not
        // found.
        walk(window->findChild<QQuickItem *>("screenStack")->property("currentItem").value<QQuickItem *>());
        // The order of children need not be their order on the screen, so they are sorted by their
        // height in the window. The sort is stable: items on the same line keep the order of the
        // tree.
        std::stable_sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
        });
        return found;
    }
    // The topmost match, or null if there is none. Callers that use the result directly rely on
    // the item being visible already.
    static QQuickItem *item(QQuickWindow *window, const char *name)
    {
        const QList<QQuickItem *> found = items(window, name);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Empty if the item is not there, so a polling check can simply try again until it appears.
    static QString text(QQuickWindow *window, const char *name)
    {
        QQuickItem *found = item(window, name);
        return found ? found->property("text").toString() : QString();
    }
    static QStringList texts(QQuickWindow *window, const char *name)
    {
        QStringList found;
        for (QQuickItem *label : items(window, name))
            found << label->property("text").toString();
        return found;
    }

    // Made in initTestCase and not with the test object, so that the time zone is checked first.
    std::unique_ptr<FilledRecord> _record;
    FakeClipboard _clipboard;
    AppLocalizationsEn _english;
};

// Makes the application object and runs the test class. The include after it is needed because the
// class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(TestHistory)
#include "tst_history.moc"
