// The administrator's PIN as a salted, slow hash: the right PIN opens, nothing else does, and
// a stored text that cannot be read opens for no PIN at all.

#include "settings/admin_pin.h"

#include <QtTest>

namespace {

// Made by another PBKDF2 (Python's hashlib), so that the format and the PIN's encoding are
// checked against more than this class itself.
const QString kPythonsHash = "pbkdf2-sha256$1000$MDEyMzQ1Njc4OWFiY2RlZg==$5df84cIiAxJvkvEp5qM0Czg5LZVpEeM+dDtX5fsY6Ws=";
const QString kPythonsPin = "P\u00e4rola1";

// Cheap hashes where the cost is not the subject.
constexpr int kFew = 1000;

} // namespace

// Stored texts have four parts joined by `$`: method, count, salt and hash, the last two in
// base64. Each `_data` slot fills the table for the slot of the same name, which runs once per
// row.
class TestAdminPin : public QObject
{
    Q_OBJECT

private slots:
    void onlyTheRightPinOpens_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("opens");
        const QString made = AdminPin::hash("4711", kFew);
        QTest::newRow("the right PIN") << made << "4711" << true;
        QTest::newRow("a wrong PIN") << made << "4712" << false;
        // One digit more and one digit less would both pass if only the common beginning were
        // compared.
        QTest::newRow("the right PIN and one more digit") << made << "47111" << false;
        QTest::newRow("the right PIN short of its last digit") << made << "471" << false;
        QTest::newRow("no PIN") << made << "" << false;
        QTest::newRow("another PBKDF2's hash, the right PIN") << kPythonsHash << kPythonsPin << true;
        // Differs from the right PIN only in a plain `a`, so an encoding that dropped the accent
        // would let it in.
        QTest::newRow("another PBKDF2's hash, without the umlaut") << kPythonsHash << "Parola1" << false;
        QTest::newRow("RFC 7914's vector: passwd, salt, 1 round")
            << "pbkdf2-sha256$1$c2FsdA==$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw="
            << "passwd" << true;
        // Whitespace around the text, such as a trailing newline, must not make it unreadable.
        QTest::newRow("spaces around the stored text") << "  " + made + "\n"
                                                       << "4711" << true;
    }
    void onlyTheRightPinOpens()
    {
        QFETCH(QString, stored);
        QFETCH(QString, pin);
        QFETCH(bool, opens);
        // Checked for the wrong PINs too: their refusal has to come from the comparison, not from
        // a text that failed to parse.
        QVERIFY(AdminPin::isReadable(stored));
        QCOMPARE(AdminPin::matches(pin, stored), opens);
    }

    // Whatever the damage, the stored PIN's own digits open nothing: the page stays closed.
    void aDamagedOrUnknownTextNeverOpens_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("readable");
        const QString made = AdminPin::hash("4711", kFew);
        const QStringList parts = made.split('$');
        // Swaps one part and leaves the others valid, so a row can fail only for the part it
        // names.
        const auto with = [&parts](int index, const QString &part) {
            QStringList changed = parts;
            changed[index] = part;
            return changed.join('$');
        };
        QString flipped = made;
        // 32 bytes make 44 base64 characters, the last one `=`. The fifth from the end closes the
        // last full group of four, so all its bits count; in the character just before the `=`,
        // two bits are padding and a change there might decode to the same hash.
        flipped[flipped.size() - 5] = flipped[flipped.size() - 5] == 'A' ? 'B' : 'A';
        QTest::newRow("empty") << "" << false;
        QTest::newRow("the PIN itself") << "4711" << false;
        QTest::newRow("another method") << with(0, "pbkdf2-sha1") << false;
        QTest::newRow("the method in capitals") << with(0, "PBKDF2-SHA256") << false;
        QTest::newRow("no count") << with(1, "") << false;
        QTest::newRow("count zero") << with(1, "0") << false;
        QTest::newRow("count below zero") << with(1, "-1000") << false;
        // Read as a floating-point number this would be 1000, the true count, and the PIN would
        // match.
        QTest::newRow("count not a number") << with(1, "1e3") << false;
        // Still fits a 32-bit int, so it takes an upper limit to refuse it, not an overflow in
        // parsing.
        QTest::newRow("count beyond any station's") << with(1, "2000000000") << false;
        QTest::newRow("no salt") << with(2, "") << false;
        QTest::newRow("salt not base64") << with(2, "s@lt!") << false;
        // The length stays the same; a decoder that skips foreign characters, as Qt's does by
        // default, would not report this one.
        QTest::newRow("hash not base64") << with(3, parts[3].left(20) + "*" + parts[3].mid(21)) << false;
        QTest::newRow("hash cut short") << with(3, QByteArray(31, 'x').toBase64()) << false;
        QTest::newRow("hash too long") << with(3, QByteArray(33, 'x').toBase64()) << false;
        QTest::newRow("a part missing") << parts.mid(0, 3).join('$') << false;
        QTest::newRow("a part more") << made + "$x" << false;
        // From here on the texts are well formed, so they are readable, and only the computed hash
        // can refuse the PIN.
        QTest::newRow("one character of the hash changed") << flipped << true;
        QTest::newRow("another salt") << with(2, QByteArray(16, 's').toBase64()) << true;
        QTest::newRow("another count") << with(1, "999") << true;
    }
    void aDamagedOrUnknownTextNeverOpens()
    {
        QFETCH(QString, stored);
        QFETCH(bool, readable);
        QCOMPARE(AdminPin::isReadable(stored), readable);
        QVERIFY(!AdminPin::matches("4711", stored));
        QVERIFY(!AdminPin::matches("", stored));
    }

    void everyHashHasASaltOfItsOwn()
    {
        const QString first = AdminPin::hash("4711", kFew);
        const QString second = AdminPin::hash("4711", kFew);
        QVERIFY(first != second);
        const QStringList a = first.split('$'), b = second.split('$');
        QCOMPARE(QByteArray::fromBase64(a[2].toLatin1()).size(), AdminPin::saltBytes);
        QVERIFY(a[2] != b[2]);
        // The same PIN and count give different hashes because the salt goes into them, so two
        // equal PINs don't show in the stored texts.
        QVERIFY(a[3] != b[3]);
        QVERIFY(!first.contains("4711"));
        QVERIFY(AdminPin::matches("4711", first));
        QVERIFY(AdminPin::matches("4711", second));
    }

    // The cost is stored with each hash, so that raising it later leaves older hashes valid.
    void theCostTravelsWithTheHash()
    {
        // No count is given, so this takes the default cost, which the next line pins at 200000
        // rounds.
        const QString standard = AdminPin::hash("4711");
        QVERIFY2(standard.startsWith("pbkdf2-sha256$200000$"), qPrintable(standard));
        QVERIFY(AdminPin::matches("4711", standard));
        const QString cheap = AdminPin::hash("4711", kFew);
        QVERIFY(cheap.startsWith("pbkdf2-sha256$1000$"));
        QVERIFY(AdminPin::matches("4711", cheap));
    }

    void whatMayBeAPin_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("acceptable");
        QTest::newRow("four digits") << "4711" << true;
        QTest::newRow("letters and digits") << "Linie7!" << true;
        QTest::newRow("three digits") << "471" << false;
        QTest::newRow("nothing") << "" << false;
        // Five characters long, so it is the space at the edge that rules it out, not the length.
        QTest::newRow("a space before") << " 4711" << false;
        QTest::newRow("a space after") << "4711 " << false;
        QTest::newRow("a space inside") << "47 11" << true;
    }
    void whatMayBeAPin()
    {
        QFETCH(QString, pin);
        QFETCH(bool, acceptable);
        QCOMPARE(AdminPin::isAcceptable(pin), acceptable);
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include has to follow because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestAdminPin)
#include "tst_admin_pin.moc"
