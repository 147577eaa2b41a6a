// A serial scanner, played by the test on the other end of a real pseudo-terminal pair: the
// station opens the terminal's name (a link, so that a terminal opened again after a close
// is found under the same name, as an unplugged USB scanner comes back under its own).

#include "sanitizer_scale.h"
#include "scanner_station.h"
#include "app/my_app.h"
#include "scan/serial_line_reader.h"
#include "scan/serial_scanner.h"
#include "scan/serial_scanner_settings.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

// Exercises serial scanning at three depths: the line reader fed with byte blocks directly, the
// settings read from text and from a store, and complete stations that open a pseudo-terminal by
// its link. In the station tests, bytes written to the master end travel through the serial
// scanner to the screen, and a signal spy collects the decisions; reply bytes travel back to the
// same master end. Test, screen and spy share one event loop, so sending and receiving must keep
// that loop turning. The port tests wait for the Connected state before they send.
Q_DECLARE_METATYPE(LineEnding)
Q_DECLARE_METATYPE(ScanFlaw)

namespace {

// The scanner's end of a pseudo-terminal; the station opens `path`.
class PseudoScanner
{
public:
    explicit PseudoScanner(const QString &path) : _path(path) { open(); }
    ~PseudoScanner() { close(); }

    bool isOpen() const { return _master >= 0; }
    // Expects the master end to be closed, because the new descriptor overwrites the old one. Each
    // call makes a new terminal, often under another system name, and points the unchanged link at
    // it.
    void open()
    {
        int slave = -1;
        char name[256] = {};
        QVERIFY(::openpty(&_master, &slave, name, nullptr, nullptr) == 0);
        // Raw mode is what lets the bytes arrive as sent. The default line discipline would turn
        // CR into LF, hold input back until a line ends and echo it to the master, where it would
        // look like a reply from the station.
        termios raw{};
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
        ::close(slave);
        // The terminal holds a few kilobytes: a long send waits for the station to read them.
        ::fcntl(_master, F_SETFL, ::fcntl(_master, F_GETFL) | O_NONBLOCK);
        // A link cannot be made over an existing name, so the one left from the previous terminal
        // goes first. On the first call there is nothing to remove, and the result is ignored.
        QFile::remove(_path);
        QVERIFY(QFile::link(QString::fromLocal8Bit(name), _path));
    }
    // The scanner is unplugged: the station's reads fail.
    void close()
    {
        // The destructor calls this again after a test has closed the scanner itself. The -1 set
        // below keeps that second call from closing a descriptor number that may since belong to
        // something else.
        if (_master >= 0)
            ::close(_master);
        _master = -1;
    }
    // Returns when the terminal has taken the bytes, which is not yet when the station has decided
    // on them; callers wait for the decision separately.
    void send(QByteArrayView bytes)
    {
        qsizetype sent = 0;
        // A write may take only part of the block. If 4000 of 5000 bytes fit, sent becomes 4000
        // and the next write offers the remaining 1000 from that offset.
        while (sent < bytes.size()) {
            const ssize_t n = ::write(_master, bytes.data() + sent, size_t(bytes.size() - sent));
            // A full terminal is no failure. The station reads in this same event loop, so the
            // loop must turn here before there is room again; sleeping instead would wait forever.
            if (n < 0 && errno == EAGAIN) {
                QCoreApplication::processEvents();
                continue;
            }
            QVERIFY(n > 0);
            sent += n;
        }
    }
    // What the station wrote back, once `count` bytes have come (or the wait ran out).
    QByteArray received(qsizetype count)
    {
        QByteArray bytes;
        QDeadlineTimer deadline(10000);
        // Stops at count bytes or after ten seconds, and then gives what has come. One read takes
        // up to 256 bytes, so the result can be longer than count, and a caller's comparison also
        // notices surplus bytes that came along.
        while (bytes.size() < count && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            pollfd fd{_master, POLLIN, 0};
            // Waiting at most 10 ms at a time keeps the loop from spinning, yet returns soon
            // enough to let the station process its events and write its reply.
            if (::poll(&fd, 1, 10) > 0) {
                char buffer[256];
                const ssize_t n = ::read(_master, buffer, sizeof buffer);
                if (n > 0)
                    bytes.append(buffer, n);
            }
        }
        return bytes;
    }

private:
    QString _path;
    int _master = -1;
};

// Fields other than port and speed keep their defaults, so no reply bytes are set here. A
// pseudo-terminal does not pace its data by the speed.
SerialScannerSettings settingsFor(const QString &port)
{
    SerialScannerSettings settings;
    settings.port = port;
    settings.framing.baud = 115200;
    return settings;
}

QString labelNumber(int i)
{
    // The number is padded to six digits, so 7 becomes 000007. With a fixed width, sorting the
    // labels as text gives the same order as counting, which the thousand-label test relies on.
    return QStringLiteral("OV231699-C;9030-330-023;25/03;%1;450032383;100024860").arg(i, 6, 10, QLatin1Char('0'));
}

// A station whose screen takes the scans of a serial scanner on a pseudo-terminal.
struct SerialStation : ScreenStation
{
    // Member order matters: the path comes from the base's directory, the terminal is opened under
    // it, and only then does the constructor body start the serial scanner. Destruction runs
    // backwards, so the terminal outlives the object reading from it.
    QString port = dir.filePath("ttyScanner");
    PseudoScanner scanner{port};
    SerialScanner serial;
    QSignalSpy decided{&outcomes, &ScanOutcomes::scanDecided};

