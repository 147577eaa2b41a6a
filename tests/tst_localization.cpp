/*
 * Checks how language codes are resolved and that the German, English and Romanian message
 * catalogues are complete and correctly worded. Functions ending in _data fill a table, and Qt
 * Test then runs the function of the same base name once per row, where QFETCH reads the columns
 * by name. The first tests cover codes alone: deprecated ones are mapped, then a language is
 * picked from a choice and the system list. The later tests get catalogues through
 * lookupAppLocalizations or the delegate, and one of them walks the meta object instead of a
 * table, so it reaches messages without naming them.
 */
#include "l10n/app_locale.h"
#include "l10n/app_localizations.h"
#include "core/app_error.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QtTest>

class TestLocalization : public QObject
{
    Q_OBJECT

private slots:
    void canonicalCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("canonical");
        QTest::newRow("mo") << "mo"
                            << "ro";
        QTest::newRow("iw") << "iw"
                            << "he";
        QTest::newRow("in") << "in"
                            << "id";
        // Case does not matter for the mapping: MO gives ro just as mo does.
        QTest::newRow("upper case") << "MO"
                                    << "ro";
        QTest::newRow("current code kept") << "de"
                                           << "de";
        // A code without a mapping passes through unchanged, even one that has no catalogue, so
        // the result says nothing about whether the language is supported.
        QTest::newRow("unknown kept") << "xx"
                                      << "xx";
    }
    void canonicalCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, canonical);
        QCOMPARE(canonicalLanguageCode(code), canonical);
    }

    // The rows fix the precedence: a chosen language first, then the system list in its order,
    // then German as the fallback.
    void languageResolution_data()
    {
        QTest::addColumn<QString>("chosen"); // empty: nothing chosen
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<QString>("language");
        // French has no catalogue, so the search moves on to en-US and gives en. With French
        // alone, as in the next row, nothing matches and the result is de.
        QTest::newRow("fr then en") << "" << QStringList{"fr-FR", "en-US"} << "en";
        QTest::newRow("fr alone") << "" << QStringList{"fr"} << "de";
        QTest::newRow("ro with country") << "" << QStringList{"ro-RO"} << "ro";
        QTest::newRow("ro with underscore") << "" << QStringList{"ro_MD"} << "ro";
        QTest::newRow("mo") << "" << QStringList{"mo"} << "ro";
        QTest::newRow("no system languages") << "" << QStringList{} << "de";
        QTest::newRow("chosen wins over system") << "en" << QStringList{"ro-RO"} << "en";
        // A choice without a catalogue ends at de and does not fall through to the system list,
        // where en-US would have given en.
        QTest::newRow("chosen unknown") << "xx" << QStringList{"en-US"} << "de";
        QTest::newRow("chosen deprecated") << "mo" << QStringList{"en"} << "ro";
    }
    void languageResolution()
    {
        QFETCH(QString, chosen);
        QFETCH(QStringList, system);
        QFETCH(QString, language);
        // The table marks a missing choice with empty text. It becomes nullopt here, so that
        // resolveLanguage sees no choice rather than a locale with an empty code.
        const std::optional<AppLocale> locale = chosen.isEmpty() ? std::nullopt : std::optional(AppLocale{chosen, {}});
        QCOMPARE(resolveLanguage(locale, system), language);
    }

    void everyMessagePresentInEveryLanguage()
    {
        for (const QString code : {"de", "en", "ro"}) {
            const auto catalogue = lookupAppLocalizations(AppLocale{code, {}});
            QCOMPARE(catalogue->localeName(), code);
            // The messages are declared by the abstract catalogue.
            const QMetaObject *meta = &AppLocalizations::staticMetaObject;
            int texts = 0;
            // Starting at propertyOffset skips inherited properties such as objectName of QObject,
            // which is empty by default and would fail the check below as well as change the
            // count.
            for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
                const QString value = meta->property(i).read(catalogue.get()).toString();
                QVERIFY2(!value.isEmpty(), qPrintable(code + ": " + meta->property(i).name()));
                ++texts;
            }
            int builders = 0;
            for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
                const QMetaMethod method = meta->method(i);
                // The meta object lists signals and slots among its methods too. Skipping them
                // leaves the invokable methods, which are the messages with placeholders.
                if (method.methodType() != QMetaMethod::Method)
                    continue;
                ++builders;
                // Every builder puts each value into its text.
                QString result;
                // Markers that differ from each other and are unlikely in ordinary wording, so
                // finding one in the result shows that the argument was inserted.
                const QString a = "<a>", b = "<b>";
                // This case must come before the single count, whose condition also holds for two
                // counts; invoke would then get too few arguments and fail.
                if (method.parameterType(0) == QMetaType::Int && method.parameterCount() == 2) {
                    // Two counts: the text holds both, in their order.
                    QVERIFY(method.invoke(catalogue.get(), Q_RETURN_ARG(QString, result), Q_ARG(int, 7), Q_ARG(int, 9)));
                    // indexOf gives -1 for a missing digit. A text like "7 of 9" has positions 0
                    // and 5 and passes; without the 9 the first condition fails, without the 7 the
                    // second does.
                    QVERIFY2(result.indexOf(u'9') > result.indexOf(u'7') && result.indexOf(u'7') >= 0,
                             qPrintable(code + ": " + method.name()));
                    continue;
                }
                if (method.parameterType(0) == QMetaType::Int) {
                    // A count: the text holds the number, and more.
                    QVERIFY(method.invoke(catalogue.get(), Q_RETURN_ARG(QString, result), Q_ARG(int, 7)));
                    QVERIFY2(result.contains(u'7') && result.size() > 1, qPrintable(code + ": " + method.name()));
                    continue;
                }
                if (method.parameterCount() == 1)
                    QVERIFY(method.invoke(catalogue.get(), Q_RETURN_ARG(QString, result), Q_ARG(QString, a)));
                else
                    QVERIFY(method.invoke(catalogue.get(), Q_RETURN_ARG(QString, result), Q_ARG(QString, a),
                                          Q_ARG(QString, b)));
                // The marker is three characters long, so a builder that returned its bare
                // argument would fail the size check.
                QVERIFY2(result.contains(a) && result.size() > a.size(), qPrintable(code + ": " + method.name()));
                // The first marker was found above, so its position is at least 0. A missing
                // second marker gives -1 and fails here just as a swapped order does.
                if (method.parameterCount() == 2)
                    QVERIFY(result.indexOf(b) > result.indexOf(a));
            }
            // 203 plain texts plus localeName; 55 texts with placeholders.
            QCOMPARE(texts, 204);
            // Exact totals keep the loops from passing on fewer messages than intended. Adding or
            // removing a message means changing the matching number.
            QCOMPARE(builders, 55);
        }
    }

    // The texts are built here while the catalogues are alive and stored in the rows as strings,
    // so the comparison itself needs no catalogue.
    void sampleTexts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        const auto en = lookupAppLocalizations(AppLocale{"en", {}});
        const auto de = lookupAppLocalizations(AppLocale{"de", {}});
        const auto ro = lookupAppLocalizations(AppLocale{"ro", {}});
        QTest::newRow("noFileFound en")
            << "en" << en->noFileFound("S1", "42")
            << "No file found with serial number: S1, order number: 42 and \"PASS\" in name";
        QTest::newRow("noFileFound de")
            << "de" << de->noFileFound("S1", "42")
            << "Keine Datei gefunden mit Seriennummer: S1, Auftragsnummer: 42 und \"PASS\" im "
               "Namen";
        // With an empty argument the prefix stays whole, including the blank after the colon.
        QTest::newRow("errorPrefix empty") << "en" << en->errorPrefix("") << "Error: ";
        QTest::newRow("errorPrefix ro") << "ro" << ro->errorPrefix("x") << "Eroare: x";
        QTest::newRow("logsSaved de") << "de" << de->logsSaved("/tmp/a.csv") << "Logs gespeichert: /tmp/a.csv";
        // The argument is inserted untrimmed: the blank of the label and the leading blank of the
        // value give two in a row.
        QTest::newRow("scannedLabel ro") << "ro" << ro->scannedLabel(" a ") << "Scanat:  a ";
        QTest::newRow("foundLabel en empty") << "en" << en->foundLabel("") << "Found: ";
        QTest::newRow("errorExporting de") << "de" << de->errorExporting("e") << "Fehler beim Exportieren: e";
        QTest::newRow("errorSaving ro") << "ro" << ro->errorSaving("e") << "Eroare la salvare: e";
        QTest::newRow("themeSystem en") << "en" << en->themeSystem() << "System";
        QTest::newRow("themeSystem de") << "de" << de->themeSystem() << "System";
        QTest::newRow("themeSystem ro") << "ro" << ro->themeSystem() << "Sistem";
        QTest::newRow("scan button ro") << "ro" << ro->scanQrCodeButton() << "Scanare\nCod QR";
        QTest::newRow("scan button de") << "de" << de->scanQrCodeButton() << "QR-Code\nscannen";
        QTest::newRow("delete de") << "de" << de->delete_() << "Löschen";
        QTest::newRow("title ro") << "ro" << ro->appTitle() << "Ostrevan Scanner";
        QTest::newRow("title de") << "de" << de->appTitle() << "Ostrevan Scanner";
        QTest::newRow("pinLockedOut en") << "en" << en->pinLockedOut(30) << "Too many wrong PINs. Try again in 30 s.";
        QTest::newRow("pinTooShort de")
            << "de" << de->pinTooShort(4) << "Eine PIN hat mindestens 4 Zeichen, ohne Leerzeichen am Anfang oder Ende";
        QTest::newRow("invalid structure ro") << "ro" << ro->invalidCsvStructure() << "Structură CSV invalidă";
    }
    void sampleTexts()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // An empty catalogue column selects the failure path, so one table serves both supported and
    // unsupported locales.
    void delegateSupportAndLookup_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("catalogue"); // empty: unsupported
        QTest::newRow("de_AT") << "de_AT"
                               << "de";
        QTest::newRow("en_US") << "en_US"
                               << "en";
        QTest::newRow("mo") << "mo"
                            << "ro";
        QTest::newRow("fr") << "fr"
                            << "";
        QTest::newRow("fr_FR") << "fr_FR"
                               << "";
    }
    void delegateSupportAndLookup()
    {
        QFETCH(QString, locale);
        QFETCH(QString, catalogue);
        const AppLocale appLocale = AppLocale::fromName(locale);
        QCOMPARE(AppLocalizations::delegate.isSupported(appLocale), !catalogue.isEmpty());
        QVERIFY(!AppLocalizations::delegate.shouldReload(AppLocalizations::delegate));
        if (!catalogue.isEmpty()) {
            // The loaded catalogue reports its bare language, so de_AT yields de and the
            // deprecated mo yields ro.
            QCOMPARE(AppLocalizations::delegate.load(appLocale)->localeName(), catalogue);
            return;
        }
        // QFAIL is reached only if the lookup returns normally. An exception of a type other than
        // AppError is not caught here and also fails the test.
        try {
            lookupAppLocalizations(appLocale);
            QFAIL("lookup of an unsupported locale must fail");
        } catch (const AppError &error) {
            // The message must quote the locale in the spelling given, fr_FR with its underscore.
            // Text may follow, as only the start is compared.
            QVERIFY2(error.message().startsWith("AppLocalizations.delegate failed to load unsupported locale \"" +
                                                locale + "\"."),
                     qPrintable(error.message()));
        }
    }
};

// Runs with QCoreApplication, so no display is needed. The moc include after it supplies the meta
// object code for a Q_OBJECT class defined in a source file.
QTEST_GUILESS_MAIN(TestLocalization)
#include "tst_localization.moc"
