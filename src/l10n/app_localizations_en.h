/*
 * Supplies the English wording of the application's texts, one const method per text, through the
 * interface of its base class. A method returns a fixed literal or builds its answer from the
 * arguments, either by joining pieces with + or by filling numbered markers such as %1 through
 * QString::arg. No method reads or changes a member, so calls can come in any order and equal
 * arguments give equal text. Where a text has a singular form, a test for exactly 1 chooses it.
 * Some texts are whole sentences and others are fragments that fit inside another text, so the
 * punctuation at their ends matters.
 */
#pragma once

#include "l10n/app_localizations.h"

// The English catalogue.
class AppLocalizationsEn final : public AppLocalizations
{
    Q_OBJECT

public:
    // The bare language code has no country part, so code that compares it must expect exactly
    // these two letters and not a form such as en_US.
    QString localeName() const override { return QStringLiteral("en"); }

    // The product name is written out again inside profileLockOtherComputer, so a new name has to
    // be entered there as well.
    QString appTitle() const override { return QStringLiteral("Ostrevan Scanner"); }
    QString viewLogs() const override { return QStringLiteral("View Logs"); }
    QString csvFolder() const override { return QStringLiteral("CSV Folder:"); }
    QString noFolderSelected() const override { return QStringLiteral("No folder selected"); }
    QString selectFolder() const override { return QStringLiteral("Select Folder"); }
    // The line break is part of the text and splits the caption over two lines. scanQrCode holds
    // the same words on one line, for places where a second line would not fit.
    QString scanQrCodeButton() const override { return QStringLiteral("Scan\nQR Code"); }
    QString process() const override { return QStringLiteral("Process"); }
    QString fileContent() const override { return QStringLiteral("File Content:"); }
    QString fileContentCut() const override { return QStringLiteral("Only the beginning of the file is shown."); }
    QString themeSystem() const override { return QStringLiteral("System"); }
    QString themeLight() const override { return QStringLiteral("Light"); }
    QString themeDark() const override { return QStringLiteral("Dark"); }
    QString inputLabel() const override { return QStringLiteral("Enter text, QR code or use USB scanner"); }
    // The example has six fields parted by semicolons, which meets the least of five that
    // labelFieldCountLabel and invalidLabelFieldCount speak of. A changed example should keep at
    // least that many.
    QString inputHint() const override
    {
        return QStringLiteral("e.g. OV231699-C;9030-330-023;25/03;000505;450032383;100024860");
    }
    QString scannerRunning() const override { return QStringLiteral("Scanner running..."); }
    QString usbScannerDetected() const override { return QStringLiteral("USB scanner automatically detected"); }
    QString pleaseEnterText() const override { return QStringLiteral("Please enter text or scan a QR code"); }
    QString pleaseSelectFolder() const override { return QStringLiteral("Please select a folder first"); }
    // Both parameters are strings, so swapped arguments would compile and show the order number as
    // the serial number.
    QString noFileFound(const QString &serialNumber, const QString &orderNumber) const override
    {
        // Joining with + copies a percent sign in either number as it is. The escaped quotes put
        // real quotation marks around PASS: for A1 and 77 the text ends in "A1, order number: 77
        // and "PASS" in name".
        return QStringLiteral("No file found with serial number: ") + serialNumber +
               QStringLiteral(", order number: ") + orderNumber + QStringLiteral(" and \"PASS\" in name");
    }
    QString csvValidationFailed() const override
    {
        // The 3/4 is fixed wording and not a value passed in, so it has to be edited by hand if
        // the check ever looks at other positions.
        return QStringLiteral(
            "CSV validation failed! Serial number or order number not found at expected position (line 3/4).");
    }
    QString invalidCsvStructure() const override { return QStringLiteral("Invalid CSV structure"); }
    QString validationSuccessful() const override
    {
        return QStringLiteral("Validation successful! Text found in file.");
    }
    QString textNotFound() const override { return QStringLiteral("Text not found in file!"); }
    // No full stop is added, so the error text's own punctuation ends the message. An empty error
    // leaves just the prefix with its colon and space.
    QString errorPrefix(const QString &error) const override { return QStringLiteral("Error: ") + error; }
    QString scanQrCode() const override { return QStringLiteral("Scan QR Code"); }
    QString positionQrCode() const override { return QStringLiteral("Position QR code in frame"); }
    QString logViewer() const override { return QStringLiteral("Log Viewer"); }
    QString refresh() const override { return QStringLiteral("Refresh"); }
    QString exportLogsLabel() const override { return QStringLiteral("Export Logs"); }
    QString deleteAllLogs() const override { return QStringLiteral("Delete All Logs"); }
    QString noLogsAvailable() const override { return QStringLiteral("No logs available"); }
    QString resultSuccess() const override { return QStringLiteral("Success"); }
    // The log's result says Error where filterFailure says Failure, while resultSuccess and
    // filterSuccess share one word. Separate methods let a result and its filter be worded
    // differently.
    QString resultError() const override { return QStringLiteral("Error"); }
    QString scannedLabel(const QString &text) const override { return QStringLiteral("Scanned: ") + text; }
    QString foundLabel(const QString &text) const override { return QStringLiteral("Found: ") + text; }
    QString deleteLogs() const override { return QStringLiteral("Delete Logs"); }
    QString confirmDeleteLogs() const override { return QStringLiteral("Do you really want to delete all logs?"); }
    QString cancel() const override { return QStringLiteral("Cancel"); }
    // The trailing underscore is needed because delete is a C++ keyword and cannot name a method.
    QString delete_() const override { return QStringLiteral("Delete"); }
    QString chooseExportFormat() const override { return QStringLiteral("Choose Export Format"); }
    QString asTextToClipboard() const override { return QStringLiteral("As text to clipboard"); }
    QString asCsvFile() const override { return QStringLiteral("As CSV file"); }
    QString asJsonFile() const override { return QStringLiteral("As JSON file"); }
    QString logsCopied() const override { return QStringLiteral("Logs copied to clipboard"); }
    QString errorExporting(const QString &error) const override { return QStringLiteral("Error exporting: ") + error; }
    QString saveLogs() const override { return QStringLiteral("Save Logs"); }
    QString replaceFile() const override { return QStringLiteral("Replace file?"); }
    QString confirmReplaceFile(const QString &path) const override
    {
        // The path opens the sentence and is shown as passed, without quotes, so an empty path
        // would leave a text that starts with a space.
        return path + QStringLiteral(" already exists. Do you want to replace it?");
    }
    QString replace() const override { return QStringLiteral("Replace"); }
    QString logsSaved(const QString &path) const override { return QStringLiteral("Logs saved: ") + path; }
    QString errorSaving(const QString &error) const override { return QStringLiteral("Error saving: ") + error; }
    // The ellipsis is one character, not three full stops, and stands in the source as itself, so
    // this file has to be saved and compiled as UTF-8.
    QString checking() const override { return QStringLiteral("Checking …"); }
    QString noCamera() const override { return QStringLiteral("No camera found. Connect a camera or scan with the USB scanner."); }
    QString searchLogs() const override { return QStringLiteral("Search"); }
    QString filterAll() const override { return QStringLiteral("All"); }
    QString filterSuccess() const override { return QStringLiteral("Success"); }
    QString filterFailure() const override { return QStringLiteral("Failure"); }
    QString noMatchingLogs() const override { return QStringLiteral("No matching entries"); }
    // The word "on" expects a time text that begins with a date, such as 2024-03-05 14:10. The
    // caller does the formatting, and a bare clock time would read wrongly here.
    QString alreadyCheckedAt(const QString &time) const override { return QStringLiteral("Already checked successfully on ") + time; }
    QString scanning() const override { return QStringLiteral("Scanning …"); }
    QString earlierScanAt(const QString &time) const override
    {
        // arg does not search the inserted text for further markers, so the time appears exactly
        // as given: 08:15 gives "Earlier scan, 08:15".
        return QStringLiteral("Earlier scan, %1").arg(time);
    }
    QString savingEntry() const override { return QStringLiteral("Saving …"); }
    QString passWord() const override { return QStringLiteral("PASS"); }
    QString failWord() const override { return QStringLiteral("FAIL"); }
    QString unitFailedAcknowledge() const override { return QStringLiteral("Unit failed \u2014 acknowledge to continue"); }
    QString scansWaiting(int count) const override
    {
        // Exactly 1 takes the singular; 0 gives "0 scans waiting" and 3 gives "3 scans waiting".
        // QString::number writes plain digits without a thousands separator, whatever the system's
        // locale.
        return count == 1 ? QStringLiteral("1 scan waiting") : QString::number(count) + QStringLiteral(" scans waiting");
    }
    QString acknowledge() const override { return QStringLiteral("Acknowledge"); }
    QString acknowledgeReason() const override { return QStringLiteral("Why may the line go on?"); }
    QString shiftYield() const override { return QStringLiteral("Yield"); }
    QString shiftSince() const override { return QStringLiteral("since"); }
    // The reason lands inside a sentence, between a colon and a full stop. The profileLock texts
    // further down start in lower case and have no closing full stop, which is the shape this
    // place needs.
    QString profileLockProblem(const QString &lockPath, const QString &reason) const override
    {
        // One arg call with both strings fills %1 and %2 in a single pass. With two chained calls,
        // a lock path that holds the characters %2 would have them replaced by the reason.
        return QStringLiteral("This window runs without the profile lock %1: %2. Do not open a second window on this profile.").arg(lockPath, reason);
    }
    QString settingsDiskFull(const QString &folder) const override
    {
        return QStringLiteral("The disk of %1 is full: scan results cannot be saved until there is room again.").arg(folder);
    }
    // The literal supplies the full stop after the reason, so a reason that ends in one would show
    // two. The same holds for holdNotStored and languageNotKept.
    QString settingsUnavailable(const QString &file, const QString &reason) const override
    {
        return QStringLiteral("The settings file %1 cannot be used: %2. The station runs with its default settings until it can.").arg(file, reason);
    }
    QString holdUnreadable() const override
    {
        return QStringLiteral("The station's hold could not be read: acknowledge to continue");
    }
    QString holdNotStored(const QString &file, const QString &reason) const override
    {
        return QStringLiteral("The station's hold could not be stored in %1: %2. It holds on this screen, but a restart would lift it.").arg(file, reason);
    }
    QString languageNotKept(const QString &file, const QString &reason) const override
    {
        return QStringLiteral("The chosen language could not be saved in %1: %2. It applies until the station is closed.").arg(file, reason);
    }
    // Here the reason stands in brackets and not after a colon, so it has to read as an aside,
    // without a closing full stop. The message also states that the previous folder stays in use,
    // so it fits only where the new one was not taken over.
    QString folderNotKept(const QString &folder, const QString &reason) const override
    {
        return QStringLiteral("The folder %1 could not be saved (%2): reports are still looked for in the folder before.").arg(folder, reason);
    }
    QString capsLockOn() const override
    {
        return QStringLiteral("Caps Lock is on: letters from a scanner arrive in the wrong case.");
    }