    // Settings with an empty port get the pseudo-terminal's defaults, since a caller cannot know
    // the path before the station's directory exists.
    explicit SerialStation(SerialScannerSettings settings = {})
    {
        // The report is in place before the folder is chosen, and the screen and the replies are
        // connected before the port is started, so no early line or verdict goes past them.
        writeFile(reports + "/" + kReportName, report("000505", "450032383", kLabel).toUtf8());
        chooseFolder();
        screen->listenTo(&serial);
        serial.answerVerdicts(outcomes);
        // A short interval keeps the tests that unplug and replug the scanner quick.
        serial.setRetryInterval(50);
        if (settings.port.isEmpty())
            settings = settingsFor(port);
        serial.start(settings);
    }
    // Takes the outcome from the first argument of the i-th signal, in the order the decisions
    // came. The index must be below decided.size(), so tests wait for that size first.
    ScanOutcome outcome(int i) const { return decided.at(i).first().value<ScanOutcome>(); }
};

} // namespace

// QtTest runs a test once for each row that the slot of the same name ending in _data adds, and
// each run builds its own reader or station, so no bytes carry over between rows.
class TestSerialScanner : public QObject
{
    Q_OBJECT

private slots:
    void linesAreCutAtTheirEndingsWhateverTheReads_data()
    {
        QTest::addColumn<LineEnding>("ending");
        QTest::addColumn<QList<QByteArray>>("reads");
        QTest::addColumn<QStringList>("lines");
        // The text that has come without an ending after the last read; empty means that nothing
        // may be left over.
        QTest::addColumn<QString>("waiting");
        const QByteArray a = "A;B;C;D;E", b = "F;G;H;I;J";
        QTest::newRow("CR") << LineEnding::Any << QList<QByteArray>{a + "\r" + b + "\r"} << QStringList{a, b} << "";
        QTest::newRow("LF") << LineEnding::Any << QList<QByteArray>{a + "\n" + b + "\n"} << QStringList{a, b} << "";
        QTest::newRow("CRLF") << LineEnding::Any << QList<QByteArray>{a + "\r\n" + b + "\r\n"} << QStringList{a, b}
                              << "";
        // An LF that opens a read belongs to the CR that closed the one before. Three reads give
        // two lines here, and the last LF, alone in its read, leaves nothing waiting.
        QTest::newRow("CRLF, cut between CR and LF")
            << LineEnding::Any << QList<QByteArray>{a + "\r", "\n" + b + "\r", "\n"} << QStringList{a, b} << "";
        QTest::newRow("split across reads")
            << LineEnding::Any << QList<QByteArray>{"A;B;", "C;D", ";E\r"} << QStringList{a} << "";
        QTest::newRow("byte by byte") << LineEnding::Any
                                      << [&] {
                                             QList<QByteArray> bytes;
                                             for (const char c : a + "\r\n")
                                                 bytes << QByteArray(1, c);
                                             return bytes;
                                         }()
                                      << QStringList{a} << "";
        // The two bytes C3 A4 are one character. Decoding each read by itself would see two broken
        // halves, so the bytes have to be joined before they are decoded.
        QTest::newRow("a UTF-8 character split across reads")
            << LineEnding::Any << QList<QByteArray>{"M\xc3", "\xa4rz\r"} << QStringList{"M\u00e4rz"} << "";
        // A line of nothing but spaces counts as blank too, so of all these endings only the one
        // after the label gives a line.
        QTest::newRow("blank lines are no scans")
            << LineEnding::Any << QList<QByteArray>{"\r\n\r\n" + a + "\n\n  \r"} << QStringList{a} << "";
        // With a fixed ending, the other control character is data: both labels come out as one
        // line with the CR between them.
        QTest::newRow("CRLF only: a lone CR stays inside")
            << LineEnding::CrLf << QList<QByteArray>{a + "\r" + b + "\r\n"} << QStringList{a + "\r" + b} << "";
        // The first line loses its trailing CR by trimming. The second label has no LF, so it is
        // no line yet and is expected as waiting text.
        QTest::newRow("LF only: CR is white space at the end")
            << LineEnding::Lf << QList<QByteArray>{a + "\r\n" + b} << QStringList{a} << QString(b);
        QTest::newRow("CR only") << LineEnding::Cr << QList<QByteArray>{a + "\n" + b + "\r"}
                                 << QStringList{a + "\n" + b} << "";
    }
    void linesAreCutAtTheirEndingsWhateverTheReads()
    {
        QFETCH(LineEnding, ending);
        QFETCH(QList<QByteArray>, reads);
        QFETCH(QStringList, lines);
        QFETCH(QString, waiting);
        SerialLineReader reader(ending);
        QStringList got;
        // One reader takes all the reads of a row, because what it remembers between calls is the
        // thing under test.
        for (const QByteArray &read : reads) {
            for (const SerialLine &line : reader.feed(read)) {
                QCOMPARE(line.flaw, ScanFlaw::None);
                got << line.text;
            }
        }
        QCOMPARE(got, lines);
        // Cutting hands over the unfinished text marked Incomplete, or no value when nothing
        // waits.
        const std::optional<SerialLine> cut = reader.cut();
        QCOMPARE(cut.has_value(), !waiting.isEmpty());
        if (cut)
            QCOMPARE(*cut, (SerialLine{waiting, ScanFlaw::Incomplete}));
    }

