/*
 * Supplies the fixed German wording of the user interface by overriding the virtual text methods
 * of AppLocalizations, so a caller holding the base type gets German without knowing this class.
 * There are no data members and no order of calls: each method builds its QString from compiled-in
 * literals and its own arguments. Values enter a sentence either by concatenation or through
 * numbered arg() markers, and counts may also choose between singular and plural wording. Several
 * messages are fragments meant to stand inside others, and several spell out limits or formats
 * that other code enforces, so wording and behaviour have to change together.
 */
#pragma once

#include "l10n/app_localizations.h"

// The German catalogue.
class AppLocalizationsDe final : public AppLocalizations
{
    Q_OBJECT

public:
    // This is a language code and not wording for the screen, so it stays as it is when the German
    // texts are edited.
    QString localeName() const override { return QStringLiteral("de"); }

    QString appTitle() const override { return QStringLiteral("Ostrevan Scanner"); }
    QString viewLogs() const override { return QStringLiteral("Logs anzeigen"); }
    QString csvFolder() const override { return QStringLiteral("CSV-Ordner:"); }
    QString noFolderSelected() const override { return QStringLiteral("Kein Ordner ausgewählt"); }
    QString selectFolder() const override { return QStringLiteral("Ordner wählen"); }
    // The line break inside the literal sets this caption on two lines. scanQrCode() carries the
    // same words on one line for places where a break would not fit, so a change of wording
    // belongs in both.
    QString scanQrCodeButton() const override { return QStringLiteral("QR-Code\nscannen"); }
    QString process() const override { return QStringLiteral("Verarbeiten"); }
    QString fileContent() const override { return QStringLiteral("Dateiinhalt:"); }
    QString fileContentCut() const override { return QStringLiteral("Nur der Anfang der Datei wird angezeigt."); }
    QString themeSystem() const override { return QStringLiteral("System"); }
    QString themeLight() const override { return QStringLiteral("Hell"); }
    QString themeDark() const override { return QStringLiteral("Dunkel"); }
    QString inputLabel() const override { return QStringLiteral("Text eingeben, QR-Code oder USB-Scanner verwenden"); }
    // The sample shows the shape of a label: six fields separated by semicolons, which meets the
    // minimum of five that labelFieldCountLabel() and invalidLabelFieldCount() speak of. If that
    // minimum or the separator changes, the sample has to follow, or it teaches operators an entry
    // that is refused.
    QString inputHint() const override
    {
        return QStringLiteral("z.B. OV231699-C;9030-330-023;25/03;000505;450032383;100024860");
    }
    QString scannerRunning() const override { return QStringLiteral("Scanner läuft..."); }
    QString usbScannerDetected() const override { return QStringLiteral("USB-Scanner wird automatisch erkannt"); }
    QString pleaseEnterText() const override
    {
        return QStringLiteral("Bitte geben Sie einen Text ein oder scannen Sie einen QR-Code");
    }
    QString pleaseSelectFolder() const override { return QStringLiteral("Bitte wählen Sie erst einen Ordner aus"); }
    // Joins both search terms into the sentence unchanged, so the operator sees exactly what was
    // passed in. With "A1" and "B2" it reads: Keine Datei gefunden mit Seriennummer: A1,
    // Auftragsnummer: B2 und "PASS" im Namen. An empty term leaves a gap after its colon. PASS is
    // quoted as a part of a file name, so it is not translated, unlike the result word from
    // passWord().
    QString noFileFound(const QString &serialNumber, const QString &orderNumber) const override
    {
        return QStringLiteral("Keine Datei gefunden mit Seriennummer: ") + serialNumber +
               QStringLiteral(", Auftragsnummer: ") + orderNumber + QStringLiteral(" und \"PASS\" im Namen");
    }
    QString csvValidationFailed() const override
    {
        // The two adjacent literals are joined by the compiler into one, so the space at the end
        // of the first half is needed to keep "der" and "erwarteten" apart. The row numbers 3 and
        // 4 are plain text here and do not follow the check by themselves.
        return QStringLiteral("CSV-Validierung fehlgeschlagen! Seriennummer oder Auftragsnummer nicht an der "
                              "erwarteten Position (Zeile 3/4) gefunden.");
    }
    QString invalidCsvStructure() const override { return QStringLiteral("CSV-Struktur ungültig"); }
    QString validationSuccessful() const override
    {
        return QStringLiteral("Validierung erfolgreich! Text wurde in der Datei gefunden.");
    }
    QString textNotFound() const override { return QStringLiteral("Text wurde nicht in der Datei gefunden!"); }
    // The detail is appended as it stands, so a percent sign in an error text has no special
    // meaning. resultError() and filterFailure() use the same word without the colon, because they
    // stand alone as labels.
    QString errorPrefix(const QString &error) const override { return QStringLiteral("Fehler: ") + error; }
    QString scanQrCode() const override { return QStringLiteral("QR-Code scannen"); }
    QString positionQrCode() const override { return QStringLiteral("QR-Code im Rahmen positionieren"); }
    QString logViewer() const override { return QStringLiteral("Log-Viewer"); }
    QString refresh() const override { return QStringLiteral("Aktualisieren"); }
    QString exportLogsLabel() const override { return QStringLiteral("Logs exportieren"); }
    QString deleteAllLogs() const override { return QStringLiteral("Alle Logs löschen"); }
    QString noLogsAvailable() const override { return QStringLiteral("Keine Logs vorhanden"); }
    QString resultSuccess() const override { return QStringLiteral("Erfolg"); }
    QString resultError() const override { return QStringLiteral("Fehler"); }
    QString scannedLabel(const QString &text) const override { return QStringLiteral("Gescannt: ") + text; }
    QString foundLabel(const QString &text) const override { return QStringLiteral("Gefunden: ") + text; }
    QString deleteLogs() const override { return QStringLiteral("Logs löschen"); }
    QString confirmDeleteLogs() const override { return QStringLiteral("Möchten Sie wirklich alle Logs löschen?"); }
    QString cancel() const override { return QStringLiteral("Abbrechen"); }
    // The trailing underscore is needed because delete is a C++ keyword and cannot name a method.
    QString delete_() const override { return QStringLiteral("Löschen"); }
    QString chooseExportFormat() const override { return QStringLiteral("Export-Format wählen"); }
    QString asTextToClipboard() const override { return QStringLiteral("Als Text in Zwischenablage"); }
    QString asCsvFile() const override { return QStringLiteral("Als CSV-Datei"); }
    QString asJsonFile() const override { return QStringLiteral("Als JSON-Datei"); }
    QString logsCopied() const override { return QStringLiteral("Logs in Zwischenablage kopiert"); }
    QString errorExporting(const QString &error) const override
    {
        return QStringLiteral("Fehler beim Exportieren: ") + error;
    }
    QString saveLogs() const override { return QStringLiteral("Logs speichern"); }
    QString replaceFile() const override { return QStringLiteral("Datei ersetzen?"); }
    // The path opens the sentence, so it is shown in front of the words and needs no marker. An
    // empty path would leave the sentence starting with a space and no subject.
    QString confirmReplaceFile(const QString &path) const override
    {
        return path + QStringLiteral(" ist bereits vorhanden. Möchten Sie die Datei ersetzen?");
    }
    QString replace() const override { return QStringLiteral("Ersetzen"); }
    QString logsSaved(const QString &path) const override { return QStringLiteral("Logs gespeichert: ") + path; }
    QString errorSaving(const QString &error) const override
    {
        return QStringLiteral("Fehler beim Speichern: ") + error;
    }
    // The ellipsis here is the single character and not three dots as in scannerRunning(). It
    // stands directly in the literal, like the umlauts throughout, so the compiler has to read
    // this header as UTF-8; otherwise those texts come out garbled.
    QString checking() const override { return QStringLiteral("Wird geprüft …"); }
    QString noCamera() const override { return QStringLiteral("Keine Kamera gefunden. Schließen Sie eine Kamera an oder scannen Sie mit dem USB-Scanner."); }
    QString searchLogs() const override { return QStringLiteral("Suchen"); }
    QString filterAll() const override { return QStringLiteral("Alle"); }
    QString filterSuccess() const override { return QStringLiteral("Erfolg"); }
    QString filterFailure() const override { return QStringLiteral("Fehler"); }
    QString noMatchingLogs() const override { return QStringLiteral("Keine passenden Einträge"); }
    // The time is added exactly as the caller formatted it. The preceding "am" reads correctly
    // only before a date, so the text passed in should begin with the day; duplicateLabel() uses
    // "um", which calls for a time of day instead.
    QString alreadyCheckedAt(const QString &time) const override { return QStringLiteral("Bereits erfolgreich geprüft am ") + time; }
    QString scanning() const override { return QStringLiteral("Scan läuft …"); }
    QString earlierScanAt(const QString &time) const override
    {
        return QStringLiteral("Früherer Scan, %1").arg(time);
    }
    QString savingEntry() const override { return QStringLiteral("Wird gespeichert …"); }
    QString passWord() const override { return QStringLiteral("IO"); }
    QString failWord() const override { return QStringLiteral("NIO"); }
    QString unitFailedAcknowledge() const override { return QStringLiteral("Gerät fehlerhaft \u2014 zum Fortfahren quittieren"); }
    QString scansWaiting(int count) const override
    {
        // German changes both noun and verb with the number, so one scan gets a sentence of its
        // own: 1 gives "1 Scan wartet" and 3 gives "3 Scans warten". Zero takes the plural branch
        // too and gives "0 Scans warten", which is correct German; a caller that wants silence at
        // zero has to decide that itself.
        return count == 1 ? QStringLiteral("1 Scan wartet") : QString::number(count) + QStringLiteral(" Scans warten");
    }
    QString acknowledge() const override { return QStringLiteral("Quittieren"); }
    QString acknowledgeReason() const override { return QStringLiteral("Warum darf die Linie weiterlaufen?"); }
    QString shiftYield() const override { return QStringLiteral("Ausbeute"); }
    // Lower case because this is a fragment to be set before a point in time, not a label that
    // stands alone.
    QString shiftSince() const override { return QStringLiteral("seit"); }
    QString profileLockProblem(const QString &lockPath, const QString &reason) const override
    {
        // The reason lands between a colon and a full stop, so it should be a clause without its
        // own closing stop. The profileLock... texts further down fit this slot: they start in
        // lower case, and their "sie" refers back to "Profilsperre". Passing both values in one
        // arg() call fills the markers together, so a "%2" inside a path is left alone.
        return QStringLiteral("Dieses Fenster läuft ohne die Profilsperre %1: %2. Öffnen Sie kein zweites Fenster mit diesem Profil.").arg(lockPath, reason);
    }
    QString settingsDiskFull(const QString &folder) const override
    {
        return QStringLiteral("Der Datenträger von %1 ist voll: Scanergebnisse können erst wieder gespeichert werden, wenn Platz frei ist.").arg(folder);
    }
    QString settingsUnavailable(const QString &file, const QString &reason) const override
    {
        // The sentence continues after the reason, so a reason that ends in a full stop would show
        // two. The order of the arguments matters: both are strings, and swapping them compiles
        // but puts the reason where the file name belongs.
        return QStringLiteral("Die Einstellungsdatei %1 kann nicht verwendet werden: %2. Die Station arbeitet mit ihren Standardeinstellungen, bis sie es kann.").arg(file, reason);
    }
    QString holdUnreadable() const override
    {
        return QStringLiteral("Die Sperre der Station konnte nicht gelesen werden: zum Fortfahren quittieren");
    }
    QString holdNotStored(const QString &file, const QString &reason) const override
    {
        // Tells the operator two things at once: the hold still applies on this screen, and a
        // restart would lift it. It is therefore only true while the hold is kept in memory after
        // the failed write; code that drops the hold at that point must not show this text.
        return QStringLiteral("Die Sperre der Station konnte nicht in %1 gespeichert werden: %2. Sie gilt auf diesem Bildschirm, ein Neustart würde sie aber aufheben.").arg(file, reason);
    }
    QString languageNotKept(const QString &file, const QString &reason) const override
    {
        return QStringLiteral("Die gewählte Sprache konnte nicht in %1 gespeichert werden: %2. Sie gilt, bis die Station geschlossen wird.").arg(file, reason);
    }
    QString folderNotKept(const QString &folder, const QString &reason) const override
    {
        // Here the reason stands in parentheses in the middle of the sentence, so a short clause
        // works best. The second half states that the previous folder stays in use, which callers
        // have to honour by not switching folders when the new one could not be stored.
        return QStringLiteral("Der Ordner %1 konnte nicht gespeichert werden (%2): Berichte werden weiter im bisherigen Ordner gesucht.").arg(folder, reason);
    }
    QString capsLockOn() const override
    {
        return QStringLiteral("Feststelltaste ist an: Buchstaben vom Scanner kommen in falscher Schreibweise an.");
    }

