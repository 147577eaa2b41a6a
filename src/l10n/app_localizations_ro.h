/*
 * Supplies the Romanian wording of the user interface by overriding the text methods of
 * AppLocalizations. Each override is const and builds its QString from literals written here plus
 * its own arguments, so the methods share no state and can be called in any order. Fixed texts
 * come back as they are; the others join their arguments on with + or put them into %1 and %2
 * markers. Times, reasons and paths arrive as finished strings and are inserted untouched, while
 * counts arrive as int where the number can change the grammar. The letters ă, ș, ț and î stand
 * directly in the literals, so the file has to be saved and compiled as UTF-8.
 */
#pragma once

#include "l10n/app_localizations.h"

// The Romanian catalogue.
class AppLocalizationsRo final : public AppLocalizations
{
    Q_OBJECT

public:
    // A language code for code to compare or look up, not text for the screen, so it must stay
    // "ro" however the translations change.
    QString localeName() const override { return QStringLiteral("ro"); }

    QString appTitle() const override { return QStringLiteral("Ostrevan Scanner"); }
    QString viewLogs() const override { return QStringLiteral("Vizualizare Jurnale"); }
    QString csvFolder() const override { return QStringLiteral("Folder CSV:"); }
    QString noFolderSelected() const override { return QStringLiteral("Niciun folder selectat"); }
    QString selectFolder() const override { return QStringLiteral("Selectați Folder"); }
    // The \n breaks the caption into two lines. The dialog wording in scanQrCode() has the same
    // words without the break, so the two are not interchangeable.
    QString scanQrCodeButton() const override { return QStringLiteral("Scanare\nCod QR"); }
    QString process() const override { return QStringLiteral("Procesare"); }
    QString fileContent() const override { return QStringLiteral("Conținut Fișier:"); }
    QString fileContentCut() const override { return QStringLiteral("Se afișează doar începutul fișierului."); }
    QString themeSystem() const override { return QStringLiteral("Sistem"); }
    QString themeLight() const override { return QStringLiteral("Luminos"); }
    QString themeDark() const override { return QStringLiteral("Întunecat"); }
    QString inputLabel() const override { return QStringLiteral("Introduceți text, cod QR sau utilizați scanner USB"); }
    QString inputHint() const override
    {
        // Only the "ex." is language. The rest is a sample label with six fields separated by
        // semicolons, and it should keep that shape because it shows the user what a full label
        // looks like.
        return QStringLiteral("ex. OV231699-C;9030-330-023;25/03;000505;450032383;100024860");
    }
    QString scannerRunning() const override { return QStringLiteral("Scanner în funcțiune..."); }
    QString usbScannerDetected() const override { return QStringLiteral("Scanner USB detectat automat"); }
    QString pleaseEnterText() const override
    {
        return QStringLiteral("Vă rugăm să introduceți text sau să scanați un cod QR");
    }
    QString pleaseSelectFolder() const override { return QStringLiteral("Vă rugăm să selectați mai întâi un folder"); }
    QString noFileFound(const QString &serialNumber, const QString &orderNumber) const override
    {
        // Joined with + rather than markers, so a percent sign in either number is shown as it is.
        // PASS stays in English and in quotes because the sentence names it as text looked for in
        // the file name. An empty number leaves only a gap after its colon.
        return QStringLiteral("Niciun fișier găsit cu număr de serie: ") + serialNumber +
               QStringLiteral(", număr comandă: ") + orderNumber + QStringLiteral(" și \"PASS\" în nume");
    }
    QString csvValidationFailed() const override
    {
        // The two adjacent literals are joined into one by the compiler; the space that separates
        // the words is the one at the end of the first part. The line numbers 3/4 are fixed text,
        // so they must be edited by hand if the expected positions move.
        return QStringLiteral("Validare CSV eșuată! Numărul de serie sau numărul comenzii nu a fost găsit la poziția "
                              "așteptată (linia 3/4).");
    }
    QString invalidCsvStructure() const override { return QStringLiteral("Structură CSV invalidă"); }
    QString validationSuccessful() const override { return QStringLiteral("Validare reușită! Text găsit în fișier."); }
    QString textNotFound() const override { return QStringLiteral("Textul nu a fost găsit în fișier!"); }
    // The colon and space belong to the prefix, so the caller passes the bare error. With an empty
    // error the text ends in "Eroare: ".
    QString errorPrefix(const QString &error) const override { return QStringLiteral("Eroare: ") + error; }
    QString scanQrCode() const override { return QStringLiteral("Scanare Cod QR"); }
    QString positionQrCode() const override { return QStringLiteral("Poziționați codul QR în cadru"); }
    QString logViewer() const override { return QStringLiteral("Vizualizator Jurnale"); }
    QString refresh() const override { return QStringLiteral("Reîmprospătare"); }
    QString exportLogsLabel() const override { return QStringLiteral("Export Jurnale"); }
    QString deleteAllLogs() const override { return QStringLiteral("Șterge Toate Jurnalele"); }
    QString noLogsAvailable() const override { return QStringLiteral("Niciun jurnal disponibil"); }
    QString resultSuccess() const override { return QStringLiteral("Succes"); }
    QString resultError() const override { return QStringLiteral("Eroare"); }
    QString scannedLabel(const QString &text) const override { return QStringLiteral("Scanat: ") + text; }
    QString foundLabel(const QString &text) const override { return QStringLiteral("Găsit: ") + text; }
    QString deleteLogs() const override { return QStringLiteral("Șterge Jurnale"); }
    QString confirmDeleteLogs() const override
    {
        return QStringLiteral("Doriți cu adevărat să ștergeți toate jurnalele?");
    }
    QString cancel() const override { return QStringLiteral("Anulare"); }
    // The trailing underscore is needed because delete is a C++ keyword and cannot name a method.
    QString delete_() const override { return QStringLiteral("Șterge"); }
    QString chooseExportFormat() const override { return QStringLiteral("Alegeți Formatul de Export"); }
    QString asTextToClipboard() const override { return QStringLiteral("Ca text în clipboard"); }
    QString asCsvFile() const override { return QStringLiteral("Ca fișier CSV"); }
    QString asJsonFile() const override { return QStringLiteral("Ca fișier JSON"); }
    QString logsCopied() const override { return QStringLiteral("Jurnale copiate în clipboard"); }
    QString errorExporting(const QString &error) const override { return QStringLiteral("Eroare la export: ") + error; }
    QString saveLogs() const override { return QStringLiteral("Salvare Jurnale"); }
    QString replaceFile() const override { return QStringLiteral("Înlocuiți fișierul?"); }
    QString confirmReplaceFile(const QString &path) const override
    {
        // The path opens the sentence, which is why the literal starts with a space and a
        // lower-case word. Dropping that space would run the file name into "există".
        return path + QStringLiteral(" există deja. Doriți să îl înlocuiți?");
    }
    QString replace() const override { return QStringLiteral("Înlocuiește"); }
    QString logsSaved(const QString &path) const override { return QStringLiteral("Jurnale salvate: ") + path; }
    QString errorSaving(const QString &error) const override { return QStringLiteral("Eroare la salvare: ") + error; }
    QString checking() const override { return QStringLiteral("Se verifică …"); }
    QString noCamera() const override { return QStringLiteral("Nu a fost găsită nicio cameră. Conectați o cameră sau scanați cu scannerul USB."); }
    QString searchLogs() const override { return QStringLiteral("Căutare"); }
    QString filterAll() const override { return QStringLiteral("Toate"); }
    QString filterSuccess() const override { return QStringLiteral("Succes"); }
    // Worded differently from resultError(), which says "Eroare": the filter speaks of a failed
    // check, so changing one does not call for changing the other.
    QString filterFailure() const override { return QStringLiteral("Eșec"); }
    QString noMatchingLogs() const override { return QStringLiteral("Nicio intrare potrivită"); }
    // The time is appended exactly as given, so the caller decides its format and whether it
    // carries a date.
    QString alreadyCheckedAt(const QString &time) const override { return QStringLiteral("Deja verificat cu succes la ") + time; }
    QString scanning() const override { return QStringLiteral("Se scanează …"); }
    QString earlierScanAt(const QString &time) const override
    {
        // A single marker filled by a single arg() call: whatever the time contains, nothing is
        // substituted a second time.
        return QStringLiteral("Scanare anterioară, %1").arg(time);
    }
    QString savingEntry() const override { return QStringLiteral("Se salvează …"); }
    // The verdict shown for a good unit, to be read as "pass word", the counterpart of failWord().
    // It has nothing to do with a password or with the PIN texts further down.
    QString passWord() const override { return QStringLiteral("CONFORM"); }
    QString failWord() const override { return QStringLiteral("NECONFORM"); }
    QString unitFailedAcknowledge() const override { return QStringLiteral("Unitate respinsă \u2014 confirmați pentru a continua"); }
    QString scansWaiting(int count) const override
    {
        return count == 1 ? QStringLiteral("1 scanare în așteptare") : QString::number(count) + QStringLiteral(" scanări în așteptare");
    }
    QString acknowledge() const override { return QStringLiteral("Confirmă"); }
    QString acknowledgeReason() const override { return QStringLiteral("De ce poate continua linia?"); }
    QString shiftYield() const override { return QStringLiteral("Randament"); }
    QString shiftSince() const override { return QStringLiteral("din"); }
    QString profileLockProblem(const QString &lockPath, const QString &reason) const override
    {
        // Both values go in through one arg() call, which fills %1 and %2 in a single pass, so a
        // percent sequence inside the path is not taken for a marker. The reason lands between a
        // colon and a full stop, so it should start in lower case and carry no full stop of its
        // own; the profileLock... fragments below are worded that way.
        return QStringLiteral("Această fereastră rulează fără blocarea profilului %1: %2. Nu deschideți o a doua fereastră pe acest profil.").arg(lockPath, reason);
    }
    QString settingsDiskFull(const QString &folder) const override
    {
        return QStringLiteral("Discul pentru %1 este plin: rezultatele scanărilor nu pot fi salvate până nu se eliberează spațiu.").arg(folder);
    }
    QString settingsUnavailable(const QString &file, const QString &reason) const override
    {
        // The message promises that the station runs on default settings until the file can be
        // used, so it suits only a state in which the defaults are really in force.
        return QStringLiteral("Fișierul de setări %1 nu poate fi folosit: %2. Stația funcționează cu setările implicite până când va putea.").arg(file, reason);
    }
    QString holdUnreadable() const override
    {
        // Tells the operator that the stored hold could not be read and still asks for a
        // confirmation, so the unreadable case is presented as a hold and not as a free station.
        return QStringLiteral("Blocarea stației nu a putut fi citită: confirmați pentru a continua");
    }
    QString holdNotStored(const QString &file, const QString &reason) const override
    {
        // Differs from holdUnreadable(): here the hold is known and in force on the screen, but it
        // was not written, so a restart would lift it. The file comes first and the reason second,
        // matching %1 and %2.
        return QStringLiteral("Blocarea stației nu a putut fi salvată în %1: %2. Rămâne în vigoare pe acest ecran, dar o repornire ar ridica-o.").arg(file, reason);
    }
    QString languageNotKept(const QString &file, const QString &reason) const override
    {
        return QStringLiteral("Limba aleasă nu a putut fi salvată în %1: %2. Se aplică până la închiderea stației.").arg(file, reason);
    }
    QString folderNotKept(const QString &folder, const QString &reason) const override
    {
        // The reason stands in brackets in mid-sentence, so it should be a short phrase without a
        // full stop. The second half tells the user that the earlier folder is still the one being
        // searched.
        return QStringLiteral("Dosarul %1 nu a putut fi salvat (%2): rapoartele sunt căutate în continuare în dosarul anterior.").arg(folder, reason);
    }
    QString capsLockOn() const override
    {
        return QStringLiteral("Caps Lock este activ: literele de la scaner ajung cu majuscule greșite.");
    }