    void bytesThatAreNotTextAreShownEscaped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        // The length is given because a literal with a NUL inside would otherwise end there: 11
        // counts the NUL and the closing CR.
        QTest::newRow("NUL") << QByteArray("A;B\0;C;D;E\r", 11) << "A;B\\x00;C;D;E";
        QTest::newRow("Latin-1 byte") << QByteArray("M\xe4rz;1;2;3;4\r") << "M\\xE4rz;1;2;3;4";
        // Decoding picks up right after the bad byte. C3 followed by a semicolon is cut short and
        // escaped, the semicolon stays, and the C3 A4 after it is a proper character.
        QTest::newRow("cut sequence, then valid text") << QByteArray("\xc3;\xc3\xa4\r") << "\\xC3;\u00e4";
        // C0 AF is a two-byte spelling of the slash, which UTF-8 forbids, so both bytes are
        // escaped rather than read as a slash.
        QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf\r") << "a\\xC0\\xAF";
        // These three bytes would encode U+D800, half of a surrogate pair and no character by
        // itself; each byte is escaped separately.
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80\r") << "\\xED\\xA0\\x80";
    }
    void bytesThatAreNotTextAreShownEscaped()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        SerialLineReader reader;
        const QList<SerialLine> lines = reader.feed(bytes);
        QCOMPARE(lines, (QList<SerialLine>{{shown, ScanFlaw::NotText}}));
    }

    void anEndlessLineGivesOneCutVerdict()
    {
        SerialLineReader reader;
        QList<SerialLine> lines;
        const QByteArray chunk(4000, 'x');
        // 262 chunks of 4000 bytes make 1,048,000. The status text further down names a limit of
        // 4096 characters, so the second chunk already crosses it and the other 260 must add no
        // further verdict.
        for (int i = 0; i < 262; ++i) // a megabyte, in the pieces a port reads
            lines << reader.feed(chunk);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().flaw, ScanFlaw::TooLong);
        QCOMPARE(lines.first().text, QString(SerialLineReader::maximumLineLength, 'x'));
        // Its end closes it, and the next line is a scan again.
        lines = reader.feed("xxx\rA;B;C;D;E\r");
        QCOMPARE(lines, (QList<SerialLine>{{"A;B;C;D;E", ScanFlaw::None}}));
        // Exactly the maximum is a whole line.
        lines = reader.feed(QByteArray(SerialLineReader::maximumLineLength, 'y') + "\r");
        QCOMPARE(lines, (QList<SerialLine>{{QString(SerialLineReader::maximumLineLength, 'y'), ScanFlaw::None}}));
    }

    void settingsTextsAreRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("normal");
        QTest::newRow("default") << "9600 8N1" << true << "9600 8N1";
        // Comma and space both separate speed from framing, and the parity letter may be small;
        // the text made from the result uses a space and a capital.
        QTest::newRow("comma, lower case") << "115200,7e2" << true << "115200 7E2";
        QTest::newRow("one and a half") << "19200 8O1.5" << true << "19200 8O1.5";
        QTest::newRow("no framing") << "9600" << false << "";
        QTest::newRow("nine data bits") << "9600 9N1" << false << "";
        QTest::newRow("words") << "fast" << false << "";
    }
    void settingsTextsAreRead()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, normal);
        const auto framing = SerialScannerSettings::framingFromText(text);
        QCOMPARE(framing.has_value(), valid);
        if (framing)
            QCOMPARE(SerialScannerSettings::textOf(*framing), normal);
        // Pairs of hex digits may be separated by spaces or commas and use either case, giving 1B,
        // 42 and 0D here. A single digit is half a byte and is refused. These checks do not depend
        // on the row.
        QCOMPARE(SerialScannerSettings::bytesFromHex("1B 42,0d"), std::optional<QByteArray>("\x1b\x42\x0d"));
        QCOMPARE(SerialScannerSettings::bytesFromHex("7"), std::nullopt);
        QCOMPARE(SerialScannerSettings::lineEndingFromText("CRLF"), std::optional(LineEnding::CrLf));
    }

    void storedSettingsAreLoadedAndBadOnesLeaveTheDefaults()
    {
        ScreenStation station;
        // Each write is awaited, so the store holds all five values before the load. Good and bad
        // values are mixed on purpose: the port is trimmed, the bad framing falls back to its
        // default and the bad reply stays empty, while the good ones beside them still count.
        QCoro::waitFor(station.store.setValue(SerialScannerSettings::portKey, " COM3 "));
        QCoro::waitFor(station.store.setValue(SerialScannerSettings::serialKey, "nonsense"));
        QCoro::waitFor(station.store.setValue(SerialScannerSettings::lineEndingKey, "lf"));
        QCoro::waitFor(station.store.setValue(SerialScannerSettings::replyPassKey, "06"));
        QCoro::waitFor(station.store.setValue(SerialScannerSettings::replyFailKey, "zz"));
        const SerialScannerSettings settings = QCoro::waitFor(SerialScannerSettings::load(station.store));
        QCOMPARE(settings.port, QString("COM3"));
        QCOMPARE(settings.framing, SerialScannerSettings::Framing{});
        QCOMPARE(settings.lineEnding, LineEnding::Lf);
        QCOMPARE(settings.replyPass, QByteArray("\x06"));
        QCOMPARE(settings.replyFail, QByteArray());
    }

    void aThousandLabelsAreAThousandEntries()
    {
        SerialStation station;
        QTRY_COMPARE(station.serial.state(), SerialScanner::State::Connected);
        // The comparisons below use count, since a sanitizer build may scale the thousand.
        constexpr int count = scaledForSanitizers(1000);
        for (int i = 0; i < count; ++i)
            station.scanner.send((labelNumber(i) + "\r\n").toUtf8());
        QTRY_COMPARE_WITH_TIMEOUT(station.decided.size(), count, 120000);
        // Each line once. Checks run side by side, so on a busy PC a later line's verdict may
        // come before an earlier one's.
        QStringList labels, expected;
        for (int i = 0; i < count; ++i) {
            labels << station.outcome(i).label;
            expected << labelNumber(i);
            QCOMPARE(station.outcome(i).origin, ScanOrigin::Serial);
        }
        // The expected list was built in ascending order and needs no sorting. Equal length and
        // equal sorted content together prove that no label was lost or came twice.
        labels.sort();
        QCOMPARE(labels, expected);
        // A log entry may be written after its verdict is announced, so the log gets a wait of its
        // own.
        QTRY_COMPARE_WITH_TIMEOUT(station.logs().size(), count, 60000);
    }

    void aLineSplitAcrossReadsIsOneScan()
    {
        SerialStation station;
        QTRY_COMPARE(station.serial.state(), SerialScanner::State::Connected);
        station.scanner.send(kLabel.left(20).toUtf8());
        // Gives the station time to read the first 20 characters alone. Without the pause both
        // parts could arrive in one read, and nothing would be split.
        QTest::qWait(100);
        QCOMPARE(station.decided.size(), 0);
        station.scanner.send((kLabel.mid(20) + "\r").toUtf8());
        QTRY_COMPARE(station.decided.size(), 1);
        QCOMPARE(station.outcome(0).label, kLabel);
        QVERIFY(station.outcome(0).passed);
    }

    void flawedLinesAreRedAndShowWhatCame_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("status");
        QTest::newRow("NUL") << (kLabel.left(10).toUtf8() + QByteArray(1, '\0') + kLabel.mid(10).toUtf8() + "\r")
                             << kLabel.left(10) + "\\x00" + kLabel.mid(10)
                             << "The scan holds bytes that are not text (shown as \\xNN) — scan the unit again";
        // FF occurs nowhere in valid UTF-8, so it is escaped alone and the label after it stays
        // readable.
        QTest::newRow("not UTF-8") << ("\xff" + kLabel.toUtf8() + "\r") << "\\xFF" + kLabel
                                   << "The scan holds bytes that are not text (shown as \\xNN) — scan the unit again";
        // No ending follows, so the verdict has to come from the length alone.
        QTest::newRow("a megabyte without an ending")
            << QByteArray(1024 * 1024, '7') << QString(SerialLineReader::maximumLineLength, '7')
            << "The scan goes on past 4096 characters and was cut — scan the unit again";
    }
    void flawedLinesAreRedAndShowWhatCame()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, label);
        QFETCH(QString, status);
        SerialStation station;
        QTRY_COMPARE(station.serial.state(), SerialScanner::State::Connected);
        station.scanner.send(bytes);
        QTRY_COMPARE(station.decided.size(), 1);
        QCOMPARE(station.outcome(0).label, label);
        QVERIFY(!station.outcome(0).passed);
        QCOMPARE(station.screen->statusMessage(), status);
        QCOMPARE(station.screen->verdict(), ScannerScreenState::Verdict::Error);
        // The next line is a scan again.
        station.scanner.send(("\r" + kLabel + "\r").toUtf8());
        // The CR sent ahead of the label ends the megabyte row's line, which is still open. After
        // the other rows it only makes a blank line, so every row arrives at exactly two
        // decisions.
        QTRY_COMPARE(station.decided.size(), 2);
        QVERIFY(station.outcome(1).passed);
        QTRY_COMPARE(station.logs().size(), 2);
    }

    void aPortClosedMidLineIsIncompleteAndComesBack()
    {
        SerialStation station;
        QSignalSpy states(&station.serial, &SerialScanner::stateChanged);
        QTRY_COMPARE(station.serial.state(), SerialScanner::State::Connected);
        station.scanner.send(kLabel.left(30).toUtf8());
        // The 30 characters should be with the station before the terminal goes away, since unread
        // bytes may be lost with it.
        QTest::qWait(50);
        station.scanner.close();
        QTRY_COMPARE(station.serial.state(), SerialScanner::State::Disconnected);
        // The disconnection itself turns the waiting part into a decision; no line ending ever
        // comes.
        QTRY_COMPARE(station.decided.size(), 1);
        QCOMPARE(station.outcome(0).label, kLabel.left(30));
        QCOMPARE(station.screen->statusMessage(), QString("Incomplete scan — scan the unit again"));
        // Tried again and again while it is away, without a word more.
        QTest::qWait(300);
        // 300 ms leave room for about six tries at the 50 ms interval. The count of two decisions
        // at the end also shows that these tries added none.
        QCOMPARE(station.serial.state(), SerialScanner::State::Disconnected);
        // Plugged in again: the station opens it by itself, and it scans.
        station.scanner.open();
        QTRY_COMPARE(station.serial.state(), SerialScanner::State::Connected);
        station.scanner.send((kLabel + "\r").toUtf8());
        QTRY_COMPARE(station.decided.size(), 2);
        QVERIFY(station.outcome(1).passed);
    }

    void theBarNamesTheDisconnectedPort()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("settings.ini"));
        MyApp app(store, {"en"});
        // The notice is compared in English, so the language must be loaded first.
        QTRY_COMPARE(app.languageCode(), QString("en"));
        app.reportSerialScanner(MyApp::ScannerNotice::Disconnected, "COM3");
        QVERIFY(app.notices().contains("Scanner on COM3 disconnected"));
        app.reportSerialScanner(MyApp::ScannerNotice::None);
        QVERIFY(app.notices().isEmpty());
    }

    void theScannerHearsEachVerdict()
    {
        SerialScannerSettings settings;
        SerialStation station(SerialScannerSettings{});
        settings = settingsFor(station.port);
        settings.replyPass = "\x06";
        settings.replyFail = "\x15\x15";
        // Starts the port a second time, now with reply bytes: the path they go with was known
        // only once the station had been built.
        station.serial.start(settings);
        QTRY_COMPARE(station.serial.state(), SerialScanner::State::Connected);
        station.scanner.send((kLabel + "\r").toUtf8());
        // Receiving turns the event loop itself, so the scan is decided and answered inside this
        // call.
        QCOMPARE(station.scanner.received(1), QByteArray("\x06"));
        station.scanner.send("A;B;C;D;E\r");
        QCOMPARE(station.scanner.received(2), QByteArray("\x15\x15"));
        // A scan from the keyboard is not the serial scanner's: it hears nothing of it.
        station.process(kLabel);
        QTest::qWait(100);
        // Silence can only be shown by waiting it out, so this call runs its full ten seconds.
        QCOMPARE(station.scanner.received(1), QByteArray());
    }

    void theKeyboardStaysLiveBesideThePort()
    {
        SerialStation station;
        QTRY_COMPARE(station.serial.state(), SerialScanner::State::Connected);
        station.screen->inputField()->typeText(kLabel + "\n");
        // The typed scan must be decided before the serial one is sent, otherwise the two outcomes
        // could swap places.
        QTRY_COMPARE(station.decided.size(), 1);
        QCOMPARE(station.outcome(0).origin, ScanOrigin::Wedge);
        station.scanner.send((kLabel + "\n").toUtf8());
        QTRY_COMPARE(station.decided.size(), 2);
        QCOMPARE(station.outcome(1).origin, ScanOrigin::Serial);
    }

    void aSerialScanOnTheLogViewerBringsTheScannerScreenBack()
    {
        QTemporaryDir dir;
        const QString reports = dir.filePath("reports");
        QDir().mkpath(reports);
        writeFile(reports + "/" + kReportName, report("000505", "450032383", kLabel).toUtf8());
        PseudoScanner scanner(dir.filePath("ttyScanner"));
        SerialScanner serial;
        serial.setRetryInterval(50);
        // The station keeps a pointer to the serial scanner, which is therefore declared first and
        // destroyed after it.
        TestStation station(StationSetup{.systemLanguages = {"en"}, .feed = &serial});
        SettingsStore &store = station.store();
        QCoro::waitFor(store.setValue(SettingsStore::csvDirectoryKey, reports));
        serial.start(settingsFor(dir.filePath("ttyScanner")));
        QSignalSpy decided(&station.outcomes(), &ScanOutcomes::scanDecided);

        QQmlApplicationEngine engine;
        engine.load(QUrl("qrc:/Ostrevan/Main.qml"));
        QVERIFY(!engine.rootObjects().isEmpty());
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QObject *stack = window->findChild<QObject *>("screenStack");
        // Waits until the folder is shown as chosen, because the scan later needs the report in it
        // to pass.
        QTRY_COMPARE(window->findChild<QQuickItem *>("folderLine")->property("text").toString(), reports);
        QQuickItem *logButton = window->findChild<QQuickItem *>("logButton");
        QVERIFY(logButton);
        // The click is given in window coordinates, so the button's centre is mapped from its own
        // coordinates to the scene.
        QTest::mouseClick(window, Qt::LeftButton, {},
                          logButton->mapToScene(QPointF(logButton->width() / 2, logButton->height() / 2)).toPoint());
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        QTRY_COMPARE(serial.state(), SerialScanner::State::Connected);
        scanner.send((kLabel + "\r").toUtf8());
        // Nothing is clicked here: the scan alone takes the stack from two screens back to one.
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
        QTRY_COMPARE(decided.size(), 1);
        QVERIFY(decided.first().first().value<ScanOutcome>().passed);
        // The card keeps a headline's last two words together with a no-break space.
        QTRY_COMPARE(window->findChild<QQuickItem *>("statusText")->property("text").toString().replace(QChar(0xA0), u' '),
                     QString("Validation successful! Text found in file."));
    }

    // A station closed while it still reads its serial scanner's settings: the read's end
    // reaches nothing of the station gone (the sanitizers' build sees any such touch).
    void aStationClosedWhileItReadsTheScannerSettings()
    {
        auto station = std::make_unique<TestStation>(QStringList{"en"});
        QCoro::waitFor(station->store().setValue(SerialScannerSettings::portKey, "/dev/nonexistent-scanner"));
        station->station().startSerialScanner();
        // No events are processed between the start and this reset, so the station goes away
        // before the event loop can finish the read.
        station.reset();
        // Several rounds let a completion that queues another one run to its end. Nothing is
        // compared; the test passes if no late completion crashes.
        for (int round = 0; round < 5; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
};

// Supplies main() with the application object and event loop the tests need. The include after it
// brings in the moc output, needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestSerialScanner)
#include "tst_serial_scanner.moc"