    // The administrator's page.
    QString adminSettings() const override { return QStringLiteral("Administratoreinstellungen"); }
    QString moreActions() const override { return QStringLiteral("Mehr"); }
    QString adminPin() const override { return QStringLiteral("Administrator-PIN"); }
    QString unlock() const override { return QStringLiteral("Öffnen"); }
    QString wrongPin() const override { return QStringLiteral("Falsche PIN"); }
    // A PIN that was never set and a stored one that cannot be read have separate messages, though
    // both keep the page closed. Neither says how to get out of that state; adminPinHowToSet()
    // holds the instructions.
    QString adminPinMissing() const override { return QStringLiteral("Es ist keine Administrator-PIN gesetzt: Diese Seite bleibt geschlossen, bis eine gesetzt ist."); }
    QString adminPinUnreadable() const override { return QStringLiteral("Die gespeicherte Administrator-PIN ist nicht lesbar: Diese Seite bleibt geschlossen, bis eine neue gesetzt ist."); }
    QString failLatchSection() const override { return QStringLiteral("Fehlersperre"); }
    QString failLatchEnabled() const override { return QStringLiteral("Station nach einem fehlerhaften Teil bis zur Quittierung anhalten"); }
    QString acknowledgementCodeLabel() const override { return QStringLiteral("Quittiercode (wird zum Quittieren gescannt)"); }
    QString reasonsLabel() const override { return QStringLiteral("Gründe, einer pro Zeile"); }
    // The second sentence is a promise about the whole save. It holds only if the reasons are
    // checked before anything is written, and the same goes for invalidShiftStarts() and
    // invalidLabelFieldCount(), which end with the same words.
    QString noReasons() const override { return QStringLiteral("Mindestens einen Grund angeben. Nichts wurde gespeichert."); }
    QString soundSection() const override { return QStringLiteral("Töne"); }
    QString soundEnabledLabel() const override { return QStringLiteral("Zu jedem Ergebnis einen Ton abspielen"); }
    QString soundVolumeLabel() const override { return QStringLiteral("Lautstärke"); }
    QString shiftSection() const override { return QStringLiteral("Schichtzählung"); }
    // The pattern names hours and minutes for the reader, and invalidShiftStarts() shows a
    // matching time, 06:00. Both also name the comma as separator, so a change in the accepted
    // format touches both texts.
    QString shiftStartsLabel() const override { return QStringLiteral("Schichtbeginne (HH:mm, durch Kommas getrennt)"); }
    QString invalidShiftStarts() const override { return QStringLiteral("Schichtbeginne müssen Uhrzeiten wie 06:00 sein, durch Kommas getrennt. Nichts wurde gespeichert."); }
    QString resetShiftCounts() const override { return QStringLiteral("Schichtzählung zurücksetzen"); }
    // Spells out the limits of the reset before it happens: the good and bad counts start again
    // from now, while the scan log is left as it is. Any reset behind this question must therefore
    // not delete log entries.
    QString confirmResetShiftCounts() const override { return QStringLiteral("Gut- und Schlechtteile der Schicht ab jetzt neu zählen? Das Scan-Log bleibt, wie es ist."); }
    QString reset() const override { return QStringLiteral("Zurücksetzen"); }
    QString shiftCountsReset() const override { return QStringLiteral("Schichtzählung zurückgesetzt"); }
    QString save() const override { return QStringLiteral("Speichern"); }
    QString settingsSaved() const override { return QStringLiteral("Einstellungen gespeichert"); }
    QString changePin() const override { return QStringLiteral("PIN ändern"); }
    QString newPin() const override { return QStringLiteral("Neue PIN"); }
    QString repeatNewPin() const override { return QStringLiteral("Neue PIN wiederholen"); }
    QString pinsDiffer() const override { return QStringLiteral("Die beiden PINs unterscheiden sich"); }
    QString pinChanged() const override { return QStringLiteral("PIN geändert"); }
    QString pinLockedOut(int seconds) const override
    {
        // The unit is written as "s", so no singular form is needed: 30 gives "In 30 s erneut
        // versuchen." and 1 works the same way. The number is fixed at the moment of the call, so
        // a countdown on screen needs a new call for each step.
        return QStringLiteral("Zu viele falsche PINs. In ") + QString::number(seconds) + QStringLiteral(" s erneut versuchen.");
    }
    QString pinTooShort(int minimum) const override
    {
        // The minimum is passed in and not written into the text, so this message follows a
        // changed limit by itself. "Zeichen" is the same in singular and plural, which makes one
        // wording enough. The rule about spaces at either end is fixed text and has to match the
        // check.
        return QStringLiteral("Eine PIN hat mindestens ") + QString::number(minimum) + QStringLiteral(" Zeichen, ohne Leerzeichen am Anfang oder Ende");
    }
    QString adminPinHowToSet(const QString &settingsFile) const override
    {
        // admin_pin_hash and [General] are names the reader has to type or find exactly, so they
        // are not translated. [General] is the group under which QSettings keeps ungrouped keys in
        // an INI file. The file name goes into the middle of the sentence, with the spaces around
        // it supplied by the two literals.
        return QStringLiteral("So wird eine gesetzt: admin_pin_hash (neben der Anwendung) starten, die PIN eingeben und Enter drücken, dann die ausgegebene Zeile bei geschlossener Anwendung unter [General] in ") + settingsFile + QStringLiteral(" einfügen.");
    }