    // The administrator's page.
    QString adminSettings() const override { return QStringLiteral("Setări administrator"); }
    QString moreActions() const override { return QStringLiteral("Mai multe"); }
    QString adminPin() const override { return QStringLiteral("PIN administrator"); }
    QString unlock() const override { return QStringLiteral("Deschide"); }
    QString wrongPin() const override { return QStringLiteral("PIN greșit"); }
    // Covers the case where no PIN exists at all; adminPinUnreadable() covers a stored PIN that
    // cannot be read. Both say the page stays closed, but only this one tells the user that
    // nothing was ever set.
    QString adminPinMissing() const override { return QStringLiteral("Nu este setat niciun PIN de administrator: această pagină rămâne închisă până când se setează unul."); }
    QString adminPinUnreadable() const override { return QStringLiteral("PIN-ul de administrator salvat nu poate fi citit: această pagină rămâne închisă până când se setează unul nou."); }
    QString failLatchSection() const override { return QStringLiteral("Blocare la eșec"); }
    QString failLatchEnabled() const override { return QStringLiteral("Oprește stația după o piesă eșuată până la confirmare"); }
    QString acknowledgementCodeLabel() const override { return QStringLiteral("Cod de confirmare (scanat pentru confirmare)"); }
    // The label states the input format: one reason per line. Whoever splits the field has to
    // split on line breaks, since commas may be part of a reason.
    QString reasonsLabel() const override { return QStringLiteral("Motive, câte unul pe rând"); }
    // Ends by saying that nothing was saved, so it may be shown only when the whole save was given
    // up, not when the other fields were already written. The same holds for invalidShiftStarts()
    // and invalidLabelFieldCount().
    QString noReasons() const override { return QStringLiteral("Introduceți cel puțin un motiv. Nu s-a salvat nimic."); }
    QString soundSection() const override { return QStringLiteral("Sunete"); }
    QString soundEnabledLabel() const override { return QStringLiteral("Redă un sunet pentru fiecare verdict"); }
    QString soundVolumeLabel() const override { return QStringLiteral("Volum"); }
    QString shiftSection() const override { return QStringLiteral("Contorizare pe tură"); }
    // The HH:mm pattern and the comma are instructions to the user, and invalidShiftStarts()
    // repeats them with 06:00 as its example. A change to the accepted format has to reach both
    // texts.
    QString shiftStartsLabel() const override { return QStringLiteral("Începuturi de tură (HH:mm, separate prin virgulă)"); }
    QString invalidShiftStarts() const override { return QStringLiteral("Începuturile de tură trebuie să fie ore precum 06:00, separate prin virgulă. Nu s-a salvat nimic."); }
    QString resetShiftCounts() const override { return QStringLiteral("Resetează contorizarea turei"); }
    // Promises that the scan log is left alone, so the action behind this question may restart the
    // counts but must not delete entries.
    QString confirmResetShiftCounts() const override { return QStringLiteral("Numărați piesele bune și eșuate ale turei de acum înainte? Jurnalul de scanări rămâne neschimbat."); }
    QString reset() const override { return QStringLiteral("Resetează"); }
    QString shiftCountsReset() const override { return QStringLiteral("Contorizarea turei a fost resetată"); }
    QString save() const override { return QStringLiteral("Salvează"); }
    QString settingsSaved() const override { return QStringLiteral("Setări salvate"); }
    QString changePin() const override { return QStringLiteral("Schimbă PIN-ul"); }
    QString newPin() const override { return QStringLiteral("PIN nou"); }
    QString repeatNewPin() const override { return QStringLiteral("Repetă PIN-ul nou"); }
    QString pinsDiffer() const override { return QStringLiteral("Cele două PIN-uri diferă"); }
    QString pinChanged() const override { return QStringLiteral("PIN schimbat"); }
    QString pinLockedOut(int seconds) const override
    {
        // The unit is the symbol "s" and not a noun, so the text needs no singular, plural or
        // "de": 1 gives "peste 1 s." and 30 gives "peste 30 s."
        return QStringLiteral("Prea multe PIN-uri greșite. Încercați din nou peste ") + QString::number(seconds) + QStringLiteral(" s.");
    }
    QString pinTooShort(int minimum) const override
    {
        // The noun is a fixed plural without "de", which is correct Romanian for a minimum from 2
        // to 19; 6 gives "cel puțin 6 caractere". The text also says that spaces at either end are
        // not accepted.
        return QStringLiteral("Un PIN are cel puțin ") + QString::number(minimum) + QStringLiteral(" caractere, fără spații la început sau la sfârșit");
    }
    QString adminPinHowToSet(const QString &settingsFile) const override
    {
        // admin_pin_hash and [General] are typed or matched literally, so they must not be
        // translated. The steps are in working order: run the tool, type the PIN, press Enter,
        // then paste the printed line into the settings file while the application is closed. The
        // file name is joined on with +, so percent signs in its path stay intact.
        return QStringLiteral("Pentru a seta unul: rulați admin_pin_hash (de lângă aplicație), tastați PIN-ul și apăsați Enter, apoi puneți rândul afișat sub [General] în ") + settingsFile + QStringLiteral(", cu aplicația închisă.");
    }