    // The administrator's page.
    QString adminSettings() const override { return QStringLiteral("Administrator Settings"); }
    QString moreActions() const override { return QStringLiteral("More"); }
    QString adminPin() const override { return QStringLiteral("Administrator PIN"); }
    QString unlock() const override { return QStringLiteral("Open"); }
    QString wrongPin() const override { return QStringLiteral("Wrong PIN"); }
    // This text is for a PIN that does not exist, adminPinUnreadable for one that is stored but
    // cannot be read. Both say that the page stays closed, which is true only while the caller
    // refuses entry in both cases.
    QString adminPinMissing() const override { return QStringLiteral("No administrator PIN is set: this page stays closed until one is."); }
    QString adminPinUnreadable() const override { return QStringLiteral("The stored administrator PIN cannot be read: this page stays closed until a new one is set."); }
    QString failLatchSection() const override { return QStringLiteral("Fail latch"); }
    QString failLatchEnabled() const override { return QStringLiteral("Hold the station after a failed unit until it is acknowledged"); }
    QString acknowledgementCodeLabel() const override { return QStringLiteral("Acknowledgement code (scanned to acknowledge)"); }
    QString reasonsLabel() const override { return QStringLiteral("Reasons, one per line"); }
    // The closing sentence is a statement about the settings, so this text suits only a refusal
    // that comes before the first value is written. invalidShiftStarts and invalidLabelFieldCount
    // say the same.
    QString noReasons() const override { return QStringLiteral("Give at least one reason. Nothing was saved."); }
    QString soundSection() const override { return QStringLiteral("Sounds"); }
    QString soundEnabledLabel() const override { return QStringLiteral("Play a sound for every verdict"); }
    QString soundVolumeLabel() const override { return QStringLiteral("Volume"); }
    QString shiftSection() const override { return QStringLiteral("Shift counts"); }
    // HH:mm means a 24-hour clock with leading zeros, so six in the morning is 06:00, the example
    // that invalidShiftStarts gives. The two texts have to keep describing the same format.
    QString shiftStartsLabel() const override { return QStringLiteral("Shift starts (HH:mm, separated by commas)"); }
    QString invalidShiftStarts() const override { return QStringLiteral("Shift starts must be times such as 06:00, separated by commas. Nothing was saved."); }
    QString resetShiftCounts() const override { return QStringLiteral("Reset shift counts"); }
    // The second sentence is a promise to the user: a reset may move the point from which passes
    // and fails are counted, but must leave the log's entries alone.
    QString confirmResetShiftCounts() const override { return QStringLiteral("Count the shift's passes and fails from now on? The scan log stays as it is."); }
    QString reset() const override { return QStringLiteral("Reset"); }
    QString shiftCountsReset() const override { return QStringLiteral("Shift counts reset"); }
    QString save() const override { return QStringLiteral("Save"); }
    QString settingsSaved() const override { return QStringLiteral("Settings saved"); }
    QString changePin() const override { return QStringLiteral("Change PIN"); }
    QString newPin() const override { return QStringLiteral("New PIN"); }
    QString repeatNewPin() const override { return QStringLiteral("New PIN again"); }
    QString pinsDiffer() const override { return QStringLiteral("The two PINs differ"); }
    QString pinChanged() const override { return QStringLiteral("PIN changed"); }
    QString pinLockedOut(int seconds) const override
    {
        // The unit symbol is the same for one and for many, so no singular is needed: 1 gives "Try
        // again in 1 s." The number is fixed when the text is built, so a countdown has to ask for
        // the text again.
        return QStringLiteral("Too many wrong PINs. Try again in ") + QString::number(seconds) + QStringLiteral(" s.");
    }
    // The limit is passed in, so the message follows whatever minimum the caller applies. The
    // range in invalidLabelFieldCount, by contrast, is fixed wording.
    QString pinTooShort(int minimum) const override
    {
        return QStringLiteral("A PIN has at least ") + QString::number(minimum) + QStringLiteral(" characters, without spaces at its ends");
    }
    QString adminPinHowToSet(const QString &settingsFile) const override
    {
        // The tool name admin_pin_hash and the section name [General] are things the reader must
        // type or find exactly so, and any rewording has to keep them letter for letter. The
        // settings path is joined in unchanged between the two halves of the sentence.
        return QStringLiteral("To set one: run admin_pin_hash (beside the application), type the PIN and press Enter, then put the line it prints under [General] in ") + settingsFile + QStringLiteral(" while the application is closed.");
    }