    // The traceability record on the scanner screen.
    QString outcomesNotYetSent(int count) const override
    {
        // Only the noun changes with the number here: 1 gives "1 Ergebnis noch nicht gesendet", 4
        // gives "4 Ergebnisse noch nicht gesendet". Zero uses the plural as well.
        return count == 1 ? QStringLiteral("1 Ergebnis noch nicht gesendet")
                          : QString::number(count) + QStringLiteral(" Ergebnisse noch nicht gesendet");
    }
    QString recordProblem(const QString &reason) const override
    {
        return QStringLiteral("Rückverfolgung: %1").arg(reason);
    }
    QString recordSetAside(const QString &path) const override
    {
        // Reports two finished steps, the damaged file moved aside and a new one begun, so it
        // belongs after both have succeeded. The path is where the damaged file is now, not where
        // it used to be.
        return QStringLiteral("Das beschädigte Rückverfolgungsprotokoll wurde als %1 beiseitegelegt; ein neues wurde begonnen").arg(path);
    }

    // The history screen.
    QString history() const override { return QStringLiteral("Verlauf"); }
    QString historySerialNumber() const override { return QStringLiteral("Seriennummer"); }
    QString historyOrderNumber() const override { return QStringLiteral("Auftragsnummer"); }
    QString historyLabel() const override { return QStringLiteral("Etikett enthält"); }
    QString historyFrom() const override { return QStringLiteral("Von"); }
    QString historyTo() const override { return QStringLiteral("Bis"); }
    // This is a hint for people, with German letters for year and day, and not a Qt date format.
    // Qt's formats use y, M and d, so handing this text to a date parser would not read any day.
    QString historyDateFormat() const override { return QStringLiteral("JJJJ-MM-TT"); }
    QString historySearch() const override { return QStringLiteral("Suchen"); }
    QString historySourceLocal() const override { return QStringLiteral("Diese Station"); }
    QString historySourcePlant() const override { return QStringLiteral("Ganzes Werk"); }
    QString historyStation() const override { return QStringLiteral("Station"); }
    QString historyReport() const override { return QStringLiteral("Bericht"); }
    QString historyNoReport() const override { return QStringLiteral("Kein Bericht gelesen"); }
    QString historyHint() const override { return QStringLiteral("Suchen Sie nach Seriennummer, Auftragsnummer, Etikett oder Tagen."); }
    QString historyNoneFound() const override { return QStringLiteral("Kein Ergebnis passt zur Suche."); }
    // Repeats the pattern of historyDateFormat() and adds a sample day in that form, year first.
    // The three have to stay in step with what the search accepts.
    QString historyDateInvalid() const override { return QStringLiteral("Einen Tag als JJJJ-MM-TT schreiben, z. B. 2024-03-05."); }
    QString historyDatesReversed() const override { return QStringLiteral("Der erste Tag liegt nach dem letzten."); }
    QString historyUnavailable() const override { return QStringLiteral("Die Aufzeichnung ist auf dieser Station nicht durchsuchbar."); }
    QString historyExport() const override { return QStringLiteral("Als CSV exportieren"); }
    QString historySave() const override { return QStringLiteral("Verlauf speichern"); }
    QString historyCopySha256() const override { return QStringLiteral("SHA-256 kopieren"); }
    QString historySha256Copied() const override { return QStringLiteral("SHA-256 in Zwischenablage kopiert"); }
    QString historyMatches(int count) const override
    {
        return count == 1 ? QStringLiteral("1 Ergebnis") : QString::number(count) + QStringLiteral(" Ergebnisse");
    }
    QString historyMoreMatches(int shown) const override
    {
        // The number is how many rows are on screen, not how many matched; the total is
        // deliberately left open with "mehr Treffer". With 200 it begins "Die neuesten 200 werden
        // gezeigt". The text also states that the newest rows are the ones kept, which relies on
        // the order of the search, and its wording is plural only.
        return QStringLiteral("Die neuesten %1 werden gezeigt; es gibt mehr Treffer. Grenzen Sie die Suche ein, um die übrigen zu sehen.").arg(shown);
    }
    QString historySaved(const QString &path) const override
    {
        return QStringLiteral("Verlauf gespeichert: ") + path;
    }

