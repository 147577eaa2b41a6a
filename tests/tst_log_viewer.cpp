/*
 * Tests the log viewer from its list model up to the drawn QML screen. Tests on the screen state
 * store a log as raw text, open a screen on a temporary store with a fixed clock and a fake
 * clipboard, and answer its dialogs in code. They then start an operation through TestAccess, wait
 * for its coroutine, and compare the store, the rows, the notices and the files left behind. Where
 * timing matters, a task that blocks the store's queue holds the operation at a known point. One
 * test loads the real screen on a store shared by the whole class, so each of its data rows first
 * stores its own log.
 */
#include "test_access.h"
#include "dialog_windows.h"
#include "app/my_app.h"
#include "test_station.h"
#include "l10n/app_localizations_en.h"
#include "core/app_error.h"
#include "platform/clipboard.h"
#include "scanlog/log_viewer_screen_state.h"
#include "scanlog/log_service.h"
#include "settings/settings_store.h"
#include "scanlog/stored_logs.h"
#include "await_helpers.h"
#include "store_helpers.h"

#include <QClipboard>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

using Answer = std::optional<QVariant>; // nothing: the dialog was dismissed

// Stands in for the current time on the screen, so that suggested names can be compared exactly: 5
// March 2024, 08:04:09 gives ostrevan_logs_20240305_080409.
const QDateTime kExportTime(QDate(2024, 3, 5), QTime(8, 4, 9));

// Newest first, the order in which the log is stored and shown. The first entry is a failure
// without found text and with microseconds. The second is a success whose text holds a comma,
// quotes, a line break and umlauts, so a format that separates or escapes badly shows up in the
// exports.
const QList<LogEntry> kTwoEntries{
    LogEntry(QStringLiteral("OV231699-C;9030-330-023;25/03;000506;450032383;100024860"), QString(), false,
             LocalTimestamp(QDate(2024, 3, 5), QTime(8, 5, 0, 120), 450)),
    LogEntry(QStringLiteral("OV231699-C;9030-330-023;25/03;000505;450032383;100024860"),
             QStringLiteral("Prüfbericht, \"Größe\"\nZeile 2"), true,
             LocalTimestamp(QDate(2024, 3, 5), QTime(8, 4, 9, 7))),
};

// An entry of 1 MB, as a hand-edited or foreign store may hold (250 times what a card shows;
// the benchmark opens one of 10 MB): the scanned text is one unbroken word, the found text a
// long report line, each with an end found nowhere else. Neither holds a character that an
// export escapes, so every export holds both verbatim.
LogEntry longEntry()
{
    const QString label = QStringLiteral("OV231699-C;9030-330-023;25/03;000505;450032383;100024860");
    const QString report = QStringLiteral("Prüfbericht Seriennummer 000505 Auftrag 450032383 Größe Ω; ");
    // The whole-number division keeps each text just under its target. The label has 56
    // characters, so it repeats 14285 times for 799960, and the report has 59, so it repeats 3389
    // times for 199951. The ends come last, far beyond the part that a card shows.
    return LogEntry(label.repeated(800'000 / label.size()) + QStringLiteral("END-OF-LABEL"),
                    report.repeated(200'000 / report.size()) + QStringLiteral("END-OF-REPORT"), false,
                    LocalTimestamp(QDate(2024, 3, 5), QTime(7, 59)));
}

// Takes the place of the system clipboard, so that tests can count the writes and make one fail
// without touching what the desktop holds.
class FakeClipboard : public Clipboard
{
public:
    void setText(const QString &value) override
    {
        // Throws before anything is recorded, so a failed write leaves both the text and the count
        // as they were.
        if (failure)
            throw *failure;
        text = value;
        ++writes;
    }

    QString text;
    // Counted apart from the text, because a second write of the same text would otherwise go
    // unnoticed.
    int writes = 0;
    // While this is set, every write throws a copy of it. Set it before the export starts.
    std::optional<AppError> failure;
};

// A file that is missing or can't be opened gives the same empty array as an empty file. Callers
// therefore compare with text that is not empty, or check separately that the file exists.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A log viewer on a temporary store, with a fake clipboard and its dialogs answered in the
// view's place.
struct Viewer
{
    // The order of these members matters. The store takes its path from the folder, and the
    // service and the screen refer to the members above them. Destruction runs the other way
    // round, so the folder is deleted last.
    QTemporaryDir dir;
    SettingsStore store{dir.filePath(QStringLiteral("settings.ini"))};
    LogService service{store};
    FakeClipboard clipboard;
    AppLocalizationsEn english;
    // Empty until open() is called, or until a test builds the screen itself. Held by pointer so
    // that a test can close the screen while the store and the clipboard live on.
    std::unique_ptr<LogViewerScreenState> screen;
    QStringList snacks;
    QVariantList saveRequests;
    int dialogsOpened = 0;
    int dialogsAnswered = 0;

    // An empty list writes nothing, which leaves the log as never written instead of stored as an
    // empty list. A test that needs the latter stores the raw text itself.
    explicit Viewer(const QList<LogEntry> &entries = {})
    {
        if (!entries.isEmpty())
            storeRawLog(store, StoredLogs::encode(entries));
    }
    ~Viewer()
    {
        // The screen goes first, then the store finishes what is still queued. Without the wait, a
        // late write could meet a temporary folder that is being removed.
        screen.reset();
        store.waitForIdle();
    }

    // Opens the screen and waits for its first load.
    void open()
    {
        // Construction already starts the first load, so the language, the clock and the recorders
        // are set up while it runs. The load can't report back in between, because the event loop
        // does not run before waitForLoad().
        screen = std::make_unique<LogViewerScreenState>(service, clipboard);
        screen->setL10n(&english);
        screen->setClock([] { return kExportTime; });
        QObject::connect(screen.get(), &LogViewerScreenState::snackRequested,
                         [this](const QString &text) { snacks << text; });
        // Records what the screen asks of the save dialog but gives no answer. An export to a file
        // needs answer() on this channel as well, or it waits for ever.
        QObject::connect(screen->saveDialog(), &DialogChannel::openRequested,
                         [this](const QVariant &request) { saveRequests << request; });
        waitForLoad();
    }
    // When the wait times out, the macro returns from this helper and not from the test that
    // called it. The test is marked as failed, yet its next lines still run.
    void waitForLoad() { QTRY_VERIFY(!screen->isLoading()); }

    // Every later opening of the dialog closes with this answer, once the event loop runs.
    void answer(DialogChannel *channel, Answer value)
    {
        // Each call adds one more connection and replaces none, so a channel gets one answer() per
        // viewer. A second would try to close the same opening twice.
        QObject::connect(channel, &DialogChannel::openRequested, channel, [this, channel, value] {
            ++dialogsOpened;
            // Answering inside the signal would close the dialog before the code that opened it
            // has begun to wait. The zero timer puts the answer off to the next turn of the event
            // loop, and with the channel as its context it is dropped if the screen closes first.
            QTimer::singleShot(0, channel, [this, channel, value] {
                ++dialogsAnswered;
                if (value)
                    channel->accept(*value);
                else
                    channel->reject();
            });
        });
    }
    // Runs one whole export: picks the format, answers the save dialog and returns when the
    // coroutine has ended. Without a path the save dialog is dismissed, which does not matter to a
    // clipboard export, as that never opens it. It connects two answers, so use it once per
    // viewer.
    void exportAs(const QString &format, Answer savedAs = {})
    {
        answer(screen->formatDialog(), QVariant(format));
        answer(screen->saveDialog(), savedAs);
        QCoro::waitFor(TestAccess::exportLogs(*screen));
    }

    // Reads the model through its roles, as the view does, so a search or filter in force applies.
    // Each row holds success, date, scanned text and found text in this order, and tests pick the
    // texts by the positions 2 and 3.
    QList<QVariantList> rows() const
    {
        QList<QVariantList> rows;
        const LogListModel &model = *screen->logs();
        for (int row = 0; row < model.rowCount(); ++row) {
            QVariantList values;
            for (int role : {LogListModel::SuccessRole, LogListModel::DateTextRole, LogListModel::ScannedTextRole,
                             LogListModel::FoundTextRole})
                values << model.data(model.index(row), role);
            rows << values;
        }
        return rows;
    }
    // Lists folders as well as files, sorted by name, and keeps the names that contain "ostrevan".
    // That leaves out settings.ini but catches an exported file whose name was given an extra
    // ending.
    QStringList exportedFiles() const
    {
        return QDir(dir.path())
            .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)
            .filter(QStringLiteral("ostrevan"));
    }
};

// Searches depth first through the visual children, because delegates and the content of popups
// hang in that tree and need not be QObject children of the page. It also finds hidden items, so
// callers check visibility themselves, and it returns null when no name matches.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

// Collects the matches in tree order. An item counts as visible in Qt Quick only if its ancestors
// are too, so the matches inside a hidden part drop out without a check of their own.
QList<QQuickItem *> findItems(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    if (root->objectName() == name && root->isVisible())
        found << root;
    for (QQuickItem *child : root->childItems())
        found << findItems(child, name);
    return found;
}

} // namespace