    // The traceability record on the scanner screen.
    QString outcomesNotYetSent(int count) const override
    {
        // A number ending in 20 to 99, or in 00, takes "de" before the noun.
        const int rest = count % 100;
        // Tests count and not rest, because only the number 1 itself takes the singular: 101 also
        // has rest 1 but must read "101 rezultate".
        if (count == 1)
            return QStringLiteral("1 rezultat încă netrimis");
        // The check on count >= 100 separates zero from the round hundreds, which share rest 0. So
        // 0 gives "0 rezultate", 19 gives "19 rezultate", 20 gives "20 de rezultate", 100 gives
        // "100 de rezultate" and 119, with rest 19, goes back to "119 rezultate".
        return QString::number(count) + (rest >= 20 || (count >= 100 && rest == 0)
                                             ? QStringLiteral(" de rezultate încă netrimise")
                                             : QStringLiteral(" rezultate încă netrimise"));
    }
    QString recordProblem(const QString &reason) const override
    {
        return QStringLiteral("Trasabilitate: %1").arg(reason);
    }
    QString recordSetAside(const QString &path) const override
    {
        // The path is the new name of the damaged record, not its former one, so the caller has to
        // pass the place it was moved to.
        return QStringLiteral("Înregistrarea deteriorată a fost pusă deoparte ca %1; a fost începută una nouă").arg(path);
    }