    // How a scan ends, and the plant's labels.
    QString incompleteScan() const override { return QStringLiteral("Unvollständiger Scan – Einheit erneut scannen"); }
    QString labelFieldCountMismatch(int fields, int expected) const override
    {
        // Each arg() call replaces the lowest marker still left, so the calls have to run in the
        // order count, noun, expected count. For fields = 1 and expected = 6 this gives "Das
        // Etikett hat 1 Feld; die Etiketten dieser Station haben 6"; with fields = 4 the noun
        // becomes "Felder". Chaining works here because neither the numbers nor the nouns can
        // contain a marker of their own.
        return QStringLiteral("Das Etikett hat %1 %2; die Etiketten dieser Station haben %3")
            .arg(fields)
            .arg(fields == 1 ? QStringLiteral("Feld") : QStringLiteral("Felder"))
            .arg(expected);
    }
    QString scanNotText() const override
    {
        // The doubled backslash puts a single one on the screen, so the operator reads \xNN. With
        // only one in the source the compiler would take it as the start of a hexadecimal escape
        // and reject it, as N is not a hexadecimal digit.
        return QStringLiteral("Der Scan enthält Bytes, die kein Text sind (als \\xNN gezeigt) – Einheit erneut scannen");
    }
    QString scanTooLong(int maximum) const override
    {
        // The limit comes from the caller, so the text follows a changed maximum. It also tells
        // the operator that the scan was cut off, so what is shown beside it is only part of the
        // label.
        return QStringLiteral("Der Scan ist länger als %1 Zeichen und wurde abgeschnitten – Einheit erneut scannen").arg(maximum);
    }
    QString scannerDisconnected(const QString &port) const override { return QStringLiteral("Scanner an %1 getrennt").arg(port); }
    QString serialScannerNotFound() const override { return QStringLiteral("Kein Scanner an den seriellen Anschlüssen gefunden"); }
    QString layoutMismatch(const QString &layout) const override
    {
        // The marker %1 appears twice and a single arg() call fills both, so the layout name is
        // given once. It names the layout this PC uses; the US layout on the scanner's side is
        // fixed text, so the message fits only that one kind of mismatch.
        return QStringLiteral("Der Scanner tippt für eine US-Tastatur; dieser PC verwendet %1. Stellen Sie das Tastaturland des Scanners auf %1 oder verwenden Sie den dreistelligen Code-Modus.").arg(layout);
    }
    QString layoutWouldHaveRead(const QString &text) const override { return QStringLiteral("Auf einer US-Tastatur hieße es: %1").arg(text); }
    QString layoutTestTitle() const override { return QStringLiteral("Prüfung der Tastaturbelegung"); }
    QString layoutTestMatches(const QString &layout) const override
    {
        return QStringLiteral("Das Tastaturland des Scanners passt zur Belegung dieses PCs (%1).").arg(layout);
    }
    QString layoutTestMismatch(const QString &layout) const override
    {
        return QStringLiteral("Das Tastaturland des Scanners passt nicht zur Belegung dieses PCs (%1).").arg(layout);
    }
    QString layoutTestCameAs(const QString &sent, const QString &arrived) const override
    {
        // Both values are characters from a scan and may hold percent signs, so they have to go in
        // through one call. If "%2" was sent and ")" arrived, this gives "%2 kam als )". Two
        // chained calls would first produce "%2 kam als %2" and then replace both, giving ") kam
        // als )".
        return QStringLiteral("%1 kam als %2").arg(sent, arrived);
    }
    QString layoutTestUnreadable() const override
    {
        return QStringLiteral("Der Testcode kam so verändert an, dass keine Belegung es erklärt: prüfen Sie die Tastatureinstellungen des Scanners.");
    }
    QString layoutTestCapsLockOn() const override { return QStringLiteral("Feststelltaste ist an"); }
    QString layoutTestCapsLockOff() const override { return QStringLiteral("Feststelltaste ist aus"); }
    QString suffixSeen(const QString &suffix) const override { return QStringLiteral("Erkannter Suffix: %1").arg(suffix); }
    QString noSuffixSeen() const override { return QStringLiteral("Kein Suffix erkannt"); }
    QString serialScannerSection() const override { return QStringLiteral("Serieller Scanner"); }
    QString serialScannerHint() const override
    {
        // The German quotation marks are characters of their own and do not end the literal, so
        // they need no escaping, unlike the straight quotes in noFileFound().
        return QStringLiteral("Ein Scanner im Modus „USB Virtual COM“: jede Zeile ist ein Scan. Ohne Anschluss wird nur die Tastatur verwendet.");
    }
    QString profileLockNoPermission() const override { return QStringLiteral("sie kann hier nicht angelegt werden (keine Berechtigung)"); }
    QString profileLockNoRoom() const override { return QStringLiteral("sie kann nicht angelegt werden (ist der Datenträger voll?)"); }
    QString profileLockOtherComputer(const QString &host, const QString &process) const override
    {
        // A clause for the reason slot of profileLockProblem(), without a full stop at the end
        // because that sentence adds one. The application's name is written out here as well as in
        // appTitle(), so a renaming has to touch both.
        return QStringLiteral("sie nennt einen anderen Computer, %1 (Prozess %2); läuft dort kein Ostrevan Scanner, löschen Sie die Datei").arg(host, process);
    }
    QString profileLockLeftBehind() const override
    {
        return QStringLiteral("ein beendeter Start hat sie hinterlassen, und sie kann nicht ersetzt werden (ist der Datenträger voll?)");
    }
    QString profileLockNoAnswer() const override { return QStringLiteral("die Anwendung, die sie hält, antwortet nicht"); }
    QString storedValuesSection() const override { return QStringLiteral("Gespeicherte Werte, die so nicht verwendet werden"); }
    QString storedValueUnusable(const QString &setting, const QString &used) const override
    {
        // The second value is what the station uses in place of the stored one, and the sentence
        // ends with its own full stop. storedValueRefused() is for the case with a reason to give
        // and no replacement to name; it ends with the reason and adds no stop.
        return QStringLiteral("Der gespeicherte Wert %1 ist nicht verwendbar; die Station verwendet stattdessen %2.").arg(setting, used);
    }
    QString storedValueRefused(const QString &setting, const QString &reason) const override
    {
        return QStringLiteral("Der gespeicherte Wert %1 ist nicht verwendbar: %2").arg(setting, reason);
    }
    QString plantStoreUnencrypted(const QString &setting) const override
    {
        // sslmode=verify-full is a connection setting to be copied letter for letter, so it stays
        // untranslated. The setting's name opens the sentence, which lets the administrator find
        // the entry that needs changing.
        return QStringLiteral("%1 lässt die Aufzeichnung unverschlüsselt zum Werk gehen: jeder im Netz kann sie lesen oder ändern. Verwenden Sie sslmode=verify-full.").arg(setting);
    }