    // The traceability record on the scanner screen.
    QString outcomesNotYetSent(int count) const override
    {
        // The singular rule is that of scansWaiting. Zero gives "0 outcomes not yet sent", so a
        // caller that wants to show nothing at zero has to leave the text out itself.
        return count == 1 ? QStringLiteral("1 outcome not yet sent")
                          : QString::number(count) + QStringLiteral(" outcomes not yet sent");
    }
    QString recordProblem(const QString &reason) const override
    {
        return QStringLiteral("Traceability record: %1").arg(reason);
    }
    QString recordSetAside(const QString &path) const override
    {
        return QStringLiteral("The damaged record was set aside as %1; a new record was started").arg(path);
    }

    // The history screen.
    QString history() const override { return QStringLiteral("History"); }
    QString historySerialNumber() const override { return QStringLiteral("Serial number"); }
    QString historyOrderNumber() const override { return QStringLiteral("Order number"); }
    QString historyLabel() const override { return QStringLiteral("Label contains"); }
    QString historyFrom() const override { return QStringLiteral("From"); }
    QString historyTo() const override { return QStringLiteral("To"); }
    // This pattern is for people to read and is not a Qt date format. Qt's letters are case
    // sensitive, and QDate would need yyyy-MM-dd for the same form.
    QString historyDateFormat() const override { return QStringLiteral("YYYY-MM-DD"); }
    QString historySearch() const override { return QStringLiteral("Search"); }
    QString historySourceLocal() const override { return QStringLiteral("This station"); }
    QString historySourcePlant() const override { return QStringLiteral("Whole plant"); }
    QString historyStation() const override { return QStringLiteral("Station"); }
    QString historyReport() const override { return QStringLiteral("Report"); }
    QString historyNoReport() const override { return QStringLiteral("No report read"); }
    QString historyHint() const override { return QStringLiteral("Search by serial number, order number, label or days."); }
    QString historyNoneFound() const override { return QStringLiteral("No outcome matches the search."); }
    // Repeats the pattern of historyDateFormat and adds an example, so the two have to change
    // together, along with whatever reads the typed day.
    QString historyDateInvalid() const override { return QStringLiteral("Write a day as YYYY-MM-DD, e.g. 2024-03-05."); }
    QString historyDatesReversed() const override { return QStringLiteral("The first day comes after the last."); }
    QString historyUnavailable() const override { return QStringLiteral("The record cannot be searched on this station."); }
    QString historyExport() const override { return QStringLiteral("Export as CSV"); }
    QString historySave() const override { return QStringLiteral("Save History"); }
    QString historyCopySha256() const override { return QStringLiteral("Copy SHA-256"); }
    QString historySha256Copied() const override { return QStringLiteral("SHA-256 copied to clipboard"); }
    QString historyMatches(int count) const override
    {
        return count == 1 ? QStringLiteral("1 outcome") : QString::number(count) + QStringLiteral(" outcomes");
    }
    // The text claims that the outcomes shown are the newest and that more match, so it suits only
    // a list that is sorted by age and was cut at a limit. A complete result belongs to
    // historyMatches.
    QString historyMoreMatches(int shown) const override
    {
        return QStringLiteral("The newest %1 are shown; more match. Narrow the search to see the others.").arg(shown);
    }
    QString historySaved(const QString &path) const override
    {
        return QStringLiteral("History saved: ") + path;
    }