    // The history screen.
    QString history() const override { return QStringLiteral("Istoric"); }
    QString historySerialNumber() const override { return QStringLiteral("Număr de serie"); }
    QString historyOrderNumber() const override { return QStringLiteral("Număr de comandă"); }
    QString historyLabel() const override { return QStringLiteral("Eticheta conține"); }
    QString historyFrom() const override { return QStringLiteral("De la"); }
    QString historyTo() const override { return QStringLiteral("Până la"); }
    // Display text with the Romanian initials for year, month and day (an, lună, zi). It is not a
    // pattern that Qt's date functions understand, so it must not be passed to them for parsing or
    // formatting.
    QString historyDateFormat() const override { return QStringLiteral("AAAA-LL-ZZ"); }
    QString historySearch() const override { return QStringLiteral("Caută"); }
    QString historySourceLocal() const override { return QStringLiteral("Această stație"); }
    QString historySourcePlant() const override { return QStringLiteral("Toată fabrica"); }
    QString historyStation() const override { return QStringLiteral("Stație"); }
    QString historyReport() const override { return QStringLiteral("Raport"); }
    QString historyNoReport() const override { return QStringLiteral("Niciun raport citit"); }
    QString historyHint() const override { return QStringLiteral("Căutați după număr de serie, număr de comandă, etichetă sau zile."); }
    QString historyNoneFound() const override { return QStringLiteral("Niciun rezultat nu corespunde căutării."); }
    // Repeats the pattern of historyDateFormat() as plain text and adds an example day; if the
    // order or separator changes, both have to change together.
    QString historyDateInvalid() const override { return QStringLiteral("Scrieți o zi ca AAAA-LL-ZZ, de ex. 2024-03-05."); }
    QString historyDatesReversed() const override { return QStringLiteral("Prima zi este după ultima."); }
    QString historyUnavailable() const override { return QStringLiteral("Înregistrarea nu poate fi căutată pe această stație."); }
    QString historyExport() const override { return QStringLiteral("Exportă ca CSV"); }
    QString historySave() const override { return QStringLiteral("Salvare Istoric"); }
    QString historyCopySha256() const override { return QStringLiteral("Copiază SHA-256"); }
    QString historySha256Copied() const override { return QStringLiteral("SHA-256 copiat în clipboard"); }
    QString historyMatches(int count) const override
    {
        // As outcomesNotYetSent: "de" before the noun after 20 to 99, or 00.
        const int rest = count % 100;
        // The singular is handled first, so the expression below only has to choose between the
        // two plural forms.
        if (count == 1)
            return QStringLiteral("1 rezultat");
        // For example, 45 has rest 45 and gives "45 de rezultate"; 200 has rest 0 and is at least
        // 100, so it gives "200 de rezultate"; 212 has rest 12 and gives "212 rezultate".
        return QString::number(count) + (rest >= 20 || (count >= 100 && rest == 0) ? QStringLiteral(" de rezultate")
                                                                                   : QStringLiteral(" rezultate"));
    }
    QString historyMoreMatches(int shown) const override
    {
        // The number stands without a noun after it, which avoids the choice of forms made in
        // historyMatches(). The argument is how many entries are shown, not how many exist; the
        // text says only that there are more.
        return QStringLiteral("Sunt afișate cele mai noi %1; există mai multe. Restrângeți căutarea pentru a le vedea pe celelalte.").arg(shown);
    }
    QString historySaved(const QString &path) const override
    {
        return QStringLiteral("Istoric salvat: ") + path;
    }