    // The quality gate, the shift strip and the sound notice.
    QString nothingToAcknowledge() const override { return QStringLiteral("Nichts zu quittieren"); }
    QString notTheAcknowledgementCode() const override { return QStringLiteral("Nicht der Quittiercode"); }
    QString acknowledgementTooSoon() const override { return QStringLiteral("Sofort erneut gelesen \u2014 erst diesen Fehler ansehen, dann quittieren"); }
    QString stopWord() const override { return QStringLiteral("STOPP"); }
    QString holdPrompt() const override { return QStringLiteral("Quittiercode scannen oder Quittieren drücken"); }
    QString repeatWord() const override { return QStringLiteral("WIEDERHOLT"); }
    QString shiftRepeats() const override { return QStringLiteral("Wiederholungen"); }
    QString soundNoDevice() const override { return QStringLiteral("Ton: kein Audiogerät"); }
    QString releaseHoldTitle() const override { return QStringLiteral("Gehaltenen Fehler freigeben?"); }
    QString release() const override { return QStringLiteral("Freigeben"); }
    QString keepHold() const override { return QStringLiteral("Weiter halten"); }
    QString holdReleased() const override { return QStringLiteral("Gehaltener Fehler freigegeben"); }
    QString repeatIsFailureLabel() const override { return QStringLiteral("Ein schon bestandenes Etikett ist ein Fehler (doppeltes Etikett)"); }
    QString labelUnreadable() const override { return QStringLiteral("Das Etikett ist nicht lesbar: zu wenige Felder"); }
    QString acknowledgedConfirmation(const QString &reason, const QString &waiting) const override
    {
        // The dash is added only when there is something to put behind it, so an empty second text
        // does not leave it hanging. With reason "Kabel" and the text scansWaiting(2) returns, the
        // result is "Quittiert: Kabel — 2 Scans warten"; with an empty one it is "Quittiert:
        // Kabel". Concatenation also keeps percent signs in a reason as they are.
        return waiting.isEmpty() ? QStringLiteral("Quittiert: ") + reason
                                 : QStringLiteral("Quittiert: ") + reason + QStringLiteral(" \u2014 ") + waiting;
    }
    QString releaseHoldQuestion(const QString &label) const override
    {
        return QStringLiteral("Die Sperre hält die Station für %1. Beim Ausschalten kann die Linie jetzt freigegeben werden; die Freigabe wird als Ihre Quittierung gespeichert, Grund \u201elatch switched off\u201c.").arg(label);
    }
    QString acknowledgementCodeStored(const QString &code) const override
    {
        return QStringLiteral("Gespeichert: %1").arg(code);
    }
    QString duplicateLabel(const QString &firstPass) const override
    {
        // The "um" before the marker needs a time of day. A text that starts with a date would
        // read wrongly here and belongs to alreadyCheckedAt().
        return QStringLiteral("Doppeltes Etikett: bestanden um %1").arg(firstPass);
    }