    // How a scan ends, and the plant's labels.
    QString incompleteScan() const override { return QStringLiteral("Incomplete scan — scan the unit again"); }
    // The noun depends on the first number alone; the second ends the sentence without a noun, so
    // it needs no singular.
    QString labelFieldCountMismatch(int fields, int expected) const override
    {
        // Each chained call fills the lowest numbered marker left, so the calls must follow the
        // order %1, %2, %3. For 1 and 6 the text becomes "has 1 %2", then "has 1 field", then ends
        // in "labels have 6". The inserted digits and words hold no percent sign, so a later call
        // cannot mistake them for a marker.
        return QStringLiteral("The label has %1 %2; this station's labels have %3")
            .arg(fields)
            .arg(fields == 1 ? QStringLiteral("field") : QStringLiteral("fields"))
            .arg(expected);
    }
    QString scanNotText() const override
    {
        // The doubled backslash shows the reader a single one. Written once, it would start a
        // hexadecimal escape, and since N is not a hexadecimal digit the literal would not
        // compile.
        return QStringLiteral("The scan holds bytes that are not text (shown as \\xNN) — scan the unit again");
    }
    QString scanTooLong(int maximum) const override
    {
        return QStringLiteral("The scan goes on past %1 characters and was cut — scan the unit again").arg(maximum);
    }
    QString scannerDisconnected(const QString &port) const override { return QStringLiteral("Scanner on %1 disconnected").arg(port); }
    QString serialScannerNotFound() const override { return QStringLiteral("No scanner found on the serial ports"); }
    QString layoutMismatch(const QString &layout) const override
    {
        // The marker %1 stands here twice and one arg call fills both places: German gives "this
        // PC uses German" and "keyboard country to German". A second arg call would find no marker
        // left, and Qt would print a warning.
        return QStringLiteral("The scanner types for a US keyboard; this PC uses %1. Set the scanner's keyboard country to %1, or use the three-digit code mode.").arg(layout);
    }
    QString layoutWouldHaveRead(const QString &text) const override { return QStringLiteral("On a US keyboard it would read: %1").arg(text); }
    QString layoutTestTitle() const override { return QStringLiteral("Keyboard layout check"); }
    QString layoutTestMatches(const QString &layout) const override
    {
        return QStringLiteral("The scanner's keyboard country matches this PC's layout (%1).").arg(layout);
    }
    QString layoutTestMismatch(const QString &layout) const override
    {
        return QStringLiteral("The scanner's keyboard country does not match this PC's layout (%1).").arg(layout);
    }
    QString layoutTestCameAs(const QString &sent, const QString &arrived) const override
    {
        // Both strings go in together because scanned characters can look like markers. For %2
        // sent and z arrived, this gives "%2 came as z"; two chained calls would give "z came as
        // z".
        return QStringLiteral("%1 came as %2").arg(sent, arrived);
    }
    QString layoutTestUnreadable() const override
    {
        return QStringLiteral("The test code came so changed that no layout explains it: check the scanner's keyboard settings.");
    }
    QString layoutTestCapsLockOn() const override { return QStringLiteral("Caps Lock is on"); }
    QString layoutTestCapsLockOff() const override { return QStringLiteral("Caps Lock is off"); }
    QString suffixSeen(const QString &suffix) const override { return QStringLiteral("Suffix seen: %1").arg(suffix); }
    QString noSuffixSeen() const override { return QStringLiteral("No suffix seen"); }
    QString serialScannerSection() const override { return QStringLiteral("Serial scanner"); }
    // An empty port means that scans come from the keyboard only, the same state that
    // serialPortOff and serialStateOff describe, so the three texts have to keep agreeing.
    QString serialScannerHint() const override
    {
        return QStringLiteral("A scanner in USB virtual COM port mode: every line is one scan. Leave the port empty to use the keyboard only.");
    }
    // A fragment for the reason in profileLockProblem. The word "it" points back to the lock named
    // there, so shown alone the text would not say what cannot be created.
    QString profileLockNoPermission() const override { return QStringLiteral("it cannot be created here (no permission)"); }
    QString profileLockNoRoom() const override { return QStringLiteral("it cannot be created (is the disk full?)"); }
    QString profileLockOtherComputer(const QString &host, const QString &process) const override
    {
        // A semicolon joins the two halves because the whole is still one part of the outer
        // sentence. The markers here are filled before the text is returned, so the outer message
        // receives finished words and its own arg call does not search them again.
        return QStringLiteral("it names another computer, %1 (process %2); if no Ostrevan Scanner runs there, delete the file").arg(host, process);
    }
    QString profileLockLeftBehind() const override
    {
        return QStringLiteral("a start that ended left it, and it cannot be replaced (is the disk full?)");
    }
    QString profileLockNoAnswer() const override { return QStringLiteral("the application that holds it does not answer"); }
    QString storedValuesSection() const override { return QStringLiteral("Stored values not used as they stand"); }
    // This text names the value now in force, so it is for a setting that has something to fall
    // back on.
    QString storedValueUnusable(const QString &setting, const QString &used) const override
    {
        return QStringLiteral("The stored value %1 cannot be used; the station uses %2 instead.").arg(setting, used);
    }
    // Gives a reason and no replacement value. Unlike storedValueUnusable it adds no full stop
    // after its last argument, so the reason has to bring its own.
    QString storedValueRefused(const QString &setting, const QString &reason) const override
    {
        return QStringLiteral("The stored value %1 cannot be used: %2").arg(setting, reason);
    }
    QString plantStoreUnencrypted(const QString &setting) const override
    {
        // sslmode=verify-full is a PostgreSQL connection option to be entered as it stands, so
        // rewording must not touch it. It asks for encryption and for a check of the server's
        // certificate and host name.
        return QStringLiteral("%1 lets the record travel to the plant unencrypted: anyone on the network can read or change it. Use sslmode=verify-full.").arg(setting);
    }

