// Operators signing in and out: by badge, by a typed ID, with a PIN; out by the same badge and
// by the idle time on the station's clock; a plant that needs an operator keeps the scans
// made while nobody is signed in and checks them after the sign-in; a badge is never a unit.
// The scanning cases run in the real window, offscreen, with keys at a scanner's speed.

#include "station_keys.h"
#include "test_station.h"
#include "admin/operators_section.h"
#include "app/my_app.h"
#include "gate/fail_latch.h"
#include "l10n/app_localizations_en.h"
#include "operators/operator_session.h"
#include "operators/sign_in_card_state.h"
#include "scan/scan_outcomes.h"
#include "scan/scanner_screen_state.h"
#include "scan/scanner_setup.h"
#include "scanlog/log_service.h"
#include "settings/admin_pin.h"
#include "settings/settings_store.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The signIn table has this enum as a column, and QTest stores its columns by metatype; the
// declaration makes the enum one.
Q_DECLARE_METATYPE(OperatorSession::SignInResult)

namespace {

// The fourth and fifth fields of the label are kSerial and kOrder, 000505 and 450032383.
// openWindow names its report after those two and writes the label into it, so the three have to
// change together.
const QString kLabel = "OV231699-C;9030-330-023;25/03;000505;450032383;100024860";
const QString kSerial = "000505";
const QString kOrder = "450032383";
// Has to be long enough for the administrator's section to take it, and has to differ from the
// wrong PINs used below: 2469, 0000 to 0004 and 1111.
const QString kPin = "2468";

// Cheap to check: the cost of a real hash is nothing a test needs to pay for.
QString pinHash(const QString &pin)
{
    return AdminPin::hash(pin, 1000);
}

// 4711 has a PIN and 0815 has none; the tests lean on that difference. The idle time and the need
// for an operator keep their defaults, so a test about either sets it itself.
OperatorSettings badgesAndPins()
{
    OperatorSettings settings;
    settings.badgePrefix = QStringLiteral("OP:");
    settings.pins.insert(QStringLiteral("4711"), pinHash(kPin));
    return settings;
}

// Runs the event loop until the coroutine has finished and returns its result. The task is moved
// on because a QCoro::Task cannot be copied.
template <typename T> T valueOf(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

} // namespace

// The tests of the session, the card and the administrator's section build their own objects on a
// store in a temporary folder. The window tests share one engine and one station, made by the
// first openWindow, so they compare the log with what it held when they began.
class TestOperators : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QSignalSpy keeps signal arguments by metatype, so the event is registered before the
        // first spy on eventRecorded is made.
        qRegisterMetaType<OperatorEvent>();
        // The station that openWindow builds is handed no clock of its own. This one is set as the
        // standard before that, and it is the one typeScan, pass and runUntil are given to move.
        StationClock::setStandard(&_clock);
    }

    void cleanupTestCase()
    {
        // The order counts: the window shows objects that belong to the station, so the engine
        // goes before the station. _window, _input and _session point to nothing that lives after
        // this.
        _engine.reset();
        _station.reset();
        // _clock is a member and ends with this object, so the pointer to it is withdrawn first.
        StationClock::setStandard(nullptr);
    }

    // -- The session --

    void signIn_data()
    {
        QTest::addColumn<QString>("operatorId");
        QTest::addColumn<QString>("how");
        // Empty: no PIN given.
        QTest::addColumn<QString>("pin");
        QTest::addColumn<OperatorSession::SignInResult>("result");
        // Who is signed in afterwards. Empty where nobody is, which signIn also reads as "no event
        // expected".
        QTest::addColumn<QString>("signedIn");
        // Held as QString because the values of a row have to match the types of their columns.
        const QString badge = OperatorSession::byBadge, typed = OperatorSession::byTyping;
        using Result = OperatorSession::SignInResult;
        QTest::newRow("badge, no PIN set") << QStringLiteral("0815") << badge << QString() << Result::SignedIn
                                           << QStringLiteral("0815");
        // The blanks around a typed ID are dropped: " 0815 " signs in 0815, and the event carries
        // the trimmed ID too.
        QTest::newRow("typed, no PIN set") << QStringLiteral(" 0815 ") << typed << QString() << Result::SignedIn
                                           << QStringLiteral("0815");
        // A missing PIN has a result of its own, apart from WrongPin, so that the card can ask for
        // one.
        QTest::newRow("badge, PIN set, none given") << QStringLiteral("4711") << badge << QString() << Result::PinNeeded
                                                    << QString();
        QTest::newRow("typed, right PIN") << QStringLiteral("4711") << typed << kPin << Result::SignedIn
                                          << QStringLiteral("4711");
        QTest::newRow("badge, right PIN") << QStringLiteral("4711") << badge << kPin << Result::SignedIn
                                          << QStringLiteral("4711");
        // One digit off kPin.
        QTest::newRow("typed, wrong PIN") << QStringLiteral("4711") << typed << QStringLiteral("2469")
                                          << Result::WrongPin << QString();
        // A PIN is one operator's: another's ID with it opens nothing.
        QTest::newRow("the PIN of another") << QStringLiteral("4711 ") << typed << QStringLiteral("0000")
                                            << Result::WrongPin << QString();
        QTest::newRow("an empty badge") << QString() << badge << QString() << Result::NoOperator << QString();
    }
    // Each row has its own store and session, so a wrong PIN in one row does not count towards a
    // lockout in the next.
    void signIn()
    {
        QFETCH(QString, operatorId);
        QFETCH(QString, how);
        QFETCH(QString, pin);
        QFETCH(OperatorSession::SignInResult, result);
        QFETCH(QString, signedIn);
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("settings.ini"));
        OperatorSession session(store);
        session.setSettings(badgesAndPins());
        QSignalSpy events(&session, &OperatorSession::eventRecorded);
        // signIn takes a missing PIN as an empty optional, so the table's empty text becomes
        // nullopt. With it 4711 gets PinNeeded; with 2469 it gets WrongPin.
        const std::optional<QString> given = pin.isEmpty() ? std::nullopt : std::optional(pin);
        QCOMPARE(valueOf(session.signIn(operatorId, how, given)), result);
        QCOMPARE(session.currentOperator(), signedIn);
        // PinNeeded, WrongPin and NoOperator leave no event behind; a sign-in leaves exactly one.
        QCOMPARE(events.size(), signedIn.isEmpty() ? 0 : 1);
        if (!signedIn.isEmpty()) {
            const auto event = events.first().first().value<OperatorEvent>();
            QCOMPARE(event.operatorId, signedIn);
            QCOMPARE(event.kind, OperatorEvent::Kind::SignIn);
            QCOMPARE(event.how, how);
        }
    }

    // The badge of the one signed in signs out, with no PIN to give; another's takes over.
    void theSameBadgeSignsOutAnothersTakesOver()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("settings.ini"));
        OperatorSession session(store);
        session.setSettings(badgesAndPins());
        QSignalSpy events(&session, &OperatorSession::eventRecorded);
        QCOMPARE(valueOf(session.signIn("4711", OperatorSession::byBadge, kPin)), OperatorSession::SignInResult::SignedIn);
        // 4711 is still signed in here. The result is a plain SignedIn, and the sign-out of 4711
        // shows only among the events.
        QCOMPARE(valueOf(session.signIn("0815", OperatorSession::byBadge)), OperatorSession::SignInResult::SignedIn);
        QCOMPARE(session.currentOperator(), QStringLiteral("0815"));
        // The same call as the one that signed 0815 in. What it does depends on who is signed in,
        // and the result SignedOut tells the caller which it was.
        QCOMPARE(valueOf(session.signIn("0815", OperatorSession::byBadge)), OperatorSession::SignInResult::SignedOut);
        QCOMPARE(session.currentOperator(), QString());
        QStringList seen;
        // Flattened to texts, so that one comparison covers the kind, the operator, the means and
        // the order.
        for (const QList<QVariant> &event : events) {
            const auto e = event.first().value<OperatorEvent>();
            seen << (e.kind == OperatorEvent::Kind::SignIn ? "in " : "out ") + e.operatorId + " " + e.how;
        }
        // Three calls, four events: the takeover gives two, with the sign-out of 4711 before the
        // sign-in of 0815, and that sign-out is marked "badge", after the badge that caused it.
        QCOMPARE(seen, (QStringList{"in 4711 badge", "out 4711 badge", "in 0815 badge", "out 0815 badge"}));
    }

    // Five wrong PINs in a row, and no PIN is checked for 30 s, not even the right one.
    void wrongPinsLockThePinsOut()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("settings.ini"));
        ManualClock clock;
        OperatorSession session(store);
        // The lockout is measured on this clock, so its 30 s cost the test no waiting.
        session.setClock(clock);
        session.setSettings(badgesAndPins());
        using Result = OperatorSession::SignInResult;
        // Tries 0000, 0001 and so on. The last of them still answers WrongPin although it is the
        // one that starts the lockout; LockedOut comes from the next try on.
        for (int i = 0; i < OperatorSession::allowedWrongPinsInARow; ++i)
            QCOMPARE(valueOf(session.signIn("4711", OperatorSession::byTyping, QStringLiteral("000%1").arg(i))),
                     Result::WrongPin);
        QCOMPARE(session.pinSecondsLeft(), 30);
        // The wrong PINs were typed, but the lockout holds for a badge with its PIN as well.
        QCOMPARE(valueOf(session.signIn("4711", OperatorSession::byBadge, kPin)), Result::LockedOut);
        QCOMPARE(session.currentOperator(), QString());
        // An operator without a PIN still signs in.
        QCOMPARE(valueOf(session.signIn("0815", OperatorSession::byBadge)), Result::SignedIn);
        // One millisecond before the end. The seconds left are rounded up, so 1 ms shows as 1 and
        // not as 0 while PINs are still refused.
        clock.advance(OperatorSession::pinLockoutMs - 1);
        QCOMPARE(session.pinSecondsLeft(), 1);
        QCOMPARE(valueOf(session.signIn("4711", OperatorSession::byBadge, kPin)), Result::LockedOut);
        // The lockout ends at exactly pinLockoutMs, not a moment after it.
        clock.advance(1);
        QCOMPARE(valueOf(session.signIn("4711", OperatorSession::byBadge, kPin)), Result::SignedIn);
        // The right PIN starts the count again.
        for (int i = 0; i < OperatorSession::allowedWrongPinsInARow - 1; ++i)
            QCOMPARE(valueOf(session.signIn("4711", OperatorSession::byTyping, "0000")), Result::WrongPin);
        // Four wrong, one right, one wrong: five wrong PINs in all but never five in a row, so
        // there is no lockout and 0 seconds are left.
        QCOMPARE(valueOf(session.signIn("4711", OperatorSession::byTyping, kPin)), Result::SignedIn);
        QCOMPARE(valueOf(session.signIn("4711", OperatorSession::byTyping, "0000")), Result::WrongPin);
        QCOMPARE(session.pinSecondsLeft(), 0);
    }

    // Minutes without a scan sign the operator out; every scan starts the time anew.
    void theIdleTimeSignsOut()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("settings.ini"));
        ManualClock clock;
        OperatorSession session(store);
        session.setClock(clock);
        OperatorSettings settings = badgesAndPins();
        settings.idleMinutes = 10;
        session.setSettings(settings);
        QSignalSpy events(&session, &OperatorSession::eventRecorded);
        QCOMPARE(valueOf(session.signIn("0815", OperatorSession::byTyping)), OperatorSession::SignInResult::SignedIn);
        // With a limit of 10 minutes: 9 minutes, a sign of activity, 9 minutes more. That makes 18
        // since the sign-in but 9 since the activity, so 0815 stays in; the one minute that
        // follows makes it 10 and signs out.
        clock.advance(9 * 60 * 1000);
        session.noteActivity();
        clock.advance(9 * 60 * 1000);
        QCOMPARE(session.currentOperator(), QStringLiteral("0815"));
        clock.advance(60 * 1000);
        QCOMPARE(session.currentOperator(), QString());
        // The sign-in and one sign-out. The activity in between is no event.
        QCOMPARE(events.size(), 2);
        const auto out = events.last().first().value<OperatorEvent>();
        QCOMPARE(out.kind, OperatorEvent::Kind::SignOut);
        QCOMPARE(out.operatorId, QStringLiteral("0815"));
        QCOMPARE(out.how, OperatorSession::byIdleTime);
        // A station left alone overnight signs out at the first moment it runs again.
        QCOMPARE(valueOf(session.signIn("0815", OperatorSession::byTyping)), OperatorSession::SignInResult::SignedIn);
        // stall stands for the hours in which the station did not run; the 1 ms of advance is the
        // first moment it does, and the 12 hours count against the 10 minutes at once.
        clock.stall(12 * 60 * 60 * 1000);
        clock.advance(1);
        QCOMPARE(session.currentOperator(), QString());
    }

    // The settings as stored: what cannot be read is off.
    void settingsFromTheStore()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("settings.ini"));
        const QString hash = pinHash(kPin);
        QCoro::waitFor(store.setValue(OperatorSettings::badgePrefixKey, " OP: "));
        // Two of these four lines are taken. "=nobody" names no operator and "broken" has no "=";
        // both are passed over without spoiling the rest. " 0815 = x " is kept under the trimmed
        // ID, though x is no real hash.
        QCoro::waitFor(store.setValue(OperatorSettings::pinsKey, "4711=" + hash + "\n=nobody\nbroken\n 0815 = x "));
        // Not a number, so the idle time reads as 0, which is off.
        QCoro::waitFor(store.setValue(OperatorSettings::idleMinutesKey, "ten"));
        QCoro::waitFor(store.setValue(OperatorSettings::requiredKey, "true"));
        const OperatorSettings settings = valueOf(OperatorSettings::load(store));
        QCOMPARE(settings.badgePrefix, QStringLiteral("OP:"));
        // The IDs come sorted, not in the stored order, where 4711 stands first.
        QCOMPARE(settings.pins.keys(), (QStringList{"0815", "4711"}));
        QCOMPARE(settings.pins.value("4711"), hash);
        QCOMPARE(settings.idleMinutes, 0);
        QVERIFY(settings.required);
        // What formatPins writes, parsePins has to read back unchanged, or saving the settings
        // would lose PINs.
        QCOMPARE(OperatorSettings::parsePins(OperatorSettings::formatPins(settings.pins)), settings.pins);
        // Blanks after the prefix are not part of the ID, but the prefix is matched with its case.
        // An empty result means that the scan is no badge.
        QCOMPARE(settings.badgeOperator("OP: 0815"), QStringLiteral("0815"));
        QCOMPARE(settings.badgeOperator("op:0815"), QString());
    }

    // -- The sign-in card --

    // A typed ID with a PIN: the card asks for it, says when it is wrong, and closes once in.
    void theCardAsksForThePin()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("settings.ini"));
        OperatorSession session(store);
        session.setSettings(badgesAndPins());
        AppLocalizationsEn english;
        SignInCardState card(&session);
        card.setL10n(&english);
        QVERIFY(card.inUse());
        QCOMPARE(card.barText(), QStringLiteral("Sign in"));
        card.openCard();
        // With no PIN to check, the card's answer is there when submit returns. Once a PIN has to
        // be checked the answer comes later, so the steps below wait for it with QTRY.
        card.submit("4711", QString());
        QVERIFY(card.pinNeeded());
        QCOMPARE(card.problem(), english.operatorPinNeeded());
        card.submit("4711", "1111");
        QTRY_COMPARE(card.problem(), english.wrongOperatorPin());
        QVERIFY(card.isOpen());
        QCOMPARE(session.currentOperator(), QString());
        // Made after the wrong PIN, so that the first event it holds belongs to the sign-in.
        QSignalSpy events(&session, &OperatorSession::eventRecorded);
        card.submit("4711", kPin);
        QTRY_VERIFY(!card.isOpen());
        QCOMPARE(session.currentOperator(), QStringLiteral("4711"));
        QCOMPARE(card.barText(), QStringLiteral("Signed in: 4711"));
        QCOMPARE(events.first().first().value<OperatorEvent>().how, OperatorSession::byTyping);
        card.signOut();
        QCOMPARE(session.currentOperator(), QString());
        QCOMPARE(events.last().first().value<OperatorEvent>().how, OperatorSession::byButton);
    }

    // A badge whose operator has a PIN opens the card with the ID; the PIN completes a badge's sign-in.
    void aBadgeWithAPinOpensTheCard()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("settings.ini"));
        OperatorSession session(store);
        session.setSettings(badgesAndPins());
        AppLocalizationsEn english;
        SignInCardState card(&session);
        card.setL10n(&english);
        // Takes the scan whole, prefix included; the card is then left with the bare ID 4711.
        session.takeBadge("OP:4711");
        QTRY_VERIFY(card.isOpen());
        QCOMPARE(card.operatorId(), QStringLiteral("4711"));
        QVERIFY(card.pinNeeded());
        QSignalSpy events(&session, &OperatorSession::eventRecorded);
        // The session or card has to remember that the ID came from a badge: the same submit with
        // a typed ID is recorded as byTyping in theCardAsksForThePin, and here as byBadge.
        card.submit(card.operatorId(), kPin);
        QTRY_COMPARE(session.currentOperator(), QStringLiteral("4711"));
        QCOMPARE(events.first().first().value<OperatorEvent>().how, OperatorSession::byBadge);
    }

    // -- The administrator's section --

    // What the page stores: a PIN only as its hash, and nothing at all for what is off.
    void theAdministratorsSectionStoresHashesAndLeavesOffUnset()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("settings.ini"));
        OperatorSession session(store);
        AppLocalizationsEn english;
        OperatorsSection section;
        section.setSession(&session);
        section.setTexts(&english);
        // The session was given no settings, so everything is off: there is nothing to store and
        // all four keys are to be removed.
        section.showRunning();
        QVERIFY(section.values().isEmpty());
        QCOMPARE(section.removedKeys(),
                 (QStringList{OperatorSettings::badgePrefixKey, OperatorSettings::pinsKey,
                              OperatorSettings::idleMinutesKey, OperatorSettings::requiredKey}));

        section.setBadgePrefix(" OP: ");
        section.setRequired(true);
        section.setIdleMinutes("15");
        // Too short, so it is refused with a notice that names the minimum, and 4711 gets no PIN
        // from it.
        section.setPin("4711", "12");
        QCOMPARE(section.pinNotice(), english.pinTooShort(AdminPin::minimumLength));
        // The ID is trimmed here as well. The hash is not ready when setPin returns, so the notice
        // and the list are waited for.
        section.setPin(" 4711 ", kPin);
        QTRY_COMPARE(section.pinNotice(), english.operatorPinSet("4711"));
        QCOMPARE(section.operatorsWithPin(), QStringList{"4711"});
        QVERIFY(section.check(english));
        QMap<QString, QString> stored;
        for (const auto &[key, value] : section.values())
            stored.insert(key, value);
        QCOMPARE(stored.value(OperatorSettings::badgePrefixKey), QStringLiteral("OP:"));
        QCOMPARE(stored.value(OperatorSettings::requiredKey), QStringLiteral("true"));
        QCOMPARE(stored.value(OperatorSettings::idleMinutesKey), QStringLiteral("15"));
        // Read with the station's own parser and then matched against the PIN, which shows both
        // that the format can be read and that the hash belongs to kPin.
        const QString hash = OperatorSettings::parsePins(stored.value(OperatorSettings::pinsKey)).value("4711");
        QVERIFY(!stored.value(OperatorSettings::pinsKey).contains(kPin));
        QVERIFY(AdminPin::matches(kPin, hash));
        QVERIFY(section.removedKeys().isEmpty());

        section.setIdleMinutes("a quarter");
        QVERIFY(!section.check(english));
        QCOMPARE(section.idleMinutesProblem(), english.invalidIdleMinutes());
        // With the last PIN gone the key is removed from the store, not stored as an empty text.
        section.removePin("4711");
        QVERIFY(section.operatorsWithPin().isEmpty());
        QVERIFY(section.removedKeys().contains(OperatorSettings::pinsKey));
    }

    // -- The acknowledgement names the operator --

    void anAcknowledgementNamesTheOperator()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("settings.ini"));
        LogService log(store);
        ScanOutcomes outcomes(log);
        FailLatch latch(outcomes, store);
        latch.setClock(_clock);
        // load reads the setting, so it has to be stored before.
        QCoro::waitFor(store.setValue(FailLatch::enabledKey, "true"));
        QCoro::waitFor(latch.load());
        OperatorSession session(store);
        session.setSettings(badgesAndPins());
        latch.setOperators(&session);
        QCOMPARE(valueOf(session.signIn("0815", OperatorSession::byBadge)), OperatorSession::SignInResult::SignedIn);
        // No verdict is set: an outcome that nobody marked as passed counts as failed, and the
        // signal alone is enough to make the latch hold.
        ScanOutcome failed;
        failed.label = kLabel;
        failed.time = _clock.wallTime();
        emit outcomes.scanProcessed(failed);
        QVERIFY(latch.holding());
        QSignalSpy acknowledged(&latch, &ScanGate::acknowledged);
        QCoro::waitFor(latch.acknowledge("relabelled", "button"));
        QCOMPARE(acknowledged.size(), 1);
        QCOMPARE(acknowledged.first().first().value<GateAcknowledgement>().operatorId, QStringLiteral("0815"));
        // Beside "by", in the file an auditor reads.
        QFile file(dir.filePath(FailLatch::acknowledgementsFileName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file holds one JSON object per line, in the order of the acknowledgements.
        const QJsonObject line = QJsonDocument::fromJson(file.readLine()).object();
        QCOMPARE(line.value("by").toString(), QStringLiteral("button"));
        QCOMPARE(line.value("operator").toString(), QStringLiteral("0815"));
        // Closed so that the second open starts at the beginning again and sees the line added
        // since.
        file.close();

        // Nobody signed in: null, not a name.
        session.signOut(OperatorSession::byButton);
        emit outcomes.scanProcessed(failed);
        QCoro::waitFor(latch.acknowledge("relabelled", "code"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Passes over the first acknowledgement; the new one was appended below it.
        file.readLine();
        const QJsonObject second = QJsonDocument::fromJson(file.readLine()).object();
        // The key has to be there with a null in it: a missing key would not tell "nobody signed
        // in" from "not recorded".
        QVERIFY(second.contains("operator"));
        QVERIFY(second.value("operator").isNull());
    }

    // -- In the real window, at a scanner's speed --

    // A badge signs in and out and is never a unit: nothing logged, nothing checked.
    void aBadgeIsNeverAUnit()
    {
        openWindow(false);
        // The log is shared with the other window test, so what counts is what is new since here.
        const QStringList logged = loggedLabels();
        QSignalSpy processed(&_station->outcomes(), &ScanOutcomes::scanProcessed);
        typeScan("OP:0815\n");
        QTRY_COMPARE(_session->currentOperator(), QStringLiteral("0815"));
        QTRY_COMPARE(item("operatorText")->property("text").toString(), QStringLiteral("Signed in: 0815"));
        typeScan(kLabel + "\n");
        QVERIFY(runUntil([&] { return processed.size() == 1; }));
        QCOMPARE(processed.first().first().value<ScanOutcome>().operatorId, QStringLiteral("0815"));
        typeScan("OP:0815\n");
        QTRY_COMPARE(_session->currentOperator(), QString());
        QTRY_COMPARE(item("operatorText")->property("text").toString(), QStringLiteral("Sign in"));
        // A badge whose Enter never came may be cut short ("OP:4711-08" of "OP:4711-0815"): it is
        // no one, and no unit either.
        typeScan("OP:4711-08");
        // Without its Enter the scan waits in the field until the limit for incomplete scans; this
        // goes 500 ms past it.
        pass(ScannerSetup::incompleteScanLimitMs + 500);
        QVERIFY(runUntil([&] { return !screen().isProcessing(); }));
        // Time for a late sign-in or a late check to show itself before the test states that there
        // was none.
        pass(1000);
        QCOMPARE(_session->currentOperator(), QString());
        QCOMPARE(processed.size(), 1);
        const QStringList now = loggedLabels();
        // The log lists the newest first, so the new entries are the front part, as long as the
        // log has grown: one entry, though two badges and a cut one were scanned too.
        QCOMPARE(now.mid(0, now.size() - logged.size()), QStringList{kLabel});
        // The next scan is typed wherever the focus is, so it has to be back in the scanner's
        // field.
        QTRY_VERIFY(_input->hasActiveFocus());
    }

    // With an operator required, a scan made while nobody is signed in is kept, not checked;
    // after the badge it is checked, in order, for the one who signed in.
    void scansWaitForAnOperator()
    {
        openWindow(true);
        QCOMPARE(_session->currentOperator(), QString());
        const QStringList logged = loggedLabels();
        QSignalSpy processed(&_station->outcomes(), &ScanOutcomes::scanProcessed);
        typeScan(kLabel + "\n");
        QTRY_COMPARE(screen().statusMessage(), QStringLiteral("Sign in by scanning your badge"));
        QCOMPARE(screen().awaitingOperatorCount(), 1);
        typeScan(kLabel + "\n");
        pass(1500);
        QCOMPARE(processed.size(), 0);
        QCOMPARE(loggedLabels(), logged);
        // The same label scanned twice waits twice; scans that wait are not merged.
        QCOMPARE(screen().awaitingOperatorCount(), 2);
        typeScan("OP:0815\n");
        QVERIFY(runUntil([&] { return processed.size() == 2; }));
        for (const QList<QVariant> &arguments : processed) {
            const auto outcome = arguments.first().value<ScanOutcome>();
            QCOMPARE(outcome.operatorId, QStringLiteral("0815"));
            // A scan that waited is checked later than it was made, so the outcome carries the
            // time of the scan as well.
            QVERIFY(outcome.scannedAt.has_value());
        }
        QCOMPARE(screen().awaitingOperatorCount(), 0);
        pass(1500);
        const QStringList now = loggedLabels();
        QCOMPARE(now.mid(0, now.size() - logged.size()), (QStringList{kLabel, kLabel}));
        // Signed out: the next scan waits again.
        typeScan("OP:0815\n");
        QTRY_COMPARE(_session->currentOperator(), QString());
        typeScan(kLabel + "\n");
        QTRY_COMPARE(screen().awaitingOperatorCount(), 1);
        pass(1500);
        // Still the two from before: the third scan waits and is not checked.
        QCOMPARE(processed.size(), 2);
        _session->signOut(OperatorSession::byButton);
        // A typed sign-in sets the waiting scan free just as a badge does.
        QCOMPARE(valueOf(_session->signIn("0815", OperatorSession::byTyping)), OperatorSession::SignInResult::SignedIn);
        QVERIFY(runUntil([&] { return processed.size() == 3; }));
    }

private:
    // The whole application's window on the test's clock, with a session of the test's.
    void openWindow(bool required)
    {
        // Window, engine and station are made once and kept; the sign-out and the settings below
        // are done at each call.
        if (!_window) {
            QVERIFY(_reports.isValid());
            // Gives kLabel a report to be found by: report_000505_450032383_PASS.csv, with the
            // serial, the order and the label inside.
            QFile report(_reports.filePath(QStringLiteral("report_%1_%2_PASS.csv").arg(kSerial, kOrder)));
            QVERIFY(report.open(QIODevice::WriteOnly));
            report.write(QStringLiteral("Test report\nStation 1\nSerial %1\nOrder %2\n%3\n")
                             .arg(kSerial, kOrder, kLabel)
                             .toUtf8());
            report.close();
            _station = std::make_unique<TestStation>(QStringList{"en-GB"});
            // Stored before the QML is loaded, so that the screen finds the folder when it starts;
            // the last wait of this block checks that it did.
            QCoro::waitFor(_station->store().setValue(SettingsStore::csvDirectoryKey, _reports.path()));
            _session = &_station->station().operators();
            // The scans typed here end with "\n", so the scanner is set up as one that sends
            // Enter.
            _station->scannerSetup().set(ScannerSetup::Mode::Enter, ScannerSetup::Suffix::Unknown, 0);
            _engine = std::make_unique<QQmlApplicationEngine>();
            _engine->load(QUrl("qrc:/Ostrevan/Main.qml"));
            QVERIFY(!_engine->rootObjects().isEmpty());
            _window = qobject_cast<QQuickWindow *>(_engine->rootObjects().first());
            QVERIFY(_window);
            // Keys reach the field only in a window that is shown, active and has the focus there,
            // hence the three steps before the first scan.
            QVERIFY(QTest::qWaitForWindowExposed(_window));
            _window->requestActivate();
            _input = _window->findChild<QQuickItem *>("scannerTextArea");
            QVERIFY(_input);
            QTRY_VERIFY(_input->hasActiveFocus());
            QTRY_COMPARE(screen().selectedDirectory(), _reports.path());
        }
        // A test may leave someone signed in, as scansWaitForAnOperator does with 0815.
        _session->signOut(OperatorSession::byButton);
        OperatorSettings settings;
        // No PINs in these settings, so in the window a badge alone signs in.
        settings.badgePrefix = QStringLiteral("OP:");
        settings.required = required;
        _session->setSettings(settings);
        QTRY_VERIFY(item("operatorButton")->property("visible").toBool());
    }

    // Goes in as keys and not through the session, so a badge and a label take the same way
    // through the window. A scan given without "\n" is one whose Enter never came.
    void typeScan(const QString &scan) { StationKeys::type(_window, _clock, scan, 8); }
    void pass(int ms) { StationKeys::pass(_clock, ms); }
    bool runUntil(const std::function<bool()> &done) { return StationKeys::runUntil(_clock, done); }
    QStringList loggedLabels()
    {
        QStringList labels;
        for (const LogEntry &entry : QCoro::waitFor(_station->station().log().getLogs()))
            labels << entry.scannedText();
        return labels;
    }
    // Looked up by objectName, so the names used in the tests have to match those in the QML; a
    // name that is not there gives null.
    QQuickItem *item(const char *name) const { return _window->findChild<QQuickItem *>(name); }
    ScannerScreenState &screen() const
    {
        // The QML property hands out a plain QObject, which is cast back to the class of the
        // state.
        return *qobject_cast<ScannerScreenState *>(
            _window->findChild<QQuickItem *>("scannerScreen")->property("state").value<QObject *>());
    }

    // Members end in reverse order, so the clock, declared first, outlives the station and the
    // engine that run on it.
    ManualClock _clock;
    QTemporaryDir _reports;
    std::unique_ptr<TestStation> _station;
    OperatorSession *_session = nullptr;
    std::unique_ptr<QQmlApplicationEngine> _engine;
    // Belongs to the engine. Null until the first openWindow, which takes that as the sign that
    // nothing is built yet.
    QQuickWindow *_window = nullptr;
    QQuickItem *_input = nullptr;
};

// With a GUI application, because the window tests need one for the window, the focus and the
// keys.
QTEST_MAIN(TestOperators)
#include "tst_operators.moc"