    // The administrator's scanner section.
    QString scannerSection() const override { return QStringLiteral("Scanner"); }
    QString scannerSuffixLabel() const override { return QStringLiteral("Wie der Scanner einen Scan beendet"); }
    QString suffixAuto() const override { return QStringLiteral("Aus dem ersten Scan lernen"); }
    QString suffixEnter() const override { return QStringLiteral("Enter"); }
    QString suffixTab() const override { return QStringLiteral("Tab"); }
    // "Keine Endung" as a choice means that silence ends a scan. suffixNoneRisk() gives the length
    // of that pause as half a second in plain words, so a changed timeout has to be carried into
    // that text by hand.
    QString suffixNone() const override { return QStringLiteral("Kein Suffix: eine Pause beendet den Scan"); }
    QString suffixNothingLearned() const override { return QStringLiteral("Noch nichts gelernt: bis ein Scan mit Enter oder Tab endet, beendet eine Pause den Scan."); }
    QString suffixLearnedEnter() const override { return QStringLiteral("Gelernt: der Scanner beendet jeden Scan mit Enter."); }
    QString suffixLearnedTab() const override { return QStringLiteral("Gelernt: der Scanner beendet jeden Scan mit Tab."); }
    QString learnSuffixAgain() const override { return QStringLiteral("Neu lernen"); }
    QString suffixNoneRisk() const override { return QStringLiteral("Ohne Suffix beendet eine Pause von einer halben Sekunde den Scan, und ein abgeschnittenes Etikett kann als das einer anderen Einheit durchgehen. Stellen Sie den Scanner auf Enter ein."); }
    // An empty field is a valid entry and means at least five fields, not zero. The five is
    // written out here and again, with the upper limit of 99, in invalidLabelFieldCount(), and
    // neither takes a parameter, so new limits mean editing both.
    QString labelFieldCountLabel() const override { return QStringLiteral("Felder je Etikett (leer: mindestens fünf)"); }
    QString invalidLabelFieldCount() const override { return QStringLiteral("Ein Etikett hat 5 bis 99 Felder; für mindestens fünf bleibt das Feld leer. Nichts wurde gespeichert."); }
    QString recentPassFields(int passes, int fields) const override
    {
        // Both values are plain integers, so swapping them compiles and gives a wrong statement.
        // The first call fills %1 with the number of units and the second fills %2 with the field
        // count: 20 and 6 give "Die letzten 20 bestandenen Einheiten hatten 6 Felder." This
        // wording claims that they all agreed; recentPassFieldsMostly() is the one for a mere
        // majority.
        return QStringLiteral("Die letzten %1 bestandenen Einheiten hatten %2 Felder.").arg(passes).arg(fields);
    }
    QString recentPassFieldsMostly(int passes, int fields) const override
    {
        return QStringLiteral("Die meisten der letzten %1 bestandenen Einheiten hatten %2 Felder.").arg(passes).arg(fields);
    }
    // Puts the number into the caption itself, as in "6 übernehmen", so the operator sees which
    // value will be taken over before pressing.
    QString useFieldCount(int fields) const override { return QStringLiteral("%1 übernehmen").arg(fields); }
    QString outputsSection() const override
    {
        return QStringLiteral("Signalsäule und Bandstopp");
    }
    QString outputsDeviceLabel() const override
    {
        // An empty entry is allowed and means that no device is used. outputsDeviceInvalid()
        // describes the same three parts, host, port and unit, so both texts change together if
        // the notation does.
        return QStringLiteral("Gerät (Host:Port/Unit; leer für keines)");
    }
    QString outputsConnected() const override
    {
        return QStringLiteral("Signalsäule verbunden");
    }
    QString outputsReconnecting() const override
    {
        return QStringLiteral("Signalsäule: Verbindung wird wiederhergestellt");
    }
    QString outputsNotConfigured() const override
    {
        return QStringLiteral("Keine Signalsäule eingerichtet");
    }
    QString testOutputs() const override
    {
        return QStringLiteral("Ausgänge testen");
    }
    QString outputsLost(const QString &device, const QString &reason) const override
    {
        // The last sentence says that the station reconnects by itself, so the message asks
        // nothing of the operator. It holds only while reconnecting goes on in the background
        // after the loss.
        return QStringLiteral("Signalsäule und Bandstopp unter %1 sind nicht erreichbar: %2. Die Station verbindet sich selbst neu.").arg(device, reason);
    }
    QString outputsDeviceInvalid() const override
    {
        return QStringLiteral("Geben Sie das Gerät als Host:Port/Unit an, zum Beispiel 192.168.10.20:502/1, oder lassen Sie das Feld leer.");
    }
    QString originWedge() const override { return QStringLiteral("Scannertasten"); }
    QString originTyped() const override { return QStringLiteral("Getippt"); }
    QString originPaste() const override { return QStringLiteral("Eingefügt"); }
    QString originCamera() const override { return QStringLiteral("Kamera"); }
    QString originSerial() const override { return QStringLiteral("Serieller Scanner"); }
    QString originUnknown() const override { return QStringLiteral("Quelle unbekannt"); }
    QString serialPortLabel() const override { return QStringLiteral("Schnittstelle"); }
    QString serialPortOff() const override { return QStringLiteral("Aus: nur die Tastatur"); }
    QString serialPortAuto() const override { return QStringLiteral("auto: die erste Schnittstelle eines bekannten Scannerherstellers"); }
    QString refreshSerialPorts() const override { return QStringLiteral("Schnittstellen neu suchen"); }
    QString serialFramingLabel() const override { return QStringLiteral("Baud, Datenbits, Parität, Stoppbits"); }
    QString parityNone() const override { return QStringLiteral("Keine"); }
    QString parityEven() const override { return QStringLiteral("Gerade"); }
    QString parityOdd() const override { return QStringLiteral("Ungerade"); }
    // Mark and Space are the usual technical names for these parity settings and stay
    // untranslated, while none, even and odd have German words.
    QString parityMark() const override { return QStringLiteral("Mark"); }
    QString paritySpace() const override { return QStringLiteral("Space"); }
    QString serialLineEndingLabel() const override { return QStringLiteral("Zeilenende"); }
    QString lineEndingAny() const override { return QStringLiteral("Beliebig: CR, LF oder CRLF"); }
    QString serialReplyPassLabel() const override { return QStringLiteral("Antwort nach einem Erfolg (Bytes hexadezimal)"); }
    QString serialReplyFailLabel() const override { return QStringLiteral("Antwort nach einem Fehler (Bytes hexadezimal)"); }
    // The sample stands for three bytes, each written as two hexadecimal digits with a space
    // between. An empty field is accepted too, so blank input should not bring up this message.
    QString serialReplyInvalid() const override { return QStringLiteral("Geben Sie die Bytes als hexadezimale Paare an, zum Beispiel 1B 42 0D, oder lassen Sie das Feld leer."); }
    QString serialStateOff() const override { return QStringLiteral("Kein serieller Scanner: Scans kommen über die Tastatur"); }
    QString serialPortVendor(const QString &port, const QString &vendor) const override
    {
        return QStringLiteral("%1 (USB-Hersteller %2)").arg(port, vendor);
    }
    QString serialPortScannerMaker(const QString &port, const QString &vendor) const override
    {
        // Differs from serialPortVendor() only by the added remark that the maker is known for
        // scanners, so the caller decides which of the two applies. One arg() call with both
        // strings keeps a percent sign in either name from being taken for a marker.
        return QStringLiteral("%1 (USB-Hersteller %2, ein Scannerhersteller)").arg(port, vendor);
    }
    QString serialPortMissing(const QString &port) const override { return QStringLiteral("%1 (derzeit nicht vorhanden)").arg(port); }
    QString serialScannerConnected(const QString &port) const override { return QStringLiteral("Scanner an %1 verbunden").arg(port); }