    // The quality gate, the shift strip and the sound notice.
    QString nothingToAcknowledge() const override { return QStringLiteral("Nothing to acknowledge"); }
    QString notTheAcknowledgementCode() const override { return QStringLiteral("Not the acknowledgement code"); }
    QString acknowledgementTooSoon() const override { return QStringLiteral("Read again at once \u2014 look at this failure first, then acknowledge"); }
    QString stopWord() const override { return QStringLiteral("STOP"); }
    QString holdPrompt() const override { return QStringLiteral("Scan the acknowledgement code or press Acknowledge"); }
    QString repeatWord() const override { return QStringLiteral("REPEAT"); }
    QString shiftRepeats() const override { return QStringLiteral("Repeats"); }
    QString soundNoDevice() const override { return QStringLiteral("Sound: no audio device"); }
    QString releaseHoldTitle() const override { return QStringLiteral("Release the held failure?"); }
    QString release() const override { return QStringLiteral("Release"); }
    QString keepHold() const override { return QStringLiteral("Keep holding"); }
    QString holdReleased() const override { return QStringLiteral("Held failure released"); }
    QString repeatIsFailureLabel() const override { return QStringLiteral("A label that passed before is a failure (duplicate label)"); }
    QString labelUnreadable() const override { return QStringLiteral("The label cannot be read: it has too few fields"); }
    QString acknowledgedConfirmation(const QString &reason, const QString &waiting) const override
    {
        // The second part is a finished text such as scansWaiting returns. With the reason Checked
        // and "2 scans waiting", the result is "Acknowledged: Checked — 2 scans waiting". When
        // that part is empty or null the dash is dropped with it, so none is left hanging at the
        // end.
        return waiting.isEmpty() ? QStringLiteral("Acknowledged: ") + reason
                                 : QStringLiteral("Acknowledged: ") + reason + QStringLiteral(" \u2014 ") + waiting;
    }
    QString releaseHoldQuestion(const QString &label) const override
    {
        return QStringLiteral("The latch holds the station for %1. Switching it off can release the line now; the release is recorded as your acknowledgement, reason \u201clatch switched off\u201d.").arg(label);
    }
    QString acknowledgementCodeStored(const QString &code) const override
    {
        return QStringLiteral("Stored: %1").arg(code);
    }
    QString duplicateLabel(const QString &firstPass) const override
    {
        return QStringLiteral("Duplicate label: it passed at %1").arg(firstPass);
    }

