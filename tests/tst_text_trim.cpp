/*
 * Fixes the set of characters that trimText takes off both ends of a text and isTrimSpace accepts,
 * with near misses that have to stay.
 */
#include "scan/text_trim.h"

#include <QTest>

class TestTextTrim : public QObject
{
    Q_OBJECT

private slots:
    void removesEveryWhiteSpaceCharacter()
    {
        const QList<char16_t> whiteSpace = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,   0xA0,   0x1680,
                                            0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
                                            0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000, 0xFEFF};
        for (char16_t unit : whiteSpace) {
            // The character also stands between the letters, where it has to survive.
            const QString inner = QLatin1Char('a') + QChar(unit) + QLatin1Char('b');
            // Two on each side, so that taking off just one is noticed.
            const QString pad(2, QChar(unit));
            QCOMPARE(trimText(pad + inner + pad), inner);
            QVERIFY2(isTrimSpace(QChar(unit)), qPrintable(QString::number(unit, 16)));
        }
    }

    // Mostly direct neighbours of the set: U+0008 and U+001F lie just outside 09 to 0D and 20,
    // U+0084 and U+0086 enclose 85, and U+200B follows 200A.
    void keepsOtherCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("zero width space") << QStringLiteral("\u200Bx\u200B");
        QTest::newRow("mongolian vowel separator") << QStringLiteral("\u180Ex\u180E");
        QTest::newRow("control below blank") << QStringLiteral("\u0008x\u001F");
        QTest::newRow("C1 control next to NEL") << QStringLiteral("\u0084x\u0086");
        QTest::newRow("word joiner") << QStringLiteral("\u2060x\u200C");
    }

    void keepsOtherCharacters()
    {
        QFETCH(QString, text);
        QCOMPARE(trimText(text), text);
    }

    void emptyAndBlankTexts()
    {
        // QString compares null and empty as equal, so either result passes.
        QCOMPARE(trimText(u""), QString());
        QCOMPARE(trimText(u" \t\r\n\uFEFF "), QString());
    }
};

QTEST_GUILESS_MAIN(TestTextTrim)
#include "tst_text_trim.moc"