    // How a scan ends, and the plant's labels.
    QString incompleteScan() const override { return QStringLiteral("Scanare incompletă — scanați unitatea din nou"); }
    QString labelFieldCountMismatch(int fields, int expected) const override
    {
        // As outcomesNotYetSent: "de" before the noun after 20 to 99, or 00.
        const int rest = fields % 100;
        // Builds the number together with its noun, since both change: 1 gives "1 câmp", 6 gives
        // "6 câmpuri", 24 gives "24 de câmpuri" and 100 gives "100 de câmpuri". The test for 1
        // comes first for the same reason as in outcomesNotYetSent().
        const QString counted = fields == 1 ? QStringLiteral("1 câmp")
                                : rest >= 20 || (fields >= 100 && rest == 0)
                                    ? QString::number(fields) + QStringLiteral(" de câmpuri")
                                    : QString::number(fields) + QStringLiteral(" câmpuri");
        // Chaining two arg() calls works here because counted holds only digits and fixed words
        // and so cannot bring in a marker of its own. The expected number has no noun after it and
        // needs no agreement: 4 and 6 give "Eticheta are 4 câmpuri; etichetele acestei stații au
        // 6".
        return QStringLiteral("Eticheta are %1; etichetele acestei stații au %2").arg(counted).arg(expected);
    }
    QString scanNotText() const override
    {
        // The doubled backslash puts a visible \xNN on the screen. A single one would start a
        // hexadecimal escape, and NN are not hex digits, so the literal would not compile.
        return QStringLiteral("Scanarea conține octeți care nu sunt text (afișați ca \\xNN) — scanați unitatea din nou");
    }
    QString scanTooLong(int maximum) const override
    {
        // The "de" is fixed, so the sentence is correct for a maximum whose last two digits are 00
        // or 20 to 99, such as 4096. A limit like 512 would need the wording without it.
        return QStringLiteral("Scanarea depășește %1 de caractere și a fost tăiată — scanați unitatea din nou").arg(maximum);
    }
    QString scannerDisconnected(const QString &port) const override { return QStringLiteral("Scanerul de pe %1 s-a deconectat").arg(port); }
    QString serialScannerNotFound() const override { return QStringLiteral("Niciun scaner găsit pe porturile seriale"); }
    QString layoutMismatch(const QString &layout) const override
    {
        // %1 appears twice, and one arg() call replaces every occurrence of the marker, so the
        // layout is passed once. A second arg() would find nothing to fill.
        return QStringLiteral("Scanerul tastează pentru o tastatură US; acest PC folosește %1. Setați țara tastaturii scanerului la %1 sau folosiți modul cu coduri de trei cifre.").arg(layout);
    }
    // Scanned text may contain percent signs. It is the last and only value inserted, so they are
    // shown as they came.
    QString layoutWouldHaveRead(const QString &text) const override { return QStringLiteral("Pe o tastatură US ar fi fost: %1").arg(text); }
    QString layoutTestTitle() const override { return QStringLiteral("Verificarea aranjamentului tastaturii"); }
    QString layoutTestMatches(const QString &layout) const override
    {
        return QStringLiteral("Țara tastaturii scanerului se potrivește cu aranjamentul acestui PC (%1).").arg(layout);
    }
    QString layoutTestMismatch(const QString &layout) const override
    {
        return QStringLiteral("Țara tastaturii scanerului nu se potrivește cu aranjamentul acestui PC (%1).").arg(layout);
    }
    QString layoutTestCameAs(const QString &sent, const QString &arrived) const override
    {
        // The one-pass form matters here because both values are raw characters from a scan. If
        // sent were "%2" and arrived "x", two chained calls would give "x a sosit ca x", while
        // this gives "%2 a sosit ca x".
        return QStringLiteral("%1 a sosit ca %2").arg(sent, arrived);
    }
    QString layoutTestUnreadable() const override
    {
        return QStringLiteral("Codul de test a sosit atât de schimbat încât niciun aranjament nu îl explică: verificați setările de tastatură ale scanerului.");
    }
    QString layoutTestCapsLockOn() const override { return QStringLiteral("Caps Lock este activ"); }
    QString layoutTestCapsLockOff() const override { return QStringLiteral("Caps Lock este inactiv"); }
    QString suffixSeen(const QString &suffix) const override { return QStringLiteral("Sufix văzut: %1").arg(suffix); }
    QString noSuffixSeen() const override { return QStringLiteral("Niciun sufix văzut"); }
    QString serialScannerSection() const override { return QStringLiteral("Scaner serial"); }
    QString serialScannerHint() const override
    {
        // States the two rules of serial mode: one line is one scan, and with no port chosen only
        // the keyboard is read. serialPortOff() repeats the second rule in the port list.
        return QStringLiteral("Un scaner în modul port COM virtual USB: fiecare linie este o scanare. Fără port se folosește doar tastatura.");
    }
    // A fragment without capital or full stop, written to follow the colon in
    // profileLockProblem(). The feminine "creată" agrees with "blocarea" there, so the fragment
    // does not suit a sentence about a file.
    QString profileLockNoPermission() const override { return QStringLiteral("nu poate fi creată aici (lipsă permisiune)"); }
    QString profileLockNoRoom() const override { return QStringLiteral("nu poate fi creată (este discul plin?)"); }
    QString profileLockOtherComputer(const QString &host, const QString &process) const override
    {
        // The application name is written out here, so it has to be kept equal to appTitle() by
        // hand. Deleting the lock file is advised only on the condition that the application is
        // not running on the named computer.
        return QStringLiteral("numește alt calculator, %1 (procesul %2); dacă acolo nu rulează Ostrevan Scanner, ștergeți fișierul").arg(host, process);
    }
    QString profileLockLeftBehind() const override
    {
        return QStringLiteral("a rămas de la o pornire încheiată și nu poate fi înlocuită (este discul plin?)");
    }
    QString profileLockNoAnswer() const override { return QStringLiteral("aplicația care o deține nu răspunde"); }
    QString storedValuesSection() const override { return QStringLiteral("Valori salvate care nu sunt folosite așa cum sunt"); }
    QString storedValueUnusable(const QString &setting, const QString &used) const override
    {
        // Names the value used in place of the stored one. storedValueRefused() is the variant for
        // when there is a reason to give and no substitute to name.
        return QStringLiteral("Valoarea salvată %1 nu poate fi folosită; stația folosește în schimb %2.").arg(setting, used);
    }
    QString storedValueRefused(const QString &setting, const QString &reason) const override
    {
        return QStringLiteral("Valoarea salvată %1 nu poate fi folosită: %2").arg(setting, reason);
    }
    QString plantStoreUnencrypted(const QString &setting) const override
    {
        // sslmode=verify-full is a PostgreSQL connection setting to be typed exactly so, which is
        // why it is not translated. It asks for an encrypted connection and also checks the
        // server's certificate and host name.
        return QStringLiteral("%1 trimite înregistrarea la fabrică necriptată: oricine din rețea o poate citi sau modifica. Folosiți sslmode=verify-full.").arg(setting);
    }