    // The administrator's scanner section.
    QString scannerSection() const override { return QStringLiteral("Scanner"); }
    QString scannerSuffixLabel() const override { return QStringLiteral("How the scanner ends a scan"); }
    QString suffixAuto() const override { return QStringLiteral("Learn it from the first scan"); }
    QString suffixEnter() const override { return QStringLiteral("Enter"); }
    QString suffixTab() const override { return QStringLiteral("Tab"); }
    QString suffixNone() const override { return QStringLiteral("No suffix: a pause ends the scan"); }
    QString suffixNothingLearned() const override { return QStringLiteral("Nothing learned yet: until a scan ends in Enter or Tab, a pause ends a scan."); }
    // The key name is part of the sentence and is not taken from suffixEnter, so renaming the
    // choice there leaves this text as it was. suffixLearnedTab stands to suffixTab in the same
    // way.
    QString suffixLearnedEnter() const override { return QStringLiteral("Learned: the scanner ends each scan with Enter."); }
    QString suffixLearnedTab() const override { return QStringLiteral("Learned: the scanner ends each scan with Tab."); }
    QString learnSuffixAgain() const override { return QStringLiteral("Learn again"); }
    // The half second is fixed wording, so it has to be edited by hand if the pause that ends a
    // scan is given another length.
    QString suffixNoneRisk() const override { return QStringLiteral("Without a suffix, a pause of half a second inside a scan ends it, and a label cut short can pass as another unit's. Set the scanner to send Enter."); }
    // The least of five is written here and again in invalidLabelFieldCount, which adds the upper
    // end of 99. Neither text takes the range as an argument, so a new range means editing both.
    QString labelFieldCountLabel() const override { return QStringLiteral("Fields per label (empty: at least five)"); }
    QString invalidLabelFieldCount() const override { return QStringLiteral("A label has 5 to 99 fields; leave the field empty for at least five. Nothing was saved."); }
    QString recentPassFields(int passes, int fields) const override
    {
        // Integers need chained calls. arg(passes, fields) would compile, but would take the
        // second number as the width to pad the first to and leave %2 in the text. With 20 and 6
        // the chain gives "The last 20 passes had 6 fields."
        return QStringLiteral("The last %1 passes had %2 fields.").arg(passes).arg(fields);
    }
    // This wording claims a majority, while recentPassFields claims that all the passes counted
    // had the same number of fields. The caller has to choose by whether any of them differed.
    QString recentPassFieldsMostly(int passes, int fields) const override
    {
        return QStringLiteral("Most of the last %1 passes had %2 fields.").arg(passes).arg(fields);
    }
    QString useFieldCount(int fields) const override { return QStringLiteral("Use %1").arg(fields); }
    QString outputsSection() const override
    {
        return QStringLiteral("Stack light and line stop");
    }
    QString outputsDeviceLabel() const override
    {
        return QStringLiteral("Device (host:port/unit; empty for none)");
    }
    QString outputsConnected() const override
    {
        return QStringLiteral("Stack light connected");
    }
    QString outputsReconnecting() const override
    {
        return QStringLiteral("Stack light: reconnecting");
    }
    QString outputsNotConfigured() const override
    {
        return QStringLiteral("No stack light configured");
    }
    QString testOutputs() const override
    {
        return QStringLiteral("Test outputs");
    }
    QString outputsLost(const QString &device, const QString &reason) const override
    {
        // The last sentence tells the user that nothing needs to be done, so the text fits only
        // while the station keeps trying to connect. outputsReconnecting is the short form for the
        // same state.
        return QStringLiteral("The stack light and line stop at %1 cannot be reached: %2. The station reconnects by itself.").arg(device, reason);
    }
    QString outputsDeviceInvalid() const override
    {
        // The example shows the parts in their order: host, port after the colon, unit after the
        // slash, the form that outputsDeviceLabel names. An empty field is valid input and means
        // no device.
        return QStringLiteral("Give the device as host:port/unit, for example 192.168.10.20:502/1, or leave it empty.");
    }
    // A wedge is a scanner that sends its text as key presses. This label keeps it apart from
    // originTyped, where a person presses the keys, and from originSerial, a scanner read through
    // a serial port.
    QString originWedge() const override { return QStringLiteral("Scanner keys"); }
    QString originTyped() const override { return QStringLiteral("Typed"); }
    QString originPaste() const override { return QStringLiteral("Pasted"); }
    QString originCamera() const override { return QStringLiteral("Camera"); }
    QString originSerial() const override { return QStringLiteral("Serial scanner"); }
    QString originUnknown() const override { return QStringLiteral("Source unknown"); }
    QString serialPortLabel() const override { return QStringLiteral("Port"); }
    QString serialPortOff() const override { return QStringLiteral("Off: the keyboard only"); }
    QString serialPortAuto() const override { return QStringLiteral("auto: the first port of a known scanner maker"); }
    QString refreshSerialPorts() const override { return QStringLiteral("Look for ports again"); }
    QString serialFramingLabel() const override { return QStringLiteral("Baud, data bits, parity, stop bits"); }
    QString parityNone() const override { return QStringLiteral("None"); }
    QString parityEven() const override { return QStringLiteral("Even"); }
    QString parityOdd() const override { return QStringLiteral("Odd"); }
    // With mark parity the extra bit is always 1 and with space parity always 0, so the word in
    // paritySpace does not mean the space character.
    QString parityMark() const override { return QStringLiteral("Mark"); }
    QString paritySpace() const override { return QStringLiteral("Space"); }
    QString serialLineEndingLabel() const override { return QStringLiteral("Line ending"); }
    QString lineEndingAny() const override { return QStringLiteral("Any: CR, LF or CRLF"); }
    QString serialReplyPassLabel() const override { return QStringLiteral("Reply after a pass (hexadecimal bytes)"); }
    QString serialReplyFailLabel() const override { return QStringLiteral("Reply after a failure (hexadecimal bytes)"); }
    // Pairs means two digits for each byte, so a small value keeps its leading zero, as 0D does in
    // the example. An empty field is valid too.
    QString serialReplyInvalid() const override { return QStringLiteral("Give the bytes as hexadecimal pairs, for example 1B 42 0D, or leave it empty."); }
    QString serialStateOff() const override { return QStringLiteral("No serial scanner: scans come from the keyboard"); }
    QString serialPortVendor(const QString &port, const QString &vendor) const override
    {
        return QStringLiteral("%1 (USB vendor %2)").arg(port, vendor);
    }
    // The layout is that of serialPortVendor with a note added inside the brackets, so entries of
    // both kinds read alike in one list. Port and vendor are both strings, and the compiler would
    // not notice them swapped.
    QString serialPortScannerMaker(const QString &port, const QString &vendor) const override
    {
        return QStringLiteral("%1 (USB vendor %2, a scanner maker)").arg(port, vendor);
    }
    QString serialPortMissing(const QString &port) const override { return QStringLiteral("%1 (not there now)").arg(port); }
    QString serialScannerConnected(const QString &port) const override { return QStringLiteral("Scanner connected on %1").arg(port); }