// Most tests build their own Viewer and share nothing. The station is for the QML screen, which
// finds its store through the app and can't be handed one.
class TestLogViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The screen in QML reads the station's store: a file in the test's own folder, named
        // outright (an XDG variable moves nothing on Windows), and empty at the start.
        _station = std::make_unique<TestStation>(QStringList{QStringLiteral("en")});
        _app = &_station->app();
        // Checked before the first test, since the tests below overwrite and delete the stored
        // log: the settings file must lie directly in the station's folder and not where a real
        // installation keeps it.
        QCOMPARE(QFileInfo(_station->store().filePath()).absolutePath(), QFileInfo(_station->dir().path()).absoluteFilePath());
    }
    void cleanupTestCase()
    {
        // The station owns the store and its folder, so queued work has to end before both go.
        _station->store().waitForIdle();
        _station.reset();
    }

    void emptyLogShowsEmptyStateWithExportAndDeleteDisabled_data()
    {
        // The three values reach the same empty screen by different ways: no value at all, a valid
        // list without entries, and text that is not JSON. The last must neither raise an error
        // nor be overwritten.
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::newRow("never written") << std::optional<QString>();
        QTest::newRow("empty list") << std::optional<QString>(QStringLiteral("[]"));
        QTest::newRow("unreadable") << std::optional<QString>(QStringLiteral("{not json"));
    }
    void emptyLogShowsEmptyStateWithExportAndDeleteDisabled()
    {
        QFETCH(std::optional<QString>, stored);
        Viewer viewer;
        storeRawLog(viewer.store, stored);

        // Until the store answers, the screen shows the progress indicator with export and delete disabled.
        QSemaphore gate;
        // Occupies the store's queue until the gate opens. The load of the new screen has to line
        // up behind this task, so the checks on the loading state can't lose a race against a fast
        // read.
        QFuture<void> held = viewer.store.run([&gate](SettingsAccess &) { gate.acquire(); });
        // Built here and not through open(), which would wait for a load that can't finish while
        // the gate is closed.
        viewer.screen = std::make_unique<LogViewerScreenState>(viewer.service, viewer.clipboard);
        QVERIFY(viewer.screen->isLoading());
        QVERIFY(!viewer.screen->exportEnabled());
        QVERIFY(!viewer.screen->deleteEnabled());
        gate.release();
        held.waitForFinished();
        viewer.waitForLoad();

        QVERIFY(viewer.screen->isEmpty());
        QCOMPARE(viewer.screen->logs()->rowCount(), 0);
        QVERIFY(!viewer.screen->exportEnabled());
        QVERIFY(!viewer.screen->deleteEnabled());
        QCOMPARE(rawLog(viewer.store), stored); // reading never rewrites the store
    }

    void entriesShowAsRowsInStoredOrder()
    {
        Viewer viewer(kTwoEntries);
        viewer.open();

        QVERIFY(!viewer.screen->isEmpty());
        QVERIFY(viewer.screen->exportEnabled());
        QVERIFY(viewer.screen->deleteEnabled());
        // The first entry was scanned at 08:05:00.120450, and its card shows 08:05:00: the
        // fraction is cut off and the row keeps its stored place.
        const QList<QVariantList> expected{
            {false, "05.03.2024 08:05:00", kTwoEntries[0].scannedText(), QString()},
            {true, "05.03.2024 08:04:09", kTwoEntries[1].scannedText(), kTwoEntries[1].foundText()},
        };
        QCOMPARE(viewer.rows(), expected);
    }

    // A card shows a long text up to the limit and "…", never half a surrogate pair; the
    // search still looks at the whole text.
    void cardTextIsCutAfterTheLimit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const qsizetype limit = LogListModel::shownTextLimit;
        // One character to the reader but two UTF-16 units in a QString. With one unit less than
        // the limit in front of it, a plain cut at the limit would keep its first half. The cut
        // then moves one unit forward, so limit - 1 letters and "…" are shown.
        const QString pair = QStringLiteral("😀");
        const QString a(limit, u'a');
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("at the limit") << a << a;
        // The "…" comes on top of the limit: limit + 1 units go in, and limit units plus the sign
        // come out.
        QTest::newRow("one over") << a + u'b' << a + u'…';
        QTest::newRow("pair at the end, at the limit") << a.first(limit - 2) + pair << a.first(limit - 2) + pair;
        QTest::newRow("pair before the cut") << a.first(limit - 2) + pair + u'b' << a.first(limit - 2) + pair + u'…';
        QTest::newRow("pair across the cut") << a.first(limit - 1) + pair << a.first(limit - 1) + u'…';
        QTest::newRow("pair across the cut, more after")
            << a.first(limit - 1) + pair + u'b' << a.first(limit - 1) + u'…';
    }
    void cardTextIsCutAfterTheLimit()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        LogListModel model;
        model.setEntries({LogEntry(text, text, true, LocalTimestamp(QDate(2024, 3, 5), QTime(8, 0)))});
        QCOMPARE(model.index(0).data(LogListModel::ScannedTextRole).toString(), shown);
        QCOMPARE(model.index(0).data(LogListModel::FoundTextRole).toString(), shown);
        // Searches for the last two units of the text, which in the longer rows lie wholly or
        // partly behind the cut. In the row with more after the pair they are half a pair and "b",
        // so the match must go by single units. The empty text gives an empty search, which
        // matches everything.
        model.setFilter(text.right(2), LogListModel::Outcome::All);
        QCOMPARE(model.rowCount(), 1);
    }

    // A card shows the beginning of an entry of 1 MB; the search and every export take it whole.
    void longEntryIsCutOnItsCardButSearchedAndExportedWhole_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("clipboard") << "clipboard";
        QTest::newRow("csv") << "csv";
        QTest::newRow("json") << "json";
    }
    void longEntryIsCutOnItsCardButSearchedAndExportedWhole()
    {
        QFETCH(QString, format);
        const LogEntry entry = longEntry();
        Viewer viewer({kTwoEntries[0], entry});
        viewer.open();

        // The long entry was stored second, so its card is row 1. Its texts are compared with the
        // plain beginning, which holds no surrogate pairs that could move the cut.
        const QVariantList card = viewer.rows().at(1);
        QCOMPARE(card.at(2).toString(), entry.scannedText().first(LogListModel::shownTextLimit) + u'…');
        QCOMPARE(card.at(3).toString(), entry.foundText().first(LogListModel::shownTextLimit) + u'…');
        // Each end occurs once in the log and far behind the cut. One match therefore proves that
        // the whole text was searched, and the same card as before proves that a match there does
        // not change what is shown.
        for (const QString end : {"END-OF-LABEL", "END-OF-REPORT"}) {
            viewer.screen->setSearchText(end);
            QCOMPARE(viewer.screen->matchingCount(), 1);
            QCOMPARE(viewer.rows(), QList<QVariantList>{card});
        }

        const QString path = viewer.dir.filePath("ostrevan." + format);
        viewer.exportAs(format, QVariant(path));
        // For the clipboard the save dialog is never opened and the path stays unused, so the text
        // is taken from the fake clipboard instead of a file.
        const QString exported = format == "clipboard" ? viewer.clipboard.text : QString::fromUtf8(fileBytes(path));
        QVERIFY(exported.contains(entry.scannedText()));
        QVERIFY(exported.contains(entry.foundText()));
    }

    // Search and filter narrow the cards of a full log; the counts answer for each outcome.
    void searchAndFilterNarrowAFullLog()
    {
        QList<LogEntry> entries;
        for (int i = 0; i < 1000; ++i) {
            // Every third scan failed; every tenth is of order 4500999, found only in its report text.
            const bool success = i % 3 != 0;
            // For i = 42 this gives "OV0042;9030;25/03;42;450032383;1". The padded number makes
            // "OV0042;" unique in the log, and no label contains 4500999.
            const QString label = QStringLiteral("OV%1;9030;25/03;%2;450032383;1").arg(i, 4, 10, QChar(u'0')).arg(i);
            const QString found = i % 10 == 0 ? QStringLiteral("Auftrag 4500999") : QString();
            entries << LogEntry(label, found, success, LocalTimestamp(QDate(2026, 12, 1), QTime(8, 0).addSecs(i)));
        }
        Viewer viewer(entries);
        viewer.open();
        LogViewerScreenState &screen = *viewer.screen;
        QCOMPARE(screen.logs()->rowCount(), 1000);
        // The failures are 0, 3, 6 and so on up to 999, which makes 334 of 1000 and leaves 666
        // successes.
        QCOMPARE(screen.successCount(), 666);
        QCOMPARE(screen.failureCount(), 334);

        screen.setOutcome(LogListModel::Outcome::Failure);
        QCOMPARE(screen.logs()->rowCount(), 334);
        screen.setSearchText(QStringLiteral("4500999"));
        // i % 10 == 0: 100 entries, of which i % 30 == 0 failed.
        QCOMPARE(screen.matchingCount(), 100);
        // The counts follow the search but not the chosen outcome. Failures are selected here, yet
        // the successes are still counted: of the 100 matches, 0, 30 and so on up to 990 failed,
        // which makes 34 and leaves 66. The rows apply both conditions.
        QCOMPARE(screen.failureCount(), 34);
        QCOMPARE(screen.successCount(), 66);
        QCOMPARE(screen.logs()->rowCount(), 34);
        for (int row = 0; row < screen.logs()->rowCount(); ++row)
            QVERIFY(!screen.logs()->index(row).data(LogListModel::SuccessRole).toBool());

        screen.setSearchText(QStringLiteral("OV0042;"));
        screen.setOutcome(LogListModel::Outcome::All);
        QCOMPARE(screen.logs()->rowCount(), 1);
        QCOMPARE(screen.logs()->index(0).data(LogListModel::ScannedTextRole).toString().left(7), "OV0042;");
        // Case-sensitive, as every search of the tool.
        screen.setSearchText(QStringLiteral("ov0042"));
        QCOMPARE(screen.logs()->rowCount(), 0);

        // A refresh keeps the search, and exports still take the whole log.
        screen.setSearchText(QStringLiteral("4500999"));
        QCoro::waitFor(TestAccess::loadLogs(screen));
        // The rows are the filtered view, while entries() holds the whole log. After the refresh,
        // 100 of 1000 are shown because the search stayed in force.
        QCOMPARE(screen.logs()->rowCount(), 100);
        QCOMPARE(screen.logs()->entries().size(), 1000);
    }

    void cardDate_data()
    {
        QTest::addColumn<LocalTimestamp>("timestamp");
        QTest::addColumn<QString>("text");
        QTest::newRow("milliseconds dropped")
            << LocalTimestamp(QDate(2024, 3, 5), QTime(8, 4, 9, 7)) << QStringLiteral("05.03.2024 08:04:09");
        // Rounding would carry this time into the next year. The text is cut at the second and
        // stays on 31 December.
        QTest::newRow("never rounded up") << LocalTimestamp(QDate(2024, 12, 31), QTime(23, 59, 59, 999), 999)
                                          << QStringLiteral("31.12.2024 23:59:59");
        QTest::newRow("midnight, 24-hour clock")
            << LocalTimestamp(QDate(2025, 1, 1), QTime(0, 0)) << QStringLiteral("01.01.2025 00:00:00");
        QTest::newRow("afternoon") << LocalTimestamp(QDate(2024, 7, 9), QTime(15, 30, 1))
                                   << QStringLiteral("09.07.2024 15:30:01");
    }
    void cardDate()
    {
        QFETCH(LocalTimestamp, timestamp);
        QFETCH(QString, text);
        QCOMPARE(LogListModel::dateText(timestamp), text);
    }

    void suggestedFileName_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("name");
        QTest::newRow("csv") << kExportTime << "csv"
                             << "ostrevan_logs_20240305_080409.csv";
        QTest::newRow("json, milliseconds dropped") << QDateTime(QDate(2024, 11, 30), QTime(23, 59, 59, 999)) << "json"
                                                    << "ostrevan_logs_20241130_235959.json";
    }
    void suggestedFileName()
    {
        // The time comes in as an argument, so the name can be tested without a screen or a clock.
        QFETCH(QDateTime, now);
        QFETCH(QString, extension);
        QFETCH(QString, name);
        QCOMPARE(LogViewerScreenState::suggestedFileName(now, extension), name);
    }

    void cancelledOrDismissedDialogsChangeAndShowNothing_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<Answer>("firstAnswer");
        QTest::addColumn<Answer>("saveAnswer");
        // How many dialogs the operation may open before it stops. It tells a cancelled save
        // dialog, which is the second one, from an export that ended at the choice of format.
        QTest::addColumn<int>("dialogs");

        QTest::newRow("delete: cancel") << true << Answer(false) << Answer() << 1;
        QTest::newRow("delete: click outside or Escape") << true << Answer() << Answer() << 1;
        QTest::newRow("export: cancel, click outside or Escape") << false << Answer() << Answer() << 1;
        QTest::newRow("export: save dialog cancelled") << false << Answer("csv") << Answer() << 2;
        // A choice that is none of the known formats ends the export quietly, before the save
        // dialog, so one dialog is counted.
        QTest::newRow("export: unknown choice") << false << Answer("pdf") << Answer() << 1;
    }
    void cancelledOrDismissedDialogsChangeAndShowNothing()
    {
        QFETCH(bool, deleting);
        QFETCH(Answer, firstAnswer);
        QFETCH(Answer, saveAnswer);
        QFETCH(int, dialogs);

        Viewer viewer(kTwoEntries);
        const std::optional<QString> before = rawLog(viewer.store);
        viewer.open();
        // Created after the first load, so that it counts only what the operation itself causes.
        QSignalSpy loading(viewer.screen.get(), &LogViewerScreenState::isLoadingChanged);
        // The delete and the format dialog get the same first answer, because a row runs one of
        // the two operations and opens just one of them.
        viewer.answer(viewer.screen->deleteDialog(), firstAnswer);
        viewer.answer(viewer.screen->formatDialog(), firstAnswer);
        viewer.answer(viewer.screen->saveDialog(), saveAnswer);

        QCoro::waitFor(deleting ? TestAccess::clearLogs(*viewer.screen) : TestAccess::exportLogs(*viewer.screen));

        QCOMPARE(viewer.dialogsOpened, dialogs);
        QCOMPARE(viewer.snacks, QStringList());
        QCOMPARE(rawLog(viewer.store), before);
        QCOMPARE(viewer.rows().size(), 2);
        QCOMPARE(loading.count(), 0);
        QCOMPARE(viewer.clipboard.writes, 0);
        QCOMPARE(viewer.exportedFiles(), QStringList());
    }

    void clipboardExportIsThePlainTextExport()
    {
        Viewer viewer(kTwoEntries);
        viewer.open();
        viewer.exportAs(QStringLiteral("clipboard"));

        // The expected text comes from the service, so this test checks that the screen passes it
        // on unchanged. What the format looks like is not decided here.
        const QString expected = QCoro::waitFor(viewer.service.exportLogs());
        QCOMPARE(viewer.clipboard.writes, 1);
        QCOMPARE(viewer.clipboard.text, expected);
        QVERIFY(!viewer.clipboard.text.endsWith(u'\n'));
        QCOMPARE(viewer.snacks, QStringList{QStringLiteral("Logs copied to clipboard")});
    }

    void fileExportWritesTheFormatByteForByte_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("typedName");
        // The save dialog may hand back a file URL or a plain path, and both must lead to the same
        // file.
        QTest::addColumn<bool>("asUrl");
        QTest::addColumn<QByteArray>("existing");

        QTest::newRow("csv, suggested name") << "csv"
                                             << "ostrevan_logs_20240305_080409.csv" << true << QByteArray();
        QTest::newRow("json, suggested name") << "json"
                                              << "ostrevan_logs_20240305_080409.json" << true << QByteArray();
        QTest::newRow("csv, typed without extension") << "csv"
                                                      << "ostrevan export" << true << QByteArray();
        QTest::newRow("json, other extension, plain path") << "json"
                                                           << "ostrevan.txt" << false << QByteArray();
        // The old content is far longer than the export. If the file were overwritten without
        // being emptied first, the rest would remain behind the new text and the comparison of all
        // bytes would fail.
        QTest::newRow("replacing a longer file")
            << "csv"
            << "ostrevan_old.csv" << true << QByteArray(100000, 'x') + "\xef\xbb\xbf";
    }
    void fileExportWritesTheFormatByteForByte()
    {
        QFETCH(QString, format);
        QFETCH(QString, typedName);
        QFETCH(bool, asUrl);
        QFETCH(QByteArray, existing);

        Viewer viewer(kTwoEntries);
        const QString path = viewer.dir.filePath(typedName);
        if (!existing.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(existing);
        }
        viewer.open();
        // Matters to the row with an existing file, where the export would otherwise wait for this
        // answer. In the other rows the question is not asked.
        viewer.answer(viewer.screen->replaceDialog(), QVariant(true));
        viewer.exportAs(format, asUrl ? QVariant(QUrl::fromLocalFile(path)) : QVariant(path));

        QCOMPARE(viewer.saveRequests.size(), 1);
        const QVariantMap request = viewer.saveRequests.first().toMap();
        QCOMPARE(request.value("title").toString(), QStringLiteral("Save Logs"));
        // The suggestion depends on the clock and the format alone, so it is the same in each row
        // whatever name is typed afterwards.
        QCOMPARE(request.value("fileName").toString(), "ostrevan_logs_20240305_080409." + format);
        QCOMPARE(request.value("extension").toString(), format);
        QCOMPARE(request.value("nameFilter").toString(), format.toUpper() + " (*." + format + ")");

        const QString text =
            QCoro::waitFor(format == "csv" ? viewer.service.exportLogsAsCsv() : viewer.service.exportLogsAsJson());
        const QByteArray written = fileBytes(path);
        // No byte order mark may come first. Checked by itself, so that a failure names the cause
        // instead of showing only that the bytes differ.
        QVERIFY(!written.startsWith("\xef\xbb\xbf"));
        QCOMPARE(written, text.toUtf8());
        QCOMPARE(viewer.exportedFiles(), QStringList{typedName}); // nothing added to the name
        QCOMPARE(viewer.snacks, QStringList{"Logs saved: " + QDir::toNativeSeparators(path)});
    }

    // The app asks before a file is replaced, whatever the platform's dialog does, and a
    // name handed back without a folder lies in the folder the dialog started in.
    void savingAsksBeforeReplacingAndNamesTheWholePath_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<Answer>("replace");
        QTest::addColumn<bool>("relative");
        QTest::addColumn<bool>("written");
        QTest::newRow("new file: nothing asked") << false << Answer() << false << true;
        QTest::newRow("existing file, answered no") << true << Answer() << false << false;
        QTest::newRow("existing file, answered yes") << true << Answer(true) << false << true;
        QTest::newRow("bare name") << false << Answer() << true << true;
    }
    void savingAsksBeforeReplacingAndNamesTheWholePath()
    {
        QFETCH(bool, exists);
        QFETCH(Answer, replace);
        QFETCH(bool, relative);
        QFETCH(bool, written);

        Viewer viewer(kTwoEntries);
        viewer.open();
        const QString startFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // With a bare name the file is written to the documents folder and not to the temporary
        // one. The process number keeps test runs at the same time from using the same file.
        const QString name = QStringLiteral("ostrevan-replace-test-%1.csv").arg(QCoreApplication::applicationPid());
        const QString path = relative ? QDir(startFolder).filePath(name) : viewer.dir.filePath(name);
        // The documents folder need not exist on a test machine, and an export does not create
        // missing folders.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        // Runs on every way out, including a failed check, so that nothing stays behind in the
        // documents folder. If no file was written, the removal simply has no effect.
        const auto removeFile = qScopeGuard([&] { QFile::remove(path); });
        if (exists) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Unlike any export, so the checks below can tell a replaced file from an untouched
            // one.
            file.write("test report, not a log");
        }
        QVariantList replaceQuestions;
        QObject::connect(viewer.screen->replaceDialog(), &DialogChannel::openRequested,
                         [&](const QVariant &asked) { replaceQuestions << asked; });
        viewer.answer(viewer.screen->replaceDialog(), replace);
        viewer.exportAs("csv", QVariant(relative ? name : path));

        QCOMPARE(viewer.saveRequests.first().toMap().value("folder").toUrl(), QUrl::fromLocalFile(startFolder));
        // The question must carry the full path in the platform's own notation, and must be asked
        // exactly once if the file exists and not at all otherwise.
        QCOMPARE(replaceQuestions, exists ? QVariantList{QDir::toNativeSeparators(path)} : QVariantList());
        const QString text = QCoro::waitFor(viewer.service.exportLogsAsCsv());
        // Works in both directions: the file must equal the export where writing was allowed, and
        // must differ from it where the answer was no. A missing file would also differ, so the
        // next check looks at the old content.
        QCOMPARE(fileBytes(path) == text.toUtf8(), written);
        if (exists && !written)
            QCOMPARE(fileBytes(path), QByteArray("test report, not a log"));
        QCOMPARE(viewer.snacks, written ? QStringList{"Logs saved: " + QDir::toNativeSeparators(path)} : QStringList());
    }

    void unwritablePathShowsErrorSaving_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::newRow("inside a missing folder") << "missing/ostrevan.csv";
        QTest::newRow("a folder") << "ostrevan-folder";
    }
    void unwritablePathShowsErrorSaving()
    {
        QFETCH(QString, relativePath);
        Viewer viewer(kTwoEntries);
        // Made in both rows but used as the target in one. There the path exists and is still no
        // file that can be opened for writing.
        QVERIFY(QDir(viewer.dir.path()).mkpath(QStringLiteral("ostrevan-folder")));
        const QString path = viewer.dir.filePath(relativePath);
        viewer.open();
        // No answer is set for the replace dialog, so the test relies on the error coming without
        // that question.
        viewer.exportAs(QStringLiteral("csv"), QVariant(QUrl::fromLocalFile(path)));

        QCOMPARE(viewer.snacks.size(), 1);
        // Stops at the opening bracket, because the reason inside it is worded by the system. The
        // closing bracket is checked separately.
        const QString expected =
            "Error saving: Exception: Cannot write file, path = '" + QDir::toNativeSeparators(path) + "' (";
        QVERIFY2(viewer.snacks.first().startsWith(expected), qPrintable(viewer.snacks.first()));
        QVERIFY(viewer.snacks.first().endsWith(u')'));
        QVERIFY(!QFileInfo(path).isFile());
    }

    void clipboardFailureShowsErrorExporting()
    {
        Viewer viewer(kTwoEntries);
        // Set before the export, so that the write itself fails. The notice then begins with
        // "Error exporting", while a file that can't be written gives "Error saving".
        viewer.clipboard.failure = serviceException(QStringLiteral("Clipboard unavailable"));
        viewer.open();
        viewer.exportAs(QStringLiteral("clipboard"));
        QCOMPARE(viewer.snacks, QStringList{QStringLiteral("Error exporting: Exception: Clipboard unavailable")});
    }

    void confirmedDeleteEmptiesTheLogAndTheList()
    {
        Viewer viewer(kTwoEntries);
        viewer.open();
        QSignalSpy loading(viewer.screen.get(), &LogViewerScreenState::isLoadingChanged);
        viewer.answer(viewer.screen->deleteDialog(), QVariant(true));

        QCoro::waitFor(TestAccess::clearLogs(*viewer.screen));

        // Deleting removes the value altogether, so the log counts as never written and is not
        // stored as an empty list.
        QCOMPARE(rawLog(viewer.store), std::nullopt);
        QCOMPARE(loading.count(), 0); // emptied on the log's word, not read again
        QVERIFY(!viewer.screen->isLoading());
        QVERIFY(viewer.screen->isEmpty());
        QVERIFY(!viewer.screen->exportEnabled());
        QVERIFY(!viewer.screen->deleteEnabled());
        QCOMPARE(viewer.snacks, QStringList());
    }

    void failedDeleteKeepsTheLogAndSaysWhy()
    {
        Viewer viewer(kTwoEntries);
        const std::optional<QString> before = rawLog(viewer.store);
        viewer.open();
        // A folder where the store marks a write under way: the store still reads, yet no write
        // goes through.
        QVERIFY(QDir().mkpath(viewer.store.filePath() + QStringLiteral(".writing")));
        QSignalSpy loading(viewer.screen.get(), &LogViewerScreenState::isLoadingChanged);
        viewer.answer(viewer.screen->deleteDialog(), QVariant(true));

        QCoro::waitFor(TestAccess::clearLogs(*viewer.screen));

        // The reason is the store's own, which names the file.
        const QString reason = waitForError(viewer.service.clearLogs());
        // The same deletion, run directly on the service, fails for the same reason and supplies
        // the text that the notice must show. The file name in it makes sure that the store
        // refused, and not something else.
        QVERIFY2(reason.contains(viewer.store.filePath()), qPrintable(reason));
        QCOMPARE(viewer.snacks, QStringList{"Error: " + reason});
        QCOMPARE(rawLog(viewer.store), before);
        QCOMPARE(viewer.rows().size(), 2);
        QCOMPARE(loading.count(), 0);
        // The list still holds its entries after the failure, so the operator can try again.
        QVERIFY(viewer.screen->deleteEnabled());
    }

    // The log announces each entry it has stored; the open list takes it from there, in front,
    // without reading the log again: an entry written to the file behind the service's back
    // stays unseen until the list is refreshed.
    void aStoredEntryReachesTheOpenList_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<LogListModel::Outcome>("outcome");
        // Both stored entries and the added one are judged by the filter. Failures give 2 rows,
        // the first stored entry and the added one. Passes give 1, the second stored entry. The
        // search for 000505 also finds that one alone.
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<bool>("addedShown");
        QTest::newRow("no filter") << QString() << LogListModel::Outcome::All << 3 << true;
        QTest::newRow("search matches it") << "meanwhile" << LogListModel::Outcome::All << 1 << true;
        QTest::newRow("search misses it") << "000505" << LogListModel::Outcome::All << 1 << false;
        QTest::newRow("failures shown") << QString() << LogListModel::Outcome::Failure << 2 << true;
        QTest::newRow("passes shown") << QString() << LogListModel::Outcome::Success << 1 << false;
    }
    void aStoredEntryReachesTheOpenList()
    {
        QFETCH(QString, search);
        QFETCH(LogListModel::Outcome, outcome);
        QFETCH(int, rowsAfter);
        QFETCH(bool, addedShown);
        Viewer viewer(kTwoEntries);
        viewer.open();
        viewer.screen->setSearchText(search);
        viewer.screen->setOutcome(outcome);
        QSignalSpy loading(viewer.screen.get(), &LogViewerScreenState::isLoadingChanged);
        // An insertion without a reset is what lets a view keep its place, so both signals are
        // watched.
        QSignalSpy inserted(viewer.screen->logs(), &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(viewer.screen->logs(), &QAbstractItemModel::modelReset);
        const LogEntry behindItsBack(QStringLiteral("written by hand"), QString(), false, LocalTimestamp::now());
        // Goes straight into the store, so the service announces nothing. The log now holds three
        // entries while the open list still shows the two it has loaded.
        storeRawLog(viewer.store, StoredLogs::encode(QList<LogEntry>{behindItsBack} + kTwoEntries));

        const LogEntry added(QStringLiteral("added meanwhile"), QString(), false, LocalTimestamp::now());
        QCoro::waitFor(viewer.service.addLog(added));

        QCOMPARE(loading.count(), 0);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(inserted.count(), addedShown ? 1 : 0);
        QCOMPARE(viewer.rows().size(), rowsAfter);
        // Without a search all three known entries match, whichever outcome is chosen. In the rows
        // with a search every outcome is shown, so the matches equal the rows.
        QCOMPARE(viewer.screen->matchingCount(), search.isEmpty() ? 3 : rowsAfter);
        QCOMPARE(viewer.rows().first().at(2).toString() == added.scannedText(), addedShown);
        viewer.exportAs(QStringLiteral("clipboard"));
        // The export must equal the service's own, although the list may be filtered and does not
        // know the entry written by hand.
        QCOMPARE(viewer.clipboard.text, QCoro::waitFor(viewer.service.exportLogs()));

        // A refresh reads the log as stored.
        viewer.screen->setSearchText(QString());
        viewer.screen->setOutcome(LogListModel::Outcome::All);
        QCoro::waitFor(TestAccess::loadLogs(*viewer.screen));
        // The two original entries, the one written by hand and the added one.
        QCOMPARE(viewer.rows().size(), 4);
    }

    // At the store's limit the oldest row goes as the newest comes, as in the store.
    void theOpenListKeepsTheLogsLimit()
    {
        QList<LogEntry> full;
        // The texts are the positions, so the first row is "0" and the last is the limit minus
        // one. This shows below which entry was dropped.
        for (int i = 0; i < LogService::maxEntries; ++i)
            full.append(LogEntry(QString::number(i), QString(), i % 2 == 0, LocalTimestamp::now()));
        Viewer viewer(full);
        viewer.open();
        QSignalSpy removed(viewer.screen->logs(), &QAbstractItemModel::rowsRemoved);
        QCoro::waitFor(viewer.service.addLog(LogEntry(QStringLiteral("newest"), QString(), true, LocalTimestamp::now())));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(viewer.rows().size(), LogService::maxEntries);
        QCOMPARE(viewer.rows().first().at(2).toString(), QStringLiteral("newest"));
        // The entry at the end, limit - 1, has gone, so its neighbour limit - 2 is now last.
        QCOMPARE(viewer.rows().last().at(2).toString(), QString::number(LogService::maxEntries - 2));
        // The list drops its row by itself and the store drops its own. Comparing both in full
        // shows that they have not drifted apart.
        QCOMPARE(viewer.screen->logs()->entries(), QCoro::waitFor(viewer.service.getLogs()));
    }

    // Results that arrive after the screen has closed change nothing and show nothing.
    void closingTheScreenMidOperationIsQuiet_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("load") << "load";
        QTest::newRow("clipboard export") << "clipboard";
        QTest::newRow("file export") << "csv";
    }
    void closingTheScreenMidOperationIsQuiet()
    {
        QFETCH(QString, operation);
        Viewer viewer(kTwoEntries);
        viewer.open();
        const QString path = viewer.dir.filePath(QStringLiteral("ostrevan.csv"));
        // The operation's name serves as the format too. A load opens no dialog, so these answers
        // are then not used.
        viewer.answer(viewer.screen->formatDialog(), QVariant(operation));
        viewer.answer(viewer.screen->saveDialog(), QVariant(path));

        // Holds the store's queue until the screen is gone.
        QSemaphore gate;
        QFuture<void> held = viewer.store.run([&gate](SettingsAccess &) { gate.acquire(); });
        // Started while the queue is held, so the operation is still unfinished when the screen
        // closes.
        QCoro::Task<> task = operation == "load" ? TestAccess::loadLogs(*viewer.screen) : TestAccess::exportLogs(*viewer.screen);
        if (operation != "load") {
            // Waiting also runs the event loop, which the delayed answers need. A file export
            // answers two dialogs, a clipboard export one.
            QTRY_COMPARE(viewer.dialogsAnswered, operation == "csv" ? 2 : 1);
            // The last answer resumes the operation through a queued call: deliver it, so that
            // the operation waits on the held store, not on the dialog.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        }
        // The order is the point of this test: the screen goes while its coroutine is suspended,
        // then the gate opens, then the coroutine runs to its end. From here on it must not touch
        // the screen.
        viewer.screen.reset();
        gate.release();
        held.waitForFinished();
        QCoro::waitFor(std::move(task));

        QCOMPARE(viewer.snacks, QStringList());
        // What the operator asked for outside the screen still happens.
        QCOMPARE(viewer.clipboard.writes, operation == "clipboard" ? 1 : 0);
        QCOMPARE(QFileInfo::exists(path), operation == "csv");
    }

    // The screen as the operator sees it, offscreen: cards or the empty text, and the
    // buttons and dialogs wired to the state.
    void screenDrawsTheLogAndForwardsToTheState_data()
    {
        QTest::addColumn<QList<LogEntry>>("entries");
        QTest::newRow("empty") << QList<LogEntry>();
        QTest::newRow("two entries") << kTwoEntries;
        QTest::newRow("an entry of 1 MB") << QList<LogEntry>{kTwoEntries[0], longEntry()};
    }
    void screenDrawsTheLogAndForwardsToTheState()
    {
        QFETCH(QList<LogEntry>, entries);
        SettingsStore &store = _station->store();
        // The rows share the station's store, so each sets its own start. The empty row passes no
        // value, which also clears what an earlier row left.
        storeRawLog(store, entries.isEmpty() ? std::nullopt : std::optional(StoredLogs::encode(entries)));

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        // The viewer is pushed on top of an empty first page, so the stack is 2 deep while it is
        // open and going back can be seen as a depth of 1. The push is immediate, so no transition
        // has to be waited for.
        component.setData(R"(
            import QtQuick
            import QtQuick.Controls
            import Ostrevan
            ApplicationWindow {
                width: 800
                height: 600
                visible: true
                StackView {
                    id: navigation
                    objectName: "navigation"
                    anchors.fill: parent
                    initialItem: Item {}
                }
                Component {
                    id: viewer
                    LogViewerScreen {
                        stack: navigation
                    }
                }
                function openViewer() {
                    return navigation.push(viewer, {}, StackView.Immediate)
                }
            }
        )",
                          QUrl(QStringLiteral("qrc:/test/Window.qml")));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        // Popups and input events need a window that is really shown, even on an offscreen
        // platform.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVariant pageValue;
        QMetaObject::invokeMethod(root.get(), "openViewer", Q_RETURN_ARG(QVariant, pageValue));
        auto *page = pageValue.value<QQuickItem *>();
        QVERIFY(page);
        auto *state = page->property("state").value<LogViewerScreenState *>();
        QVERIFY(state);
        QTRY_VERIFY(!state->isLoading());
        QQuickItem *content = window->contentItem();

        QCOMPARE(findItem(content, "emptyText")->isVisible(), entries.isEmpty());
        QCOMPARE(findItem(content, "logList")->isVisible(), !entries.isEmpty());
        QVERIFY(findItem(content, "refreshButton")->isEnabled());
        QCOMPARE(findItem(content, "exportButton")->isEnabled(), !entries.isEmpty());
        QCOMPARE(findItem(content, "deleteButton")->isEnabled(), !entries.isEmpty());
        if (entries.isEmpty())
            return;

        // The list creates its cards some time after the load has ended, so the first look at them
        // has to wait. The checks after it can read at once.
        QTRY_COMPARE(findItems(content, "foundText").size(), 2);
        QStringList scanned, found;
        for (QQuickItem *label : findItems(content, "scannedText"))
            scanned << label->property("text").toString();
        for (QQuickItem *label : findItems(content, "foundText"))
            found << label->property("text").toString();
        QCOMPARE(scanned, (QStringList{"Scanned: " + entries[0].scannedText(),
                                       "Scanned: " + LogListModel::shownText(entries[1].scannedText())}));
        QCOMPARE(found, (QStringList{"Found: ", "Found: " + LogListModel::shownText(entries[1].foundText())}));
        QCOMPARE(findItems(content, "dateText").first()->property("text").toString(), "05.03.2024 08:05:00");
        QCOMPARE(findItems(content, "resultText").first()->property("text").toString(), "Error");

        // The delete dialog: Escape and a click outside count as no, the delete button as yes.
        auto *deleteButton = findItem(content, "deleteButton");
        // A popup is a QObject but not an item, so the search through the visual tree can't find
        // it. Its buttons are items and are found with findItem().
        auto *deleteDialog = page->findChild<QObject *>("deleteDialog");
        QVERIFY(deleteDialog);
        QSignalSpy deleteAnswers(state->deleteDialog(), &DialogChannel::closed);
        // Sends the button's signal directly, which keeps the test independent of where the layout
        // places it.
        QMetaObject::invokeMethod(deleteButton, "clicked");
        QTRY_VERIFY(deleteDialog->property("opened").toBool());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!deleteDialog->property("visible").toBool());
        QMetaObject::invokeMethod(deleteButton, "clicked");
        QTRY_VERIFY(deleteDialog->property("opened").toBool());
        // A point near the lower left corner, which the open dialog does not cover.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(5, window->height() - 5));
        QTRY_VERIFY(!deleteDialog->property("visible").toBool());
        // Each dismissal closes the channel once, with false and no value. A third or missing
        // entry here would mean that a dialog answered twice or not at all.
        QCOMPARE(deleteAnswers, (QList<QVariantList>{{false, QVariant()}, {false, QVariant()}}));
        QVERIFY(rawLog(store).has_value());

        // The format dialog's CSV row opens the save dialog with one filter and the suggested name.
        if (systemDrawsTheDialogs())
            QSKIP("The save dialog is the system's own on this platform: no test can answer it");
        // QSKIP leaves the test function, so everything from here on, the confirmed deletion and
        // the keys included, runs only where the dialogs can be operated.
        auto *formatDialog = page->findChild<QObject *>("formatDialog");
        auto *saveDialog = page->findChild<QObject *>("saveDialog");
        QVERIFY(formatDialog && saveDialog);
        QMetaObject::invokeMethod(findItem(content, "exportButton"), "clicked");
        QTRY_VERIFY(formatDialog->property("opened").toBool());
        QQuickItem *csvRow = findItem(content, "csvRow");
        QVERIFY(csvRow);
        QMetaObject::invokeMethod(csvRow, "clicked");
        QTRY_VERIFY(saveDialog->property("visible").toBool());
        QCOMPARE(saveDialog->property("title").toString(), QStringLiteral("Save Logs"));
        QCOMPARE(saveDialog->property("nameFilters").toStringList(), QStringList{"CSV (*.csv)"});
        // With a default ending the dialog would add to a typed name, and the app takes names as
        // they are typed.
        QCOMPARE(saveDialog->property("defaultSuffix").toString(), QString());
        QVERIFY(saveDialog->property("selectedFile").toUrl().toString().endsWith(".csv"));
        // Only the beginning and the ending are compared, because this screen has not been given
        // the fixed time.
        QVERIFY(saveDialog->property("selectedFile").toUrl().fileName().startsWith("ostrevan_logs_"));
        QSignalSpy saveAnswers(state->saveDialog(), &DialogChannel::closed);
        QMetaObject::invokeMethod(saveDialog, "reject");
        QTRY_VERIFY(!saveDialog->property("visible").toBool());
        activateAfterDialog(window);
        QCOMPARE(saveAnswers.size(), 1);
        QCOMPARE(saveAnswers.first().first().toBool(), false);

        // The clipboard row: the text goes to the clipboard and the notice shows at the bottom.
        QMetaObject::invokeMethod(findItem(content, "exportButton"), "clicked");
        QTRY_VERIFY(formatDialog->property("opened").toBool());
        QMetaObject::invokeMethod(findItem(content, "clipboardRow"), "clicked");
        QTRY_VERIFY(findItem(content, "snackBar")->isVisible());
        QCOMPARE(findItem(content, "snackText")->property("text").toString(), "Logs copied to clipboard");
        // A second service on the same store gives the expected text without going through the
        // screen.
        LogService service(store);
        QCOMPARE(QGuiApplication::clipboard()->text(), QCoro::waitFor(service.exportLogs()));

        // The replace dialog names the file it asks about; only its replace button answers yes.
        auto *replaceDialog = page->findChild<QObject *>("replaceDialog");
        QVERIFY(replaceDialog);
        const QString existing = QStringLiteral("/srv/reports/ostrevan_logs.csv");
        // Opens the channel straight from the test, so no file has to exist at this path. The task
        // has to be kept, since its result is the answer.
        QCoro::Task<std::optional<QVariant>> dismissed = state->replaceDialog()->open(existing);
        QTRY_VERIFY(replaceDialog->property("opened").toBool());
        QCOMPARE(replaceDialog->property("path").toString(), existing);
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!replaceDialog->property("visible").toBool());
        // Dismissal gives no value, which is distinct from a value of false. The confirmed
        // question below gives true.
        QCOMPARE(QCoro::waitFor(std::move(dismissed)), std::nullopt);
        QCoro::Task<std::optional<QVariant>> confirmed = state->replaceDialog()->open(existing);
        QTRY_VERIFY(replaceDialog->property("opened").toBool());
        QMetaObject::invokeMethod(findItem(content, "confirmReplaceButton"), "clicked");
        QTRY_VERIFY(!replaceDialog->property("visible").toBool());
        QCOMPARE(QCoro::waitFor(std::move(confirmed)), std::optional<QVariant>(true));

        QMetaObject::invokeMethod(deleteButton, "clicked");
        QTRY_VERIFY(deleteDialog->property("opened").toBool());
        QQuickItem *confirm = findItem(content, "confirmDeleteButton");
        QVERIFY(confirm);
        QMetaObject::invokeMethod(confirm, "clicked");
        QTRY_VERIFY(findItem(content, "emptyText")->isVisible());
        // The two dismissals from above and this confirmation, which closes the channel with true
        // and the value true.
        QCOMPARE(deleteAnswers.size(), 3);
        QCOMPARE(deleteAnswers.last(), (QVariantList{true, true}));
        QCOMPARE(rawLog(store), std::nullopt);
        QVERIFY(!findItem(content, "exportButton")->isEnabled());

        // With no dialog open, Escape and Alt+Left go back as the arrow does.
        QTRY_VERIFY(!deleteDialog->property("visible").toBool());
        auto *navigation = root->findChild<QQuickItem *>(QStringLiteral("navigation"));
        QVERIFY(navigation);
        window->requestActivate();
        // Key events go to the active window, and the closed dialogs may have left it inactive.
        QVERIFY(QTest::qWaitForWindowActive(window));
        for (const QKeyCombination keys : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::AltModifier, Qt::Key_Left)}) {
            QTRY_COMPARE(navigation->property("depth").toInt(), 2);
            QTest::keyClick(window, keys.key(), keys.keyboardModifiers());
            QTRY_COMPARE(navigation->property("depth").toInt(), 1);
            // Opens the viewer again, so that the next key also starts from a depth of 2.
            QMetaObject::invokeMethod(root.get(), "openViewer", Q_RETURN_ARG(QVariant, pageValue));
        }
    }

private:
    // Built in initTestCase and released in cleanupTestCase, once its store is idle. References to
    // its app and store end with it.
    std::unique_ptr<TestStation> _station;
    MyApp *_app = nullptr;
};

// Starts a graphical application, which the windows, the key events and the system clipboard need.
// The included moc file is required because the test class is declared in a source file and not in
// a header.
QTEST_MAIN(TestLogViewer)
#include "tst_log_viewer.moc"