    // The quality gate, the shift strip and the sound notice.
    QString nothingToAcknowledge() const override { return QStringLiteral("Nimic de confirmat"); }
    QString notTheAcknowledgementCode() const override { return QStringLiteral("Nu este codul de confirmare"); }
    QString acknowledgementTooSoon() const override { return QStringLiteral("Citit din nou imediat \u2014 priviți întâi această respingere, apoi confirmați"); }
    QString stopWord() const override { return QStringLiteral("STOP"); }
    QString holdPrompt() const override { return QStringLiteral("Scanați codul de confirmare sau apăsați Confirmă"); }
    QString repeatWord() const override { return QStringLiteral("REPETAT"); }
    QString shiftRepeats() const override { return QStringLiteral("Repetări"); }
    QString soundNoDevice() const override { return QStringLiteral("Sunet: niciun dispozitiv audio"); }
    QString releaseHoldTitle() const override { return QStringLiteral("Eliberați respingerea reținută?"); }
    QString release() const override { return QStringLiteral("Eliberează"); }
    QString keepHold() const override { return QStringLiteral("Păstrează oprirea"); }
    QString holdReleased() const override { return QStringLiteral("Respingerea reținută a fost eliberată"); }
    QString repeatIsFailureLabel() const override { return QStringLiteral("O etichetă deja conformă este o respingere (etichetă duplicată)"); }
    QString labelUnreadable() const override { return QStringLiteral("Eticheta nu poate fi citită: are prea puține câmpuri"); }
    QString acknowledgedConfirmation(const QString &reason, const QString &waiting) const override
    {
        // The dash is added only when there is something to put after it: with waiting empty the
        // result is "Confirmat: " and the reason, otherwise the waiting text follows, for instance
        // "2 scanări în așteptare" from scansWaiting(). A null QString counts as empty too.
        return waiting.isEmpty() ? QStringLiteral("Confirmat: ") + reason
                                 : QStringLiteral("Confirmat: ") + reason + QStringLiteral(" \u2014 ") + waiting;
    }
    QString releaseHoldQuestion(const QString &label) const override
    {
        return QStringLiteral("Oprirea ține stația pentru %1. La dezactivare linia poate fi eliberată acum; eliberarea se înregistrează ca confirmarea dumneavoastră, motiv \u201elatch switched off\u201d.").arg(label);
    }
    QString acknowledgementCodeStored(const QString &code) const override
    {
        return QStringLiteral("Salvat: %1").arg(code);
    }
    QString duplicateLabel(const QString &firstPass) const override
    {
        // firstPass is the moment of the earlier pass, already formatted by the caller, as with
        // alreadyCheckedAt(). This text treats the repeat as a duplicate label, whereas that one
        // reports it as a check already passed.
        return QStringLiteral("Etichetă duplicată: conformă la %1").arg(firstPass);
    }

