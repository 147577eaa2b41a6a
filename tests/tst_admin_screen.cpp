// The administrator's page in the real window: closed behind the PIN (and without a stored PIN
// for good), locked for 30 s after five wrong PINs, and once open it stores the plant's settings
// and the running latch, sounds and shift counts take them at once. Nothing typed on it reaches
// the scanner's field.

#include "admin/admin_screen_state.h"
#include "admin/pin_attempts.h"
#include "app/my_app.h"
#include "test_station.h"
#include "app/record_counts.h"
#include "record/local_record.h"
#include "gate/fail_latch.h"
#include "l10n/app_localizations.h"
#include "record/plant_store.h"
#include "record/record_settings.h"
#include "scan/scan_outcomes.h"
#include "scan/scanner_screen_state.h"
#include "scan/scanner_setup.h"
#include "scan/serial_scanner_link.h"
#include "scan/station_clock.h"
#include "scanlog/stored_logs.h"
#include "scanlog/log_service.h"
#include "settings/admin_pin.h"
#include "settings/settings_store.h"
#include "shift/shift_counts.h"
#include "sound/audio_output_watch.h"
#include "sound/sound_cues.h"
#include "store_helpers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using Values = QMap<QString, QString>;

const QString kPin = "4711";
// Cheap to check: the cost of a hash is not the subject here.
constexpr int kFewIterations = 1000;
const QDateTime kNow(QDate(2026, 12, 16), QTime(10, 0));

// Every key the page reads or writes, and the hold the latch keeps.
const QStringList kKeys{AdminPin::hashKey,     FailLatch::enabledKey,       FailLatch::acknowledgementCodeKey,
                        FailLatch::reasonsKey, FailLatch::holdKey,          SoundCues::enabledKey,
                        SoundCues::volumeKey,  ShiftCounts::shiftStartsKey, ShiftCounts::resetAtKey,
                        RecordSettings::retentionDaysKey, PlantStore::plantStoreKey,
                        ScannerSetup::suffixKey, ScannerSetup::learnedSuffixKey, ScannerSetup::labelFieldCountKey};

// How long a save may take to be confirmed: it writes the settings, then every running part
// (the outputs too) reads them again, each a job of the store's, slow on a busy machine.
constexpr int kSaveMs = 15000;

// The serial scanner's keys, apart from the others: the page stores its framing and ending
// with every save once it reaches serial ports.
const QStringList kSerialKeys{SerialScannerSettings::portKey, SerialScannerSettings::serialKey,
                              SerialScannerSettings::lineEndingKey, SerialScannerSettings::replyPassKey,
                              SerialScannerSettings::replyFailKey};

// The station's serial scanner as the page sees it: the ports the test says the system has,
// and each start remembered; a start on a port the system has connects.
class FakeSerialScanner : public SerialScannerLink
{
public:
    const SerialScannerSettings &settings() const override { return _settings; }
    void start(const SerialScannerSettings &settings) override
    {
        _settings = settings;
        starts.append(settings);
        // As the port's own: closed first, then opened (or looked for) again.
        setState(State::Off);
        _portName = settings.port;
        if (!settings.enabled())
            return;
        const bool automatic = settings.port == SerialScannerSettings::autoPort;
        const auto found = std::find_if(ports.cbegin(), ports.cend(), [&](const SerialPortChoice &port) {
            return automatic ? port.scannerMaker : port.name == settings.port;
        });
        if (found != ports.cend())
            _portName = found->name;
        const bool opened = found != ports.cend() || reachable.contains(settings.port);
        setState(opened ? State::Connected : automatic ? State::NotFound : State::Disconnected);
    }
    QList<SerialPortChoice> availablePorts() const override { return ports; }

    QList<SerialPortChoice> ports;
    // Names the system does not list that open all the same (a link to a port).
    QStringList reachable;
    QList<SerialScannerSettings> starts;

private:
    SerialScannerSettings _settings;
};

// The running parts the page sets: the station's own, loaded from the store as its start loads them.
struct RunningParts
{
    Station &station;
    FailLatch &latch = station.latch();
    SoundCues &sound = station.sounds();
    LocalRecord &record = station.record().record();
    ShiftCounts &counts = station.shiftCounts();
    // On the standard clock, which the test drives.
    PinAttempts &attempts = station.pinAttempts();
    // A station with an audio output unless the test takes it away.
    AudioOutputWatch &audio = station.audioOutput();
    ScannerSetup &scanner = station.scannerSetup();
    FakeSerialScanner &serialScanner;

    RunningParts(Station &running, FakeSerialScanner &fake) : station(running), serialScanner(fake)
    {
        record.setQueuesForPlant(false);
        counts.setClock([] { return kNow; });
        QCoro::waitFor(latch.load());
        QCoro::waitFor(sound.loadSettings(station.store()));
        QCoro::waitFor(counts.load());
        QCoro::waitFor(scanner.load());
        serialScanner.ports = {{"/dev/ttyACM0", "Honeywell scanner", quint16(0x0C2E), true},
                               {"/dev/ttyS0", "", std::nullopt, false},
                               {"/dev/ttyUSB0", "FT232R USB UART", quint16(0x0403), false}};
        // As main() starts it: with what is stored.
        serialScanner.start(QCoro::waitFor(SerialScannerSettings::load(station.store())));
        serialScanner.starts.clear();
    }
};

void store(const Values &values)
{
    Station::current()->store()
        .run([values](SettingsAccess &access) {
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                access.write(it.key(), it.value());
        })
        .waitForFinished();
}

Values storedSerial()
{
    return Station::current()->store()
        .run([](SettingsAccess &access) {
            Values values;
            for (const QString &key : kSerialKeys)
                if (const std::optional<QString> value = access.read(key))
                    values.insert(key, *value);
            return values;
        })
        .result();
}

Values stored()
{
    return Station::current()->store()
        .run([](SettingsAccess &access) {
            Values values;
            for (const QString &key : kKeys)
                if (const std::optional<QString> value = access.read(key))
                    values.insert(key, *value);
            return values;
        })
        .result();
}

// What the running parts use, by the keys they are stored under.
Values running(const RunningParts &parts)
{
    QStringList starts;
    for (const QTime &start : parts.counts.shiftStarts())
        starts << start.toString("HH:mm");
    return {{FailLatch::enabledKey, parts.latch.enabled() ? "true" : "false"},
            {FailLatch::acknowledgementCodeKey, parts.latch.acknowledgementCode()},
            {FailLatch::reasonsKey, parts.latch.reasons().join('\n')},
            {SoundCues::enabledKey, parts.sound.enabled() ? "true" : "false"},
            {SoundCues::volumeKey, QString::number(parts.sound.volumePercent())},
            {ShiftCounts::shiftStartsKey, starts.join(',')}};
}

Values withoutPin(Values values)
{
    values.remove(AdminPin::hashKey);
    return values;
}

QVariant evaluate(QQuickItem *item, const QString &expression)
{
    QQmlExpression qml(qmlContext(item), item, expression);
    return qml.evaluate();
}

} // namespace

class TestAdminScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        StationClock::setStandard(&_clock);
    }
    void cleanupTestCase()
    {
        StationClock::setStandard(nullptr);
    }

    void init()
    {
        // A station of its own for each case, as a start makes it, with the test's serial scanner.
        _serialScanner = std::make_unique<FakeSerialScanner>();
        StationSetup setup;
        setup.systemLanguages = {QStringLiteral("en")};
        setup.serialScanner = _serialScanner.get();
        _station = std::make_unique<TestStation>(std::move(setup));
        _app = &_station->app();
        Station::current()->store()
            .run([](SettingsAccess &access) {
                for (const QString &key : kKeys + kSerialKeys)
                    access.remove(key);
            })
            .waitForFinished();
        storeRawLog(Station::current()->store(), std::nullopt);
    }
    void cleanup()
    {
        // A dialog left open is answered, so that the step awaiting it ends before its page goes.
        if (_window)
            for (AdminScreenState *admin : _window->findChildren<AdminScreenState *>()) {
                admin->resetDialog()->reject();
                admin->releaseDialog()->reject();
            }
        QTest::qWait(0);
        _engine.reset();
        _window = nullptr;
        _parts.reset();
        _station.reset();
        _serialScanner.reset();
        _app = nullptr;
    }

    // The page opens from the menu or its key, and Escape, Alt+Left or the arrow go back.
    void opensAndGoesBack_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::addColumn<QKeyCombination>("back"); // Key_unknown: the arrow
        QTest::newRow("F9, Escape") << false << QKeyCombination(Qt::Key_Escape);
        QTest::newRow("the menu, Alt+Left") << true << (Qt::AltModifier | Qt::Key_Left);
        QTest::newRow("F9, the arrow") << false << QKeyCombination(Qt::Key_unknown);
    }
    void opensAndGoesBack()
    {
        QFETCH(bool, fromMenu);
        QFETCH(QKeyCombination, back);
        start({{AdminPin::hashKey, AdminPin::hash(kPin, kFewIterations)}});
        if (fromMenu) {
            click(item("moreButton"));
            QTRY_VERIFY(popupOpen("overflowMenu"));
            QQuickItem *entry = menuEntry("overflowMenu", "adminEntry");
            QVERIFY(entry);
            const QString row = rowText(entry);
            QVERIFY2(row.contains("Administrator Settings") && row.contains("F9"), qPrintable(row));
            click(entry);
        } else {
            QTest::keyClick(_window, Qt::Key_F9);
        }
        AdminScreenState *admin = adminPage();
        QVERIFY(admin);
        // Once the menu has gone: until then it takes the keys.
        QTRY_VERIFY(!popupVisible("overflowMenu"));
        QTRY_VERIFY(item("pinField")->hasActiveFocus());
        if (back.key() == Qt::Key_unknown)
            click(item("backButton"));
        else
            QTest::keyClick(_window, back.key(), back.keyboardModifiers());
        QTRY_COMPARE(depth(), 1);
        QTRY_VERIFY(_field->hasActiveFocus());
    }

    // The PIN typed at a scanner's pace stays in the PIN field; only the stored PIN opens.
    void thePinDecides_data()
    {
        QTest::addColumn<QString>("storedHash");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("message");
        QTest::newRow("the right PIN") << AdminPin::hash(kPin, kFewIterations) << kPin << true << "";
        QTest::newRow("a wrong PIN") << AdminPin::hash(kPin, kFewIterations) << "4712" << false << "Wrong PIN";
        QTest::newRow("the right PIN and more")
            << AdminPin::hash(kPin, kFewIterations) << kPin + "1" << false << "Wrong PIN";
    }
    void thePinDecides()
    {
        QFETCH(QString, storedHash);
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        QFETCH(QString, message);
        start({{AdminPin::hashKey, storedHash}});
        AdminScreenState *admin = openAdmin();
        QVERIFY(admin);
        QTRY_COMPARE(admin->pinState(), AdminScreenState::PinState::Set);
        QVERIFY(!item("settingsView")->isVisible());

        type("pinField", typed);
        // Not caught as a scan: still here, in the PIN field, and nothing in the scanner's.
        QCOMPARE(item("pinField")->property("text").toString(), typed);
        QTest::keyClick(_window, Qt::Key_Return);
        QTRY_VERIFY(!admin->busy());
        QCOMPARE(depth(), 2);
        QCOMPARE(_scanner->inputField()->controller()->text(), QString());
        QCOMPARE(item("pinField")->property("text").toString(), QString());
        QCOMPARE(admin->unlocked(), opens);
        QCOMPARE(item("settingsView")->isVisible(), opens);
        QCOMPARE(item("pinCard")->isVisible(), !opens);
        QCOMPARE(item("pinMessage")->property("text").toString(), message);
        QCOMPARE(item("pinMessage")->isVisible(), !message.isEmpty());
        // Typed on: the keys stay on the page, in the PIN field while it is shown.
        for (const char c : QByteArray("0815"))
            QTest::keyClick(_window, c);
        QCOMPARE(item("pinField")->property("text").toString(), opens ? QString() : QString("0815"));
        QCOMPARE(depth(), 2);
        QCOMPARE(_scanner->inputField()->controller()->text(), QString());
    }

    // Without a PIN that can be checked, none opens the page, and it says how to set one.
    void withoutAStoredPinThePageStaysClosed_data()
    {
        QTest::addColumn<QString>("storedPin"); // empty: none stored
        QTest::addColumn<QString>("why");
        QTest::newRow("none stored") << ""
                                     << "No administrator PIN is set";
        QTest::newRow("damaged") << "pbkdf2-sha256$1000$c2FsdA==$c2hvcnQ="
                                 << "cannot be read";
        QTest::newRow("the PIN itself") << kPin << "cannot be read";
    }
    void withoutAStoredPinThePageStaysClosed()
    {
        QFETCH(QString, storedPin);
        QFETCH(QString, why);
        start(storedPin.isEmpty() ? Values() : Values{{AdminPin::hashKey, storedPin}});
        AdminScreenState *admin = openAdmin();
        QVERIFY(admin);
        QTRY_VERIFY(item("howToSetPin")->isVisible());
        QVERIFY(!item("pinField")->isVisible());
        QVERIFY2(item("noPinText")->property("text").toString().contains(why),
                 qPrintable(item("noPinText")->property("text").toString()));
        const QString how = item("howToSetPin")->property("text").toString();
        QVERIFY2(how.contains("admin_pin_hash") &&
                     how.contains(QDir::toNativeSeparators(Station::current()->store().filePath())),
                 qPrintable(how));
        // Not even the state opens it, whatever PIN it is given.
        for (const QString &pin : {kPin, storedPin, QString()}) {
            admin->enterPin(pin);
            QTRY_VERIFY(!admin->busy());
            QVERIFY(!admin->unlocked());
        }
        QVERIFY(!item("settingsView")->isVisible());
        // And leaving it so counts as no wrong PIN.
        QVERIFY(!_parts->attempts.lockedOut());
    }

    void fiveWrongPinsLockThePageFor30Seconds()
    {
        start({{AdminPin::hashKey, AdminPin::hash(kPin, kFewIterations)}});
        AdminScreenState *admin = openAdmin();
        QVERIFY(admin);
        for (int wrong = 1; wrong <= PinAttempts::allowedInARow; ++wrong) {
            QTRY_VERIFY(item("pinField")->hasActiveFocus());
            type("pinField", "000" + QString::number(wrong));
            QTest::keyClick(_window, Qt::Key_Return);
            QTRY_VERIFY(!admin->busy());
            QCOMPARE(admin->lockedOut(), wrong == PinAttempts::allowedInARow);
        }
        QCOMPARE(item("pinMessage")->property("text").toString(), "Too many wrong PINs. Try again in 30 s.");
        QVERIFY(!item("pinField")->isEnabled());
        // What is typed meanwhile stays on the page.
        for (const char c : QByteArray("4711"))
            QTest::keyClick(_window, c);
        QCOMPARE(depth(), 2);
        QCOMPARE(_scanner->inputField()->controller()->text(), QString());

        // The message counts down.
        _clock.advance(1'000);
        QCOMPARE(item("pinMessage")->property("text").toString(), "Too many wrong PINs. Try again in 29 s.");

        // Neither the right PIN nor going back and coming again opens it meanwhile.
        _clock.advance(28'000);
        admin->enterPin(kPin);
        QTRY_VERIFY(!admin->busy());
        QVERIFY(!admin->unlocked());
        QTest::keyClick(_window, Qt::Key_Escape);
        QTRY_COMPARE(depth(), 1);
        admin = openAdmin();
        QVERIFY(admin);
        QCOMPARE(item("pinMessage")->property("text").toString(), "Too many wrong PINs. Try again in 1 s.");
        QVERIFY(!item("pinField")->isEnabled());

        _clock.advance(1'000);
        QVERIFY(!admin->lockedOut());
        QCOMPARE(item("pinMessage")->property("text").toString(), QString());
        QTRY_VERIFY(item("pinField")->hasActiveFocus());
        type("pinField", kPin);
        QTest::keyClick(_window, Qt::Key_Return);
        QTRY_VERIFY(admin->unlocked());
    }

    // Saved through the fields: every key is stored as the parts read it, and they use it at once.
    void savingStoresEveryKeyAndThePartsTakeIt_data()
    {
        QTest::addColumn<Values>("before");
        QTest::addColumn<Values>("shownBefore");
        QTest::addColumn<Values>("typed");
        QTest::addColumn<Values>("after");
        const QString latch = FailLatch::enabledKey, code = FailLatch::acknowledgementCodeKey,
                      reasons = FailLatch::reasonsKey, sound = SoundCues::enabledKey, volume = SoundCues::volumeKey,
                      starts = ShiftCounts::shiftStartsKey;
        QTest::newRow("all switched on, from nothing stored")
            << Values() << Values{{latch, "false"}, {code, ""},     {reasons, "relabelled\nset aside\nrescanned"},
                                  {sound, "true"},  {volume, "80"}, {starts, "06:00,14:00,22:00"}}
            << Values{{latch, "true"},  {code, "ACK-LINE-7"}, {reasons, "Relabelled\nScrapped"},
                      {sound, "false"}, {volume, "35"},       {starts, "19:30, 07:30"}}
            << Values{{latch, "true"},  {code, "ACK-LINE-7"}, {reasons, "Relabelled\nScrapped"},
                      {sound, "false"}, {volume, "35"},       {starts, "07:30,19:30"}};
        const Values plants{{latch, "true"},  {code, "ACK-1"}, {reasons, "Retested"},
                            {sound, "false"}, {volume, "20"},  {starts, "06:00,18:00"}};
        QTest::newRow("all switched off again")
            << plants << plants << Values{{latch, "false"}, {code, ""},      {reasons, "  spaced  \n\n next "},
                                          {sound, "true"},  {volume, "100"}, {starts, "22:00,06:00,14:00"}}
            << Values{{latch, "false"}, {code, ""},      {reasons, "spaced\nnext"},
                      {sound, "true"},  {volume, "100"}, {starts, "06:00,14:00,22:00"}};
    }
    void savingStoresEveryKeyAndThePartsTakeIt()
    {
        QFETCH(Values, before);
        QFETCH(Values, shownBefore);
        QFETCH(Values, typed);
        QFETCH(Values, after);
        AdminScreenState *admin = startUnlocked(before);
        QVERIFY(admin);
        QCOMPARE(shown(admin), shownBefore);

        edit(admin, typed);
        QTest::keyClick(_window, Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(snack(), QString("Settings saved"), kSaveMs);
        QCOMPARE(withoutPin(stored()), after);
        QCOMPARE(running(*_parts), after);
        QCOMPARE(shown(admin), after);
        QCOMPARE(item("shiftStartsField")->property("text").toString(), after[ShiftCounts::shiftStartsKey]);
        QCOMPARE(_scanner->inputField()->controller()->text(), QString());
    }

    // A value the parts could not use is refused with its reason, and nothing at all is stored.
    void invalidValuesAreRefused_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("problem");
        QTest::addColumn<QString>("message");
        const QString starts = ShiftCounts::shiftStartsKey, reasons = FailLatch::reasonsKey;
        const QString badStarts = "Shift starts must be times such as 06:00, separated by commas. Nothing was saved.";
        QTest::newRow("shift start in words") << starts << "6 Uhr" << QByteArray("shiftStartsProblem") << badStarts;
        QTest::newRow("an hour past the day")
            << starts << "06:00,25:00" << QByteArray("shiftStartsProblem") << badStarts;
        QTest::newRow("no shift start") << starts << "" << QByteArray("shiftStartsProblem") << badStarts;
        QTest::newRow("semicolons") << starts << "06:00;14:00" << QByteArray("shiftStartsProblem") << badStarts;
        QTest::newRow("only empty reasons")
            << reasons << " \n \n"
            << QByteArray("reasonsProblem") << "Give at least one reason. Nothing was saved.";
    }
    void invalidValuesAreRefused()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, problem);
        QFETCH(QString, message);
        AdminScreenState *admin = startUnlocked({{FailLatch::acknowledgementCodeKey, "ACK-1"}});
        QVERIFY(admin);
        const Values storedBefore = stored();
        const Values runningBefore = running(*_parts);

        // A valid change beside the invalid one: it is not stored either.
        edit(admin, {{FailLatch::acknowledgementCodeKey, "ACK-2"}, {key, value}});
        click(item("saveButton"));
        QTRY_COMPARE(item(problem)->property("text").toString(), message);
        QVERIFY(item(problem)->isVisible());
        Station::current()->store().waitForIdle();
        QCOMPARE(stored(), storedBefore);
        QCOMPARE(running(*_parts), runningBefore);
        QCOMPARE(snack(), QString());

        // Put right, it saves, and the message goes.
        edit(admin, {{key, key == ShiftCounts::shiftStartsKey ? "06:00" : "Retested"}});
        click(item("saveButton"));
        QTRY_COMPARE_WITH_TIMEOUT(snack(), QString("Settings saved"), kSaveMs);
        QVERIFY(!item(problem)->isVisible());
        QCOMPARE(stored()[FailLatch::acknowledgementCodeKey], QString("ACK-2"));
    }

    // A stored value the station falls back from is named on the page, with what is used
    // instead; so is a plant store without encryption. Values it uses are not named.
    void storedValuesNotUsedAreNamed_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<QStringList>("lines");
        const QString starts = ShiftCounts::shiftStartsKey, sound = SoundCues::enabledKey,
                      volume = SoundCues::volumeKey, retention = RecordSettings::retentionDaysKey,
                      plant = PlantStore::plantStoreKey;
        const auto unusable = [](const QString &setting, const QString &used) {
            return "The stored value " + setting + " cannot be used; the station uses " + used + " instead.";
        };
        const QString unencrypted = " lets the record travel to the plant unencrypted: anyone on the network can "
                                    "read or change it. Use sslmode=verify-full.";
        QTest::newRow("usable values, and blank ones")
            << Values{{starts, "06:00, 18:00"}, {sound, "false"},     {volume, "0"},
                      {retention, " 30 "},      {plant, "service=ostrevan sslmode=verify-full"}}
            << QStringList();
        QTest::newRow("blank") << Values{{starts, ""}, {volume, " "}, {retention, ""}, {plant, " "}} << QStringList();
        QTest::newRow("hostile shifts, sounds and retention")
            << Values{{starts, "06:00,25:00"}, {sound, "no"}, {volume, "loud"}, {retention, "0"}}
            << QStringList{unusable("shift_starts = \"06:00,25:00\"", "06:00,14:00,22:00"),
                           unusable("sound_enabled = \"no\"", "true"), unusable("sound_volume = \"loud\"", "80"),
                           unusable("record_retention_days = \"0\"", "3650")};
        QTest::newRow("out of range")
            << Values{{volume, "150"}, {retention, "-7"}}
            << QStringList{unusable("sound_volume = \"150\"", "100"), unusable("record_retention_days = \"-7\"", "3650")};
        QTest::newRow("retention in words") << Values{{retention, "ten years"}}
                                            << QStringList{unusable("record_retention_days = \"ten years\"", "3650")};
        QTest::newRow("plant store without encryption")
            << Values{{plant, "host=db.plant dbname=quality sslmode=disable"}}
            << QStringList{"plant_store = \"host=db.plant dbname=quality sslmode=disable\"" + unencrypted};
        QTest::newRow("plant store that tries without encryption first, named last")
            << Values{{plant, "service=ostrevan sslmode=require sslmode = 'allow'"}}
            << QStringList{"plant_store = \"service=ostrevan sslmode=require sslmode = 'allow'\"" + unencrypted};
        QTest::newRow("plant store as a URI")
            << Values{{plant, "postgresql://db.plant/quality"}}
            << QStringList{"The stored value plant_store = \"postgresql://db.plant/quality\" cannot be used: "
                           "Exception: plant_store must hold libpq's key=value options (for example "
                           "service=ostrevan), not a URI"};
    }
    void storedValuesNotUsedAreNamed()
    {
        QFETCH(Values, values);
        QFETCH(QStringList, lines);
        AdminScreenState *admin = startUnlocked(values);
        QVERIFY(admin);
        QTRY_COMPARE(admin->storedValueProblems(), lines);
        Station::current()->store().waitForIdle();
        QTest::qWait(0);
        QCOMPARE(admin->storedValueProblems(), lines);
        QCOMPARE(item("storedValuesCard")->isVisible(), !lines.isEmpty());
        if (lines.isEmpty())
            return;
        // A repeater's lines are the card's items, not the window's children.
        QStringList shownLines;
        QList<QQuickItem *> items{item("storedValuesCard")};
        while (!items.isEmpty()) {
            QQuickItem *candidate = items.takeFirst();
            items << candidate->childItems();
            if (candidate->objectName() == "storedValueProblem")
                shownLines << candidate->property("text").toString();
        }
        QCOMPARE(shownLines, lines);

        // In the language the page speaks.
        const auto german = lookupAppLocalizations(AppLocale{"de", {}});
        QSignalSpy changed(admin, &AdminScreenState::storedValueProblemsChanged);
        admin->setL10n(german.get());
        QVERIFY(changed.count() >= 1);
        QVERIFY2(admin->storedValueProblems().first().startsWith(
                     values.contains(PlantStore::plantStoreKey) && !lines.first().startsWith("The stored")
                         ? "plant_store = " : "Der gespeicherte Wert "),
                 qPrintable(admin->storedValueProblems().first()));
        admin->setL10n(_app->l10n());
    }

    // A save stores usable shifts and sounds: their lines go, and what the page does not set stays.
    void aSaveClearsTheLinesOfWhatItStored()
    {
        AdminScreenState *admin = startUnlocked({{ShiftCounts::shiftStartsKey, "6 Uhr"},
                                                 {SoundCues::volumeKey, "loud"},
                                                 {RecordSettings::retentionDaysKey, "0"}});
        QVERIFY(admin);
        QTRY_COMPARE(admin->storedValueProblems().size(), 3);
        // The fields show what the station uses, so a save puts those values in.
        QCOMPARE(item("shiftStartsField")->property("text").toString(), QString("06:00,14:00,22:00"));
        click(item("saveButton"));
        QTRY_COMPARE_WITH_TIMEOUT(snack(), QString("Settings saved"), kSaveMs);
        QTRY_COMPARE(admin->storedValueProblems(),
                     QStringList{"The stored value record_retention_days = \"0\" cannot be used; the station "
                                 "uses 3650 instead."});
    }

    void resettingTheCountsAsksFirst_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }
    void resettingTheCountsAsksFirst()
    {
        QFETCH(bool, confirmed);
        AdminScreenState *admin = startUnlocked({});
        QVERIFY(admin);
        RecordedOutcome unit;
        unit.id = QUuid::createUuid();
        unit.label = "a unit";
        unit.passed = true;
        unit.timeUtc = kNow.addSecs(-600).toUTC();
        QCoro::waitFor(_parts->record.append(unit));
        QCoro::waitFor(_parts->counts.load());
        QCOMPARE(_parts->counts.passed(), 1);

        click(item("resetCountsButton"));
        QTRY_VERIFY(popupOpen("resetDialog"));
        QCOMPARE(_parts->counts.passed(), 1);
        click(item(confirmed ? "confirmResetButton" : "cancelResetButton"));
        QTRY_VERIFY(!popupOpen("resetDialog"));
        QTRY_VERIFY(!admin->busy());
        Station::current()->store().waitForIdle();
        QTRY_COMPARE(_parts->counts.passed(), confirmed ? 0 : 1);
        QCOMPARE(stored().value(ShiftCounts::resetAtKey), confirmed ? kNow.toString(Qt::ISODate) : QString());
        QCOMPARE(snack(), confirmed ? QString("Shift counts reset") : QString());
    }

    // Switching the latch off during a hold asks whether to release the line; a release is the
    // administrator's acknowledgement, for the reason "latch switched off".
    void switchingTheLatchOffDuringAHoldAsksToRelease_data()
    {
        QTest::addColumn<bool>("release");
        QTest::newRow("released") << true;
        QTest::newRow("kept held") << false;
    }
    void switchingTheLatchOffDuringAHoldAsksToRelease()
    {
        QFETCH(bool, release);
        const QString held = "OV231699-C;9030-330-023;25/03;000777;450032383;100024860";
        const QString acknowledgements = QFileInfo(Station::current()->store().filePath())
                                             .dir()
                                             .filePath(FailLatch::acknowledgementsFileName);
        QFile::remove(acknowledgements);
        AdminScreenState *admin = startUnlocked(
            {{FailLatch::enabledKey, "true"},
             {FailLatch::holdKey, R"({"label":")" + held + R"(","time":"2026-12-16T09:58:00.000","waiting":[]})"}});
        QVERIFY(admin);
        QVERIFY(_parts->latch.holding());

        edit(admin, {{FailLatch::enabledKey, "false"}});
        click(item("saveButton"));
        QTRY_VERIFY(popupOpen("releaseDialog"));
        QVERIFY(item("releaseText")->property("text").toString().contains(held));
        click(item(release ? "confirmReleaseButton" : "keepHoldButton"));
        QTRY_VERIFY(!popupOpen("releaseDialog"));
        QTRY_VERIFY(!admin->busy());
        QCOMPARE(snack(), release ? QString("Held failure released") : QString("Settings saved"));
        QCOMPARE(stored().value(FailLatch::enabledKey), QString("false"));
        QCOMPARE(_parts->latch.holding(), !release);
        QCOMPARE(stored().contains(FailLatch::holdKey), !release);
        QFile file(acknowledgements);
        QCOMPARE(file.open(QIODevice::ReadOnly), release);
        if (release) {
            const QJsonObject line = QJsonDocument::fromJson(file.readAll().trimmed()).object();
            QCOMPARE(line["failedLabel"].toString(), held);
            QCOMPARE(line["reason"].toString(), QString("latch switched off"));
            QCOMPARE(line["by"].toString(), QString("administrator"));
        }
    }

    // A scanner that types every character as its code fills the field with digits: stored is
    // the code's text, as a scan of it is read, and the page shows it.
    void theCodeFromACodeBurstIsStoredAsItsText()
    {
        AdminScreenState *admin = startUnlocked({});
        QVERIFY(admin);
        // The prefix, then "ACK-LINE-9" as three-digit codes.
        const QString burst = "092000000026" "065067075045076073078069045057";
        edit(admin, {{FailLatch::acknowledgementCodeKey, burst}});
        click(item("saveButton"));
        QTRY_COMPARE_WITH_TIMEOUT(snack(), QString("Settings saved"), kSaveMs);
        QCOMPARE(stored().value(FailLatch::acknowledgementCodeKey), QString("ACK-LINE-9"));
        QCOMPARE(_parts->latch.acknowledgementCode(), QString("ACK-LINE-9"));
        QVERIFY(_parts->latch.isAcknowledgementCode("ACK-LINE-9"));
        QCOMPARE(item("acknowledgementCodeField")->property("text").toString(), QString("ACK-LINE-9"));
        QCOMPARE(item("storedAcknowledgementCode")->property("text").toString(), QString("Stored: ACK-LINE-9"));
    }

    // A station that cannot sound says so on the scanner screen and on the page, whatever its
    // sound settings; the notice goes when a device appears.
    void noAudioDeviceIsShown()
    {
        AdminScreenState *admin = startUnlocked({{SoundCues::enabledKey, "true"}});
        QVERIFY(admin);
        QVERIFY(!item("soundNoDevice")->isVisible());
        _parts->audio.setAvailable(false);
        QTRY_VERIFY(item("soundNoDevice")->isVisible());
        QVERIFY(admin->soundDeviceMissing());
        QTest::keyClick(_window, Qt::Key_Escape);
        QTRY_COMPARE(depth(), 1);
        QQuickItem *onScanner = item("scannerScreen")->findChild<QQuickItem *>("soundNoDevice");
        QVERIFY(onScanner);
        QTRY_VERIFY(onScanner->isVisible());
        _parts->audio.setAvailable(true);
        QTRY_VERIFY(!onScanner->isVisible());
    }

    void changingThePin_data()
    {
        QTest::addColumn<QString>("newPin");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<QString>("problem");
        QTest::newRow("the same twice") << "2580"
                                        << "2580"
                                        << "";
        QTest::newRow("two different PINs") << "2580"
                                            << "2581"
                                            << "The two PINs differ";
        QTest::newRow("too short") << "258"
                                   << "258"
                                   << "A PIN has at least 4 characters, without spaces at its ends";
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "A PIN has at least 4 characters, without spaces at its ends";
    }
    void changingThePin()
    {
        QFETCH(QString, newPin);
        QFETCH(QString, repeated);
        QFETCH(QString, problem);
        AdminScreenState *admin = startUnlocked({});
        QVERIFY(admin);
        const QString oldHash = stored()[AdminPin::hashKey];

        type("newPinField", newPin);
        type("repeatPinField", repeated);
        click(item("changePinButton"));
        // A new hash is slow by intent.
        QTRY_VERIFY_WITH_TIMEOUT(!admin->busy() && (!problem.isEmpty() || !snack().isEmpty()), 60'000);
        QCOMPARE(item("newPinProblem")->property("text").toString(), problem);
        const QString hash = stored()[AdminPin::hashKey];
        if (!problem.isEmpty()) {
            QCOMPARE(hash, oldHash);
            QCOMPARE(snack(), QString());
            return;
        }
        QCOMPARE(snack(), QString("PIN changed"));
        QVERIFY(hash != oldHash);
        QVERIFY(hash.startsWith("pbkdf2-sha256$200000$"));
        QVERIFY(AdminPin::matches(newPin, hash));
        QVERIFY(!AdminPin::matches(kPin, hash));
        QCOMPARE(item("newPinField")->property("text").toString(), QString());
        QCOMPARE(item("repeatPinField")->property("text").toString(), QString());
    }

    // Each save writes one row per key it changed, with who saved and the values before and
    // after; a new PIN shows only as changed.
    void aSaveRecordsEveryChangedKeyInTheAuditTrail()
    {
        AdminScreenState *admin = startUnlocked({{FailLatch::enabledKey, "false"}});
        QVERIFY(admin);
        // The first save stores what the page shows: every key not stored yet is a change.
        QTest::keyClick(_window, Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(snack(), QString("Settings saved"));
        const qsizetype first = QCoro::waitFor(_parts->record.auditTrail(100)).size();
        QVERIFY(first > 0);
        QTRY_COMPARE(snack(), QString());

        edit(admin, {{FailLatch::enabledKey, "true"}, {FailLatch::acknowledgementCodeKey, "ACK-9"}});
        QTest::keyClick(_window, Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(snack(), QString("Settings saved"));
        QList<SettingsAuditRow> rows = QCoro::waitFor(_parts->record.auditTrail(100));
        QCOMPARE(rows.size(), first + 2);
        // Newest first: the code, then the latch, in the order of the keys.
        QCOMPARE(rows[1].key, FailLatch::enabledKey);
        QCOMPARE(rows[1].oldValue, std::optional<QString>("false"));
        QCOMPARE(rows[1].newValue, std::optional<QString>("true"));
        QCOMPARE(rows[0].key, FailLatch::acknowledgementCodeKey);
        // An empty code reads as none.
        QCOMPARE(rows[0].oldValue, std::nullopt);
        QCOMPARE(rows[0].newValue, std::optional<QString>("ACK-9"));
        for (const SettingsAuditRow &row : rows.first(2)) {
            QCOMPARE(row.changedBy, QString("administrator"));
            QCOMPARE(row.appVersion, QString("0.0-test"));
        }

        type("newPinField", "90210");
        type("repeatPinField", "90210");
        click(item("changePinButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!admin->busy() && snack() == "PIN changed", 60'000);
        rows = QCoro::waitFor(_parts->record.auditTrail(100));
        QCOMPARE(rows.size(), first + 3);
        QCOMPARE(rows[0].key, AdminPin::hashKey);
        QCOMPARE(rows[0].oldValue, std::nullopt);
        QCOMPARE(rows[0].newValue, std::optional<QString>("changed"));

        // With an operator signed in, the save is theirs.
        QCOMPARE(QCoro::waitFor(_station->station().operators().signIn("4711", "typed")),
                 OperatorSession::SignInResult::SignedIn);
        edit(admin, {{FailLatch::acknowledgementCodeKey, "ACK-10"}});
        QTest::keyClick(_window, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(QCoro::waitFor(_parts->record.auditTrail(100)).size() == first + 4);
        rows = QCoro::waitFor(_parts->record.auditTrail(100));
        QCOMPARE(rows[0].key, FailLatch::acknowledgementCodeKey);
        QCOMPARE(rows[0].changedBy, QString("4711"));
    }

    // The scanner section stores how a scan ends and the plant's field count, and the running
    // set-up takes them at once; a count the station cannot use is refused with nothing stored.
    void theScannerSectionIsSavedAndTaken_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("fieldCount");
        QTest::addColumn<std::optional<QString>>("storedCount");
        QTest::addColumn<bool>("saved");
        const std::optional<QString> none;
        QTest::newRow("none, six fields") << int(ScannerSetup::Mode::None) << "6" << std::optional<QString>("6") << true;
        QTest::newRow("enter, any count") << int(ScannerSetup::Mode::Enter) << "" << none << true;
        QTest::newRow("four fields") << int(ScannerSetup::Mode::Auto) << "4" << std::optional<QString>("7") << false;
        QTest::newRow("not a number") << int(ScannerSetup::Mode::Tab) << "six" << std::optional<QString>("7") << false;
    }
    void theScannerSectionIsSavedAndTaken()
    {
        QFETCH(int, mode);
        QFETCH(QString, fieldCount);
        QFETCH(std::optional<QString>, storedCount);
        QFETCH(bool, saved);
        AdminScreenState *admin = startUnlocked({{ScannerSetup::labelFieldCountKey, "7"}});
        QVERIFY(admin);
        QCOMPARE(item("fieldCountField")->property("text").toString(), QString("7"));
        admin->scanner()->setSuffixMode(ScannerSetup::Mode(mode));
        QCOMPARE(item("suffixModeBox")->property("currentIndex").toInt(), mode);
        QCOMPARE(item("suffixNoneRisk")->isVisible(), mode == int(ScannerSetup::Mode::None));
        type("fieldCountField", fieldCount);
        QTest::keyClick(_window, Qt::Key_S, Qt::ControlModifier);
        if (saved)
            QTRY_COMPARE_WITH_TIMEOUT(snack(), QString("Settings saved"), kSaveMs);
        else
            QTRY_VERIFY(item("fieldCountProblem")->isVisible());
        const Values values = stored();
        QCOMPARE(values.contains(ScannerSetup::labelFieldCountKey) ? std::optional(values[ScannerSetup::labelFieldCountKey])
                                                                   : std::nullopt,
                 storedCount);
        QCOMPARE(values.value(ScannerSetup::suffixKey), saved ? ScannerSetup::textOf(ScannerSetup::Mode(mode)) : QString());
        QCOMPARE(_parts->scanner.labelFieldCount(), storedCount ? storedCount->toInt() : 0);
        QCOMPARE(int(_parts->scanner.suffixMode()), saved ? mode : int(ScannerSetup::Mode::Auto));
    }

    // The page says what the station learned of its scanner, and forgets it on request; it
    // offers the count of fields the latest passes had.
    void theScannerSectionShowsWhatTheStationLearned()
    {
        const LocalTimestamp at(QDate(2024, 3, 5), QTime(8, 0), 0);
        const QString six = "OV231699-C;9030-330-023;25/03;000505;450032383;100024860";
        storeRawLog(Station::current()->store(),
                    StoredLogs::encode({LogEntry(six, six, true, at), LogEntry("A;B;C;D", "", false, at),
                                        LogEntry(six, six, true, at)}));
        AdminScreenState *admin = startUnlocked({{ScannerSetup::learnedSuffixKey, "tab"}});
        QVERIFY(admin);
        QCOMPARE(item("learnedSuffix")->property("text").toString(), _app->l10n()->suffixLearnedTab());
        QTRY_COMPARE(item("recentPassFields")->property("text").toString(), QString("The last 2 passes had 6 fields."));
        click(item("useFieldCountButton"));
        QCOMPARE(item("fieldCountField")->property("text").toString(), QString("6"));
        click(item("learnAgainButton"));
        QTRY_COMPARE(item("learnedSuffix")->property("text").toString(), _app->l10n()->suffixNothingLearned());
        QVERIFY(!stored().contains(ScannerSetup::learnedSuffixKey));
        QCOMPARE(_parts->scanner.learnedSuffix(), ScannerSetup::Suffix::Unknown);
    }

    // The serial scanner section lists the system's ports with their USB vendor, marks the
    // scanner makers' and keeps a stored port that is not there now; it stores the port, the
    // framing, the ending and the replies, and the running scanner starts again with them; bytes
    // that are not hexadecimal pairs are refused with nothing stored.
    void theSerialScannerSectionIsSavedAndTaken_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("replyPass");
        QTest::addColumn<QString>("replyFail");
        QTest::addColumn<Values>("after");
        QTest::addColumn<QString>("stateAfter");
        const QString port = SerialScannerSettings::portKey, serial = SerialScannerSettings::serialKey,
                      ending = SerialScannerSettings::lineEndingKey, pass = SerialScannerSettings::replyPassKey,
                      fail = SerialScannerSettings::replyFailKey;
        const Values before{{port, "/dev/ttyACM9"}, {serial, "19200 8N1"}, {pass, "06"}};
        QTest::newRow("a scanner maker's port")
            << 2 << "07" << "1b42 0d"
            << Values{{port, "/dev/ttyACM0"}, {serial, "115200 7E2"}, {ending, "crlf"}, {pass, "07"}, {fail, "1B 42 0D"}}
            << "Scanner connected on /dev/ttyACM0";
        QTest::newRow("auto, no replies")
            << 1 << "" << "" << Values{{port, "auto"}, {serial, "115200 7E2"}, {ending, "crlf"}}
            << "Scanner connected on /dev/ttyACM0";
        QTest::newRow("off") << 0 << "" << "" << Values{{serial, "115200 7E2"}, {ending, "crlf"}}
                             << "No serial scanner: scans come from the keyboard";
        QTest::newRow("not hexadecimal pairs") << 2 << "7" << "" << before << "Scanner on /dev/ttyACM9 disconnected";
        QTest::newRow("not hexadecimal") << 2 << "" << "BEL" << before << "Scanner on /dev/ttyACM9 disconnected";
    }
    void theSerialScannerSectionIsSavedAndTaken()
    {
        QFETCH(int, port);
        QFETCH(QString, replyPass);
        QFETCH(QString, replyFail);
        QFETCH(Values, after);
        QFETCH(QString, stateAfter);
        store({{SerialScannerSettings::portKey, "/dev/ttyACM9"}, {SerialScannerSettings::serialKey, "19200 8N1"},
               {SerialScannerSettings::replyPassKey, "06"}});
        AdminScreenState *admin = startUnlocked({});
        QVERIFY(admin);
        SerialScannerSection &section = *admin->serialScanner();
        QCOMPARE(section.portChoices(),
                 (QStringList{"Off: the keyboard only", "auto: the first port of a known scanner maker",
                              "/dev/ttyACM0 – Honeywell scanner (USB vendor 0C2E, a scanner maker)", "/dev/ttyS0",
                              "/dev/ttyUSB0 – FT232R USB UART (USB vendor 0403)", "/dev/ttyACM9 (not there now)"}));
        QCOMPARE(item("serialPortBox")->property("currentIndex").toInt(), 5);
        QCOMPARE(item("serialBaudBox")->property("currentText").toString(), QString("19200"));
        QCOMPARE(item("serialReplyPassField")->property("text").toString(), QString("06"));
        QCOMPARE(item("serialScannerState")->property("text").toString(),
                 QString("Scanner on /dev/ttyACM9 disconnected"));

        type("serialReplyPassField", replyPass);
        type("serialReplyFailField", replyFail);
        // Chosen as the boxes choose: through the section, as their activation does.
        section.setPortIndex(port);
        section.setBaudIndex(int(section.baudChoices().indexOf("115200")));
        section.setDataBitsIndex(2);
        section.setParityIndex(int(SerialScannerSettings::Parity::Even));
        section.setStopBitsIndex(int(SerialScannerSettings::StopBits::Two));
        section.setLineEndingIndex(int(LineEnding::CrLf));
        QCOMPARE(item("serialParityBox")->property("currentText").toString(), QString("Even"));
        QTest::keyClick(_window, Qt::Key_S, Qt::ControlModifier);
        const bool saved = after != Values{{SerialScannerSettings::portKey, "/dev/ttyACM9"},
                                           {SerialScannerSettings::serialKey, "19200 8N1"},
                                           {SerialScannerSettings::replyPassKey, "06"}};
        if (saved) {
            QTRY_COMPARE(snack(), QString("Settings saved"));
            QCOMPARE(_parts->serialScanner.starts.size(), 1);
        } else {
            QTRY_VERIFY(item("serialReplyProblem")->isVisible());
            QCOMPARE(item("serialReplyProblem")->property("text").toString(),
                     QString("Give the bytes as hexadecimal pairs, for example 1B 42 0D, or leave it empty."));
            QVERIFY(_parts->serialScanner.starts.isEmpty());
        }
        QCOMPARE(storedSerial(), after);
        QCOMPARE(item("serialScannerState")->property("text").toString(), stateAfter);
        if (saved) {
            const SerialScannerSettings &running = _parts->serialScanner.settings();
            QCOMPARE(running.port, after.value(SerialScannerSettings::portKey));
            QCOMPARE(SerialScannerSettings::textOf(running.framing), QString("115200 7E2"));
            QCOMPARE(running.lineEnding, LineEnding::CrLf);
            QCOMPARE(running.replyPass, QByteArray::fromHex(after.value(SerialScannerSettings::replyPassKey).toLatin1()));
            QCOMPARE(running.replyFail, QByteArray::fromHex(after.value(SerialScannerSettings::replyFailKey).toLatin1()));
        }
    }

    // A port the system does not list is "not there now" only while the scanner is not open
    // on it: a link to a port (/dev/serial/by-id/…) that opens is named as it is.
    void anUnlistedPortThatOpensIsNotCalledMissing()
    {
        const QString link = "/dev/serial/by-id/usb-Honeywell_Scanner-if00";
        store({{SerialScannerSettings::portKey, link}});
        AdminScreenState *admin = startUnlocked({});
        QVERIFY(admin);
        QCOMPARE(admin->serialScanner()->portChoices().last(), link + " (not there now)");
        QCOMPARE(item("serialScannerState")->property("text").toString(), "Scanner on " + link + " disconnected");
        // The scanner is plugged in while the page is open: the station opens the link again.
        FakeSerialScanner &scanner = _parts->serialScanner;
        scanner.reachable = {link};
        scanner.start(scanner.settings());
        QCOMPARE(admin->serialScanner()->portChoices().last(), link);
        QCOMPARE(item("serialScannerState")->property("text").toString(), "Scanner connected on " + link);
        QCOMPARE(admin->serialScanner()->chosenPort(), link);
    }

    // A save that leaves the serial scanner's settings as they were leaves its port open.
    void aSaveOfTheOtherSectionsLeavesTheSerialPortOpen()
    {
        store({{SerialScannerSettings::portKey, "/dev/ttyACM0"}});
        AdminScreenState *admin = startUnlocked({});
        QVERIFY(admin);
        QCOMPARE(item("serialScannerState")->property("text").toString(), QString("Scanner connected on /dev/ttyACM0"));
        QCOMPARE(admin->serialScanner()->portIndex(), 2);
        admin->setSoundVolume(35);
        QTest::keyClick(_window, Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(snack(), QString("Settings saved"));
        QCOMPARE(stored().value(SoundCues::volumeKey), QString("35"));
        QVERIFY(_parts->serialScanner.starts.isEmpty());
        QVERIFY(admin->serialScanner()->connected());
    }

private:
    // The station with `values` stored, its parts loaded from them, and its window.
    void start(const Values &values)
    {
        store(values);
        _parts = std::make_unique<RunningParts>(_station->station(), *_serialScanner);
        _engine = std::make_unique<QQmlApplicationEngine>();
        _engine->load(QUrl("qrc:/Ostrevan/Main.qml"));
        QVERIFY(!_engine->rootObjects().isEmpty());
        _window = qobject_cast<QQuickWindow *>(_engine->rootObjects().first());
        QVERIFY(_window);
        QVERIFY(QTest::qWaitForWindowExposed(_window));
        _window->requestActivate();
        _field = _window->findChild<QQuickItem *>("scannerTextArea");
        QVERIFY(_field);
        QTRY_VERIFY(_field->hasActiveFocus());
        _scanner = item("scannerScreen")->property("state").value<ScannerScreenState *>();
        QVERIFY(_scanner);
    }
    AdminScreenState *startUnlocked(Values values)
    {
        values.insert(AdminPin::hashKey, AdminPin::hash(kPin, kFewIterations));
        start(values);
        AdminScreenState *admin = openAdmin();
        if (!admin || !QTest::qWaitFor([this] { return item("pinField")->hasActiveFocus(); }))
            return nullptr;
        type("pinField", kPin);
        QTest::keyClick(_window, Qt::Key_Return);
        return QTest::qWaitFor([admin] { return admin->unlocked(); }) ? admin : nullptr;
    }

    AdminScreenState *openAdmin()
    {
        // The scanner screen takes its keys once it is back on top, its slide over.
        if (!QTest::qWaitFor(
                [this] { return !item("screenStack")->property("busy").toBool() && _field->hasActiveFocus(); }))
            return nullptr;
        QTest::keyClick(_window, Qt::Key_F9);
        return adminPage();
    }
    AdminScreenState *adminPage()
    {
        if (!QTest::qWaitFor([this] { return depth() == 2; }))
            return nullptr;
        auto *page = item("screenStack")->property("currentItem").value<QQuickItem *>();
        if (!QTest::qWaitFor([page] { return evaluate(page, "StackView.status === StackView.Active").toBool(); }))
            return nullptr;
        return page->property("state").value<AdminScreenState *>();
    }

    // The fields as the page shows them, by the keys they are stored under.
    Values shown(AdminScreenState *admin)
    {
        return {{FailLatch::enabledKey, item("latchSwitch")->property("checked").toBool() ? "true" : "false"},
                {FailLatch::acknowledgementCodeKey, item("acknowledgementCodeField")->property("text").toString()},
                {FailLatch::reasonsKey, item("reasonsField")->property("text").toString()},
                {SoundCues::enabledKey, item("soundSwitch")->property("checked").toBool() ? "true" : "false"},
                {SoundCues::volumeKey, QString::number(admin->soundVolume())},
                {ShiftCounts::shiftStartsKey, item("shiftStartsField")->property("text").toString()}};
    }
    // Types the text values into their fields and clicks the switches that differ; the slider is
    // set through the state, as its moves do.
    void edit(AdminScreenState *admin, const Values &values)
    {
        const QMap<QString, const char *> fields{{FailLatch::acknowledgementCodeKey, "acknowledgementCodeField"},
                                                 {FailLatch::reasonsKey, "reasonsField"},
                                                 {ShiftCounts::shiftStartsKey, "shiftStartsField"}};
        const QMap<QString, const char *> switches{{FailLatch::enabledKey, "latchSwitch"},
                                                   {SoundCues::enabledKey, "soundSwitch"}};
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (fields.contains(it.key())) {
                type(fields[it.key()], it.value());
            } else if (switches.contains(it.key())) {
                QQuickItem *toggle = item(switches[it.key()]);
                if (toggle->property("checked").toBool() != (it.value() == "true"))
                    click(toggle);
                QTRY_COMPARE(toggle->property("checked").toBool(), it.value() == "true");
            } else if (it.key() == SoundCues::volumeKey) {
                admin->setSoundVolume(it.value().toInt());
                QCOMPARE(item("volumeSlider")->property("value").toInt(), it.value().toInt());
            }
        }
    }
    // Replaces a field's text by typing, all keys at once as a scanner would send them.
    void type(const char *name, const QString &text)
    {
        QQuickItem *field = item(name);
        QVERIFY(field);
        QMetaObject::invokeMethod(field, "forceActiveFocus");
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(_window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(_window, Qt::Key_Delete);
        const QStringList lines = text.split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(_window, Qt::Key_Return);
            for (const QChar c : lines[i])
                QTest::keyClick(_window, c.toLatin1());
        }
        QCOMPARE(field->property("text").toString(), text);
    }

    // The notice shown at the bottom; empty while none is.
    QString snack()
    {
        return item("snackBar")->property("shown").toBool() ? item("snackText")->property("text").toString()
                                                            : QString();
    }
    QString rowText(QQuickItem *row)
    {
        QStringList texts;
        QList<QQuickItem *> items{row};
        while (!items.isEmpty()) {
            QQuickItem *candidate = items.takeFirst();
            items << candidate->childItems();
            if (candidate->inherits("QQuickText"))
                texts << candidate->property("text").toString();
        }
        return texts.join(' ');
    }
    // The visible one where screens share a name (each app bar has its back button).
    // A menu's rows are not the window's children: they are asked of the menu.
    QQuickItem *menuEntry(const char *menuName, const QString &name)
    {
        QObject *menu = _window->findChild<QObject *>(menuName);
        for (int i = 0; menu && i < menu->property("count").toInt(); ++i) {
            QQuickItem *row = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, i));
            if (row && row->objectName() == name)
                return row;
        }
        return nullptr;
    }
    bool popupVisible(const char *name)
    {
        const QObject *popup = _window->findChild<QObject *>(name);
        return popup && popup->property("visible").toBool();
    }
    bool popupOpen(const char *name)
    {
        const QObject *popup = _window->findChild<QObject *>(name);
        return popup && popup->property("opened").toBool();
    }
    QQuickItem *item(const char *name)
    {
        const QList<QQuickItem *> found = _window->findChildren<QQuickItem *>(name);
        for (QQuickItem *candidate : found)
            if (candidate->isVisible())
                return candidate;
        return found.value(0);
    }
    int depth() { return item("screenStack")->property("depth").toInt(); }
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        // A screen still sliding in or out takes no clicks.
        QTRY_VERIFY(!item("screenStack")->property("busy").toBool());
        scrollIntoView(target);
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(_window, Qt::LeftButton, {}, centre.toPoint());
    }
    // The page scrolls as an administrator scrolls it, until the target is in the window.
    void scrollIntoView(QQuickItem *target)
    {
        for (QQuickItem *view = target->parentItem(); view; view = view->parentItem()) {
            if (!view->inherits("QQuickFlickable"))
                continue;
            const auto *content = view->property("contentItem").value<QQuickItem *>();
            const qreal top = target->mapToItem(content, QPointF(0, 0)).y();
            const qreal shownFrom = view->property("contentY").toReal();
            if (top < shownFrom || top + target->height() > shownFrom + view->height())
                view->setProperty("contentY", std::max<qreal>(0, top + target->height() + 16 - view->height()));
            QCoreApplication::processEvents();
            return;
        }
    }

    ManualClock _clock;
    std::unique_ptr<FakeSerialScanner> _serialScanner;
    std::unique_ptr<TestStation> _station;
    MyApp *_app = nullptr;
    std::unique_ptr<RunningParts> _parts;
    std::unique_ptr<QQmlApplicationEngine> _engine;
    QQuickWindow *_window = nullptr;
    QQuickItem *_field = nullptr;
    ScannerScreenState *_scanner = nullptr;
};

QTEST_MAIN(TestAdminScreen)
#include "tst_admin_screen.moc"