    // The record: a hold it restored, and the audit trail of the settings.
    QString heldFailureFoundInRecord() const override { return QStringLiteral("Im Verlauf wurde ein gehaltener Fehler ohne seine Quittierung gefunden"); }
    QString auditView() const override { return QStringLiteral("Prüfpfad"); }
    QString auditEmpty() const override { return QStringLiteral("Keine Änderung der Einstellungen aufgezeichnet"); }
    // The parentheses set this apart from a real value that happens to be stored as text.
    // noOperator() uses the same form for the same purpose.
    QString auditNoValue() const override { return QStringLiteral("(nicht gesetzt)"); }
    QString signInByBadge() const override { return QStringLiteral("Zum Anmelden den Ausweis scannen"); }
    QString signIn() const override { return QStringLiteral("Anmelden"); }
    QString signOut() const override { return QStringLiteral("Abmelden"); }
    QString operatorIdLabel() const override { return QStringLiteral("Bediener-ID"); }
    QString operatorPinLabel() const override { return QStringLiteral("PIN"); }
    QString operatorPinNeeded() const override { return QStringLiteral("PIN eingeben"); }
    QString wrongOperatorPin() const override { return QStringLiteral("Falsche PIN"); }
    QString enterOperatorId() const override { return QStringLiteral("Bediener-ID eingeben"); }
    QString noOperator() const override { return QStringLiteral("(keiner)"); }
    QString operatorColumn() const override { return QStringLiteral("Bediener"); }
    QString operatorsSection() const override { return QStringLiteral("Bediener"); }
    QString operatorBadgePrefixLabel() const override { return QStringLiteral("Ausweis-Präfix (leer: keine Ausweise)"); }
    // Zero switches the automatic sign-out off; it does not mean signing out at once.
    // invalidIdleMinutes() accordingly asks for a whole number of 0 or more, so a negative or
    // fractional entry is what it rejects.
    QString operatorIdleMinutesLabel() const override { return QStringLiteral("Abmelden nach Minuten ohne Scan (0: nie)"); }
    QString operatorRequiredLabel() const override { return QStringLiteral("Ein Scan braucht einen angemeldeten Bediener"); }
    QString invalidIdleMinutes() const override { return QStringLiteral("Eine ganze Zahl von Minuten angeben, 0 oder mehr."); }
    QString setOperatorPin() const override { return QStringLiteral("PIN setzen"); }
    QString removeOperatorPin() const override { return QStringLiteral("PIN entfernen"); }
    QString signedInAs(const QString &operatorId) const override { return QStringLiteral("Angemeldet: %1").arg(operatorId); }
    QString operatorPinSet(const QString &operatorId) const override { return QStringLiteral("PIN gesetzt für %1").arg(operatorId); }
    QString operatorPinRemoved(const QString &operatorId) const override { return QStringLiteral("PIN entfernt für %1").arg(operatorId); }
    // Takes the list as one finished string, so separators and order are the caller's work. An
    // empty list would leave the line ending after the colon.
    QString operatorsWithPin(const QString &operators) const override { return QStringLiteral("Bediener mit PIN: %1").arg(operators); }
};