    // The administrator's scanner section.
    QString scannerSection() const override { return QStringLiteral("Scaner"); }
    QString scannerSuffixLabel() const override { return QStringLiteral("Cum încheie scanerul o scanare"); }
    QString suffixAuto() const override { return QStringLiteral("Învățat din prima scanare"); }
    QString suffixEnter() const override { return QStringLiteral("Enter"); }
    QString suffixTab() const override { return QStringLiteral("Tab"); }
    QString suffixNone() const override { return QStringLiteral("Fără sufix: o pauză încheie scanarea"); }
    // Shown while the automatic choice has no result yet. It explains that a pause ends a scan
    // until one finishes with Enter or Tab; after that, suffixLearnedEnter() or suffixLearnedTab()
    // fits.
    QString suffixNothingLearned() const override { return QStringLiteral("Nimic învățat încă: până când o scanare se termină cu Enter sau Tab, o pauză încheie scanarea."); }
    QString suffixLearnedEnter() const override { return QStringLiteral("Învățat: scanerul încheie fiecare scanare cu Enter."); }
    QString suffixLearnedTab() const override { return QStringLiteral("Învățat: scanerul încheie fiecare scanare cu Tab."); }
    QString learnSuffixAgain() const override { return QStringLiteral("Învață din nou"); }
    // The half second is fixed text, so it has to be kept in step with the pause the input code
    // really waits for. The risk described is a label cut short that still reads as a valid label
    // of another unit.
    QString suffixNoneRisk() const override { return QStringLiteral("Fără sufix, o pauză de o jumătate de secundă în timpul scanării o încheie, iar o etichetă tăiată poate trece drept a altei unități. Setați scanerul să trimită Enter."); }
    QString labelFieldCountLabel() const override { return QStringLiteral("Câmpuri pe etichetă (gol: cel puțin cinci)"); }
    // The limits 5 and 99 and the meaning of an empty field are literals here, and
    // labelFieldCountLabel() repeats the minimum of five. Changing the accepted range means
    // editing both texts.
    QString invalidLabelFieldCount() const override { return QStringLiteral("O etichetă are între 5 și 99 de câmpuri; lăsați câmpul gol pentru cel puțin cinci. Nu s-a salvat nimic."); }
    QString recentPassFields(int passes, int fields) const override
    {
        // The first arg() fills %1 with the passes and the second fills %2 with the fields;
        // swapping them would still compile, as both are int. 10 and 6 give "Ultimele 10 piese
        // conforme au avut 6 câmpuri."
        return QStringLiteral("Ultimele %1 piese conforme au avut %2 câmpuri.").arg(passes).arg(fields);
    }
    QString recentPassFieldsMostly(int passes, int fields) const override
    {
        // For passes that did not all have the same number of fields: the count named is the one
        // most of them had, so recentPassFields() would claim too much.
        return QStringLiteral("Majoritatea ultimelor %1 piese conforme au avut %2 câmpuri.").arg(passes).arg(fields);
    }
    QString useFieldCount(int fields) const override { return QStringLiteral("Folosește %1").arg(fields); }
    QString outputsSection() const override
    {
        return QStringLiteral("Coloană luminoasă și oprirea liniei");
    }
    QString outputsDeviceLabel() const override
    {
        // Describes the form host:port/unit, with an empty field meaning no device.
        // outputsDeviceInvalid() repeats the form with an example, so the two must agree with what
        // the parser accepts.
        return QStringLiteral("Dispozitiv (gazdă:port/unitate; gol pentru niciunul)");
    }
    QString outputsConnected() const override
    {
        return QStringLiteral("Coloana luminoasă conectată");
    }
    QString outputsReconnecting() const override
    {
        return QStringLiteral("Coloana luminoasă: se reconectează");
    }
    QString outputsNotConfigured() const override
    {
        return QStringLiteral("Nicio coloană luminoasă configurată");
    }
    QString testOutputs() const override
    {
        return QStringLiteral("Testează ieșirile");
    }
    QString outputsLost(const QString &device, const QString &reason) const override
    {
        // The comma inside arg() keeps device and reason in one pass. The closing sentence says
        // the station reconnects by itself, so the message asks nothing of the operator.
        return QStringLiteral("Coloana luminoasă și oprirea liniei de la %1 nu pot fi contactate: %2. Stația se reconectează singură.").arg(device, reason);
    }
    QString outputsDeviceInvalid() const override
    {
        return QStringLiteral("Indicați dispozitivul ca gazdă:port/unitate, de exemplu 192.168.10.20:502/1, sau lăsați câmpul gol.");
    }
    QString originWedge() const override { return QStringLiteral("Taste de scaner"); }
    QString originTyped() const override { return QStringLiteral("Tastat"); }
    QString originPaste() const override { return QStringLiteral("Lipit"); }
    QString originCamera() const override { return QStringLiteral("Cameră"); }
    QString originSerial() const override { return QStringLiteral("Scaner serial"); }
    // The fallback among the origin labels, for a scan whose source is none of scanner keys,
    // typing, paste, camera or serial port.
    QString originUnknown() const override { return QStringLiteral("Sursă necunoscută"); }
    QString serialPortLabel() const override { return QStringLiteral("Port"); }
    QString serialPortOff() const override { return QStringLiteral("Oprit: doar tastatura"); }
    QString serialPortAuto() const override { return QStringLiteral("auto: primul port al unui producător de scanere cunoscut"); }
    QString refreshSerialPorts() const override { return QStringLiteral("Caută din nou porturile"); }
    // One label covers four settings, so the controls beside it should follow the order it names:
    // baud, data bits, parity, stop bits.
    QString serialFramingLabel() const override { return QStringLiteral("Baud, biți de date, paritate, biți de stop"); }
    QString parityNone() const override { return QStringLiteral("Fără"); }
    QString parityEven() const override { return QStringLiteral("Pară"); }
    QString parityOdd() const override { return QStringLiteral("Impară"); }
    QString parityMark() const override { return QStringLiteral("Mark"); }
    // Mark and Space are the names of parity modes and are left untranslated, as in parityMark();
    // translating this one as a blank would mislead.
    QString paritySpace() const override { return QStringLiteral("Space"); }
    QString serialLineEndingLabel() const override { return QStringLiteral("Sfârșit de linie"); }
    QString lineEndingAny() const override { return QStringLiteral("Oricare: CR, LF sau CRLF"); }
    QString serialReplyPassLabel() const override { return QStringLiteral("Răspuns după o reușită (octeți hexazecimali)"); }
    QString serialReplyFailLabel() const override { return QStringLiteral("Răspuns după un eșec (octeți hexazecimali)"); }
    // Each byte is a pair of hex digits, so the example stands for three bytes. An empty field is
    // named as valid input, which means this text should not be shown for it.
    QString serialReplyInvalid() const override { return QStringLiteral("Introduceți octeții ca perechi hexazecimale, de exemplu 1B 42 0D, sau lăsați câmpul gol."); }
    QString serialStateOff() const override { return QStringLiteral("Niciun scaner serial: scanările vin de la tastatură"); }
    QString serialPortVendor(const QString &port, const QString &vendor) const override
    {
        return QStringLiteral("%1 (producător USB %2)").arg(port, vendor);
    }
    QString serialPortScannerMaker(const QString &port, const QString &vendor) const override
    {
        // Extends serialPortVendor() by one remark, that the vendor makes scanners. It marks the
        // kind of port that the automatic choice in serialPortAuto() describes.
        return QStringLiteral("%1 (producător USB %2, producător de scanere)").arg(port, vendor);
    }
    // Lets a chosen port remain visible in the list while it is unplugged, marked as absent,
    // instead of the selection silently changing.
    QString serialPortMissing(const QString &port) const override { return QStringLiteral("%1 (absent acum)").arg(port); }
    QString serialScannerConnected(const QString &port) const override { return QStringLiteral("Scaner conectat la %1").arg(port); }