    // The record: a hold it restored, and the audit trail of the settings.
    QString heldFailureFoundInRecord() const override { return QStringLiteral("A held failure was found in the record without its acknowledgement"); }
    QString auditView() const override { return QStringLiteral("Audit"); }
    QString auditEmpty() const override { return QStringLiteral("No change of the settings recorded"); }
    QString auditNoValue() const override { return QStringLiteral("(not set)"); }
    QString signInByBadge() const override { return QStringLiteral("Sign in by scanning your badge"); }
    QString signIn() const override { return QStringLiteral("Sign in"); }
    QString signOut() const override { return QStringLiteral("Sign out"); }
    QString operatorIdLabel() const override { return QStringLiteral("Operator ID"); }
    QString operatorPinLabel() const override { return QStringLiteral("PIN"); }
    QString operatorPinNeeded() const override { return QStringLiteral("Enter your PIN"); }
    // The same words as wrongPin, but a method of its own, so the operator's sign-in and the
    // administrator's page can be reworded separately.
    QString wrongOperatorPin() const override { return QStringLiteral("Wrong PIN"); }
    QString enterOperatorId() const override { return QStringLiteral("Enter your operator ID"); }
    QString noOperator() const override { return QStringLiteral("(none)"); }
    QString operatorColumn() const override { return QStringLiteral("Operator"); }
    QString operatorsSection() const override { return QStringLiteral("Operators"); }
    QString operatorBadgePrefixLabel() const override { return QStringLiteral("Badge prefix (empty: no badges)"); }
    // Zero has a meaning of its own here, never sign out, and invalidIdleMinutes lists it as
    // valid. It must not be treated like an empty or a negative entry.
    QString operatorIdleMinutesLabel() const override { return QStringLiteral("Sign out after minutes without a scan (0: never)"); }
    QString operatorRequiredLabel() const override { return QStringLiteral("A scan needs an operator signed in"); }
    QString invalidIdleMinutes() const override { return QStringLiteral("Give a whole number of minutes, 0 or more."); }
    QString setOperatorPin() const override { return QStringLiteral("Set PIN"); }
    QString removeOperatorPin() const override { return QStringLiteral("Remove PIN"); }
    QString signedInAs(const QString &operatorId) const override { return QStringLiteral("Signed in: %1").arg(operatorId); }
    QString operatorPinSet(const QString &operatorId) const override { return QStringLiteral("PIN set for %1").arg(operatorId); }
    QString operatorPinRemoved(const QString &operatorId) const override { return QStringLiteral("PIN removed for %1").arg(operatorId); }
    // The operators arrive as one finished string, so the caller joins the IDs and chooses the
    // separator. An empty string would leave the text ending after the colon and its space.
    QString operatorsWithPin(const QString &operators) const override { return QStringLiteral("Operators with a PIN: %1").arg(operators); }
};