    // The record: a hold it restored, and the audit trail of the settings.
    QString heldFailureFoundInRecord() const override { return QStringLiteral("În istoric s-a găsit o respingere reținută fără confirmarea ei"); }
    QString auditView() const override { return QStringLiteral("Audit"); }
    QString auditEmpty() const override { return QStringLiteral("Nicio modificare a setărilor înregistrată"); }
    // The brackets set this placeholder apart from a real stored value in the audit list;
    // noOperator() does the same for an entry without an operator.
    QString auditNoValue() const override { return QStringLiteral("(nesetat)"); }
    QString signInByBadge() const override { return QStringLiteral("Autentificați-vă scanând legitimația"); }
    QString signIn() const override { return QStringLiteral("Autentificare"); }
    QString signOut() const override { return QStringLiteral("Deconectare"); }
    QString operatorIdLabel() const override { return QStringLiteral("ID operator"); }
    QString operatorPinLabel() const override { return QStringLiteral("PIN"); }
    QString operatorPinNeeded() const override { return QStringLiteral("Introduceți PIN-ul"); }
    // Same wording as wrongPin() today, but a separate text, so the operator's message can change
    // without touching the administrator's page.
    QString wrongOperatorPin() const override { return QStringLiteral("PIN greșit"); }
    QString enterOperatorId() const override { return QStringLiteral("Introduceți ID-ul de operator"); }
    QString noOperator() const override { return QStringLiteral("(niciunul)"); }
    QString operatorColumn() const override { return QStringLiteral("Operator"); }
    QString operatorsSection() const override { return QStringLiteral("Operatori"); }
    QString operatorBadgePrefixLabel() const override { return QStringLiteral("Prefix legitimație (gol: fără legitimații)"); }
    // Zero is a real setting here, meaning that nobody is signed out for idleness.
    // invalidIdleMinutes() therefore accepts 0 in its wording and asks only for a whole number
    // that is not negative.
    QString operatorIdleMinutesLabel() const override { return QStringLiteral("Deconectare după minute fără scanare (0: niciodată)"); }
    QString operatorRequiredLabel() const override { return QStringLiteral("O scanare necesită un operator autentificat"); }
    QString invalidIdleMinutes() const override { return QStringLiteral("Indicați un număr întreg de minute, 0 sau mai mult."); }
    QString setOperatorPin() const override { return QStringLiteral("Setare PIN"); }
    QString removeOperatorPin() const override { return QStringLiteral("Eliminare PIN"); }
    QString signedInAs(const QString &operatorId) const override { return QStringLiteral("Autentificat: %1").arg(operatorId); }
    QString operatorPinSet(const QString &operatorId) const override { return QStringLiteral("PIN setat pentru %1").arg(operatorId); }
    QString operatorPinRemoved(const QString &operatorId) const override { return QStringLiteral("PIN eliminat pentru %1").arg(operatorId); }
    // Takes the list as one finished string, so the caller chooses the separator and the order. An
    // empty list leaves nothing after the colon.
    QString operatorsWithPin(const QString &operators) const override { return QStringLiteral("Operatori cu PIN: %1").arg(operators); }
};
