/*
 * Gives screens and states their texts through one abstract catalogue, with a concrete subclass
 * for each language. The delegate takes an AppLocale and hands back a catalogue that the caller
 * owns. Screens read plain texts as properties and call the invokable methods for texts that carry
 * values. The properties are constant and have no notify signal, so another language means another
 * catalogue object in place of the old one. A new text needs a pure virtual method here, an
 * override in each concrete catalogue and, if it is a plain text for QML, a property.
 */
#pragma once

#include "l10n/app_locale.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The delegate's load() names this type before the class is defined. The declaration is enough for
// a return type, but code that destroys the unique_ptr needs the full class below.
class AppLocalizations;

// Loads the catalogue of a supported language; holds no state.
class AppLocalizationsDelegate
{
public:
    // Takes a whole AppLocale, although catalogues are told apart by language. Ask here before
    // load() when the locale did not come out of resolveLanguage(), because a language without a
    // catalogue is an error for lookupAppLocalizations().
    bool isSupported(const AppLocale &locale) const;
    // Available at once: a language change shows in the very next frame.
    std::unique_ptr<AppLocalizations> load(const AppLocale &locale) const;
    // Neither delegate has any data, so no member of the old one can differ from this one.
    bool shouldReload(const AppLocalizationsDelegate &old) const;
};

// The message catalogue of one language. Screens read it each time they draw a
// text, so a language change redraws every text at once. Texts with
// placeholders are built by plain concatenation of the values.
class AppLocalizations : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Catalogues come from the application")
    Q_PROPERTY(QString localeName READ localeName CONSTANT)
    Q_PROPERTY(QString appTitle READ appTitle CONSTANT)
    Q_PROPERTY(QString viewLogs READ viewLogs CONSTANT)
    Q_PROPERTY(QString csvFolder READ csvFolder CONSTANT)
    Q_PROPERTY(QString noFolderSelected READ noFolderSelected CONSTANT)
    Q_PROPERTY(QString selectFolder READ selectFolder CONSTANT)
    Q_PROPERTY(QString scanQrCodeButton READ scanQrCodeButton CONSTANT)
    Q_PROPERTY(QString process READ process CONSTANT)
    Q_PROPERTY(QString fileContent READ fileContent CONSTANT)
    Q_PROPERTY(QString fileContentCut READ fileContentCut CONSTANT)
    Q_PROPERTY(QString themeSystem READ themeSystem CONSTANT)
    Q_PROPERTY(QString themeLight READ themeLight CONSTANT)
    Q_PROPERTY(QString themeDark READ themeDark CONSTANT)
    Q_PROPERTY(QString inputLabel READ inputLabel CONSTANT)
    Q_PROPERTY(QString inputHint READ inputHint CONSTANT)
    Q_PROPERTY(QString scannerRunning READ scannerRunning CONSTANT)
    Q_PROPERTY(QString usbScannerDetected READ usbScannerDetected CONSTANT)
    Q_PROPERTY(QString pleaseEnterText READ pleaseEnterText CONSTANT)
    Q_PROPERTY(QString pleaseSelectFolder READ pleaseSelectFolder CONSTANT)
    Q_PROPERTY(QString csvValidationFailed READ csvValidationFailed CONSTANT)
    Q_PROPERTY(QString invalidCsvStructure READ invalidCsvStructure CONSTANT)
    Q_PROPERTY(QString validationSuccessful READ validationSuccessful CONSTANT)
    Q_PROPERTY(QString textNotFound READ textNotFound CONSTANT)
    Q_PROPERTY(QString scanQrCode READ scanQrCode CONSTANT)
    Q_PROPERTY(QString positionQrCode READ positionQrCode CONSTANT)
    Q_PROPERTY(QString logViewer READ logViewer CONSTANT)
    Q_PROPERTY(QString refresh READ refresh CONSTANT)
    Q_PROPERTY(QString exportLogsLabel READ exportLogsLabel CONSTANT)
    Q_PROPERTY(QString deleteAllLogs READ deleteAllLogs CONSTANT)
    Q_PROPERTY(QString noLogsAvailable READ noLogsAvailable CONSTANT)
    Q_PROPERTY(QString resultSuccess READ resultSuccess CONSTANT)
    Q_PROPERTY(QString resultError READ resultError CONSTANT)
    Q_PROPERTY(QString deleteLogs READ deleteLogs CONSTANT)
    Q_PROPERTY(QString confirmDeleteLogs READ confirmDeleteLogs CONSTANT)
    Q_PROPERTY(QString cancel READ cancel CONSTANT)
    Q_PROPERTY(QString delete_ READ delete_ CONSTANT)
    Q_PROPERTY(QString chooseExportFormat READ chooseExportFormat CONSTANT)
    Q_PROPERTY(QString asTextToClipboard READ asTextToClipboard CONSTANT)
    Q_PROPERTY(QString asCsvFile READ asCsvFile CONSTANT)
    Q_PROPERTY(QString asJsonFile READ asJsonFile CONSTANT)
    Q_PROPERTY(QString logsCopied READ logsCopied CONSTANT)
    Q_PROPERTY(QString saveLogs READ saveLogs CONSTANT)
    Q_PROPERTY(QString replaceFile READ replaceFile CONSTANT)
    Q_PROPERTY(QString replace READ replace CONSTANT)
    Q_PROPERTY(QString checking READ checking CONSTANT)
    Q_PROPERTY(QString noCamera READ noCamera CONSTANT)
    Q_PROPERTY(QString searchLogs READ searchLogs CONSTANT)
    Q_PROPERTY(QString filterAll READ filterAll CONSTANT)
    Q_PROPERTY(QString filterSuccess READ filterSuccess CONSTANT)
    Q_PROPERTY(QString filterFailure READ filterFailure CONSTANT)
    Q_PROPERTY(QString noMatchingLogs READ noMatchingLogs CONSTANT)
    Q_PROPERTY(QString scanning READ scanning CONSTANT)
    Q_PROPERTY(QString capsLockOn READ capsLockOn CONSTANT)
    Q_PROPERTY(QString holdUnreadable READ holdUnreadable CONSTANT)
    Q_PROPERTY(QString outputsSection READ outputsSection CONSTANT)
    Q_PROPERTY(QString outputsDeviceLabel READ outputsDeviceLabel CONSTANT)
    Q_PROPERTY(QString outputsConnected READ outputsConnected CONSTANT)
    Q_PROPERTY(QString outputsReconnecting READ outputsReconnecting CONSTANT)
    Q_PROPERTY(QString outputsNotConfigured READ outputsNotConfigured CONSTANT)
    Q_PROPERTY(QString testOutputs READ testOutputs CONSTANT)
    Q_PROPERTY(QString outputsDeviceInvalid READ outputsDeviceInvalid CONSTANT)
    Q_PROPERTY(QString savingEntry READ savingEntry CONSTANT)
    Q_PROPERTY(QString passWord READ passWord CONSTANT)
    Q_PROPERTY(QString failWord READ failWord CONSTANT)
    Q_PROPERTY(QString unitFailedAcknowledge READ unitFailedAcknowledge CONSTANT)
    Q_PROPERTY(QString acknowledge READ acknowledge CONSTANT)
    Q_PROPERTY(QString acknowledgeReason READ acknowledgeReason CONSTANT)
    Q_PROPERTY(QString shiftYield READ shiftYield CONSTANT)
    Q_PROPERTY(QString shiftSince READ shiftSince CONSTANT)
    // The administrator's page.
    Q_PROPERTY(QString adminSettings READ adminSettings CONSTANT)
    Q_PROPERTY(QString moreActions READ moreActions CONSTANT)
    Q_PROPERTY(QString adminPin READ adminPin CONSTANT)
    Q_PROPERTY(QString unlock READ unlock CONSTANT)
    Q_PROPERTY(QString wrongPin READ wrongPin CONSTANT)
    Q_PROPERTY(QString adminPinMissing READ adminPinMissing CONSTANT)
    Q_PROPERTY(QString adminPinUnreadable READ adminPinUnreadable CONSTANT)
    Q_PROPERTY(QString failLatchSection READ failLatchSection CONSTANT)
    Q_PROPERTY(QString failLatchEnabled READ failLatchEnabled CONSTANT)
    Q_PROPERTY(QString acknowledgementCodeLabel READ acknowledgementCodeLabel CONSTANT)
    Q_PROPERTY(QString reasonsLabel READ reasonsLabel CONSTANT)
    Q_PROPERTY(QString noReasons READ noReasons CONSTANT)
    Q_PROPERTY(QString soundSection READ soundSection CONSTANT)
    Q_PROPERTY(QString soundEnabledLabel READ soundEnabledLabel CONSTANT)
    Q_PROPERTY(QString soundVolumeLabel READ soundVolumeLabel CONSTANT)
    Q_PROPERTY(QString shiftSection READ shiftSection CONSTANT)
    Q_PROPERTY(QString shiftStartsLabel READ shiftStartsLabel CONSTANT)
    Q_PROPERTY(QString invalidShiftStarts READ invalidShiftStarts CONSTANT)
    Q_PROPERTY(QString resetShiftCounts READ resetShiftCounts CONSTANT)
    Q_PROPERTY(QString confirmResetShiftCounts READ confirmResetShiftCounts CONSTANT)
    Q_PROPERTY(QString reset READ reset CONSTANT)
    Q_PROPERTY(QString shiftCountsReset READ shiftCountsReset CONSTANT)
    Q_PROPERTY(QString save READ save CONSTANT)
    Q_PROPERTY(QString settingsSaved READ settingsSaved CONSTANT)
    Q_PROPERTY(QString changePin READ changePin CONSTANT)
    Q_PROPERTY(QString newPin READ newPin CONSTANT)
    Q_PROPERTY(QString repeatNewPin READ repeatNewPin CONSTANT)
    Q_PROPERTY(QString pinsDiffer READ pinsDiffer CONSTANT)
    Q_PROPERTY(QString pinChanged READ pinChanged CONSTANT)
    // The history screen.
    Q_PROPERTY(QString history READ history CONSTANT)
    Q_PROPERTY(QString historySerialNumber READ historySerialNumber CONSTANT)
    Q_PROPERTY(QString historyOrderNumber READ historyOrderNumber CONSTANT)
    Q_PROPERTY(QString historyLabel READ historyLabel CONSTANT)
    Q_PROPERTY(QString historyFrom READ historyFrom CONSTANT)
    Q_PROPERTY(QString historyTo READ historyTo CONSTANT)
    Q_PROPERTY(QString historyDateFormat READ historyDateFormat CONSTANT)
    Q_PROPERTY(QString historySearch READ historySearch CONSTANT)
    Q_PROPERTY(QString historySourceLocal READ historySourceLocal CONSTANT)
    Q_PROPERTY(QString historySourcePlant READ historySourcePlant CONSTANT)
    Q_PROPERTY(QString historyStation READ historyStation CONSTANT)
    Q_PROPERTY(QString historyReport READ historyReport CONSTANT)
    Q_PROPERTY(QString historyNoReport READ historyNoReport CONSTANT)
    Q_PROPERTY(QString historyHint READ historyHint CONSTANT)
    Q_PROPERTY(QString historyNoneFound READ historyNoneFound CONSTANT)
    Q_PROPERTY(QString historyDateInvalid READ historyDateInvalid CONSTANT)
    Q_PROPERTY(QString historyDatesReversed READ historyDatesReversed CONSTANT)
    Q_PROPERTY(QString historyUnavailable READ historyUnavailable CONSTANT)
    Q_PROPERTY(QString historyExport READ historyExport CONSTANT)
    Q_PROPERTY(QString historySave READ historySave CONSTANT)
    Q_PROPERTY(QString historyCopySha256 READ historyCopySha256 CONSTANT)
    Q_PROPERTY(QString historySha256Copied READ historySha256Copied CONSTANT)
    Q_PROPERTY(QString profileLockNoPermission READ profileLockNoPermission CONSTANT)
    Q_PROPERTY(QString profileLockNoRoom READ profileLockNoRoom CONSTANT)
    Q_PROPERTY(QString profileLockLeftBehind READ profileLockLeftBehind CONSTANT)
    Q_PROPERTY(QString profileLockNoAnswer READ profileLockNoAnswer CONSTANT)
    Q_PROPERTY(QString storedValuesSection READ storedValuesSection CONSTANT)
    Q_PROPERTY(QString nothingToAcknowledge READ nothingToAcknowledge CONSTANT)
    Q_PROPERTY(QString notTheAcknowledgementCode READ notTheAcknowledgementCode CONSTANT)
    Q_PROPERTY(QString acknowledgementTooSoon READ acknowledgementTooSoon CONSTANT)
    Q_PROPERTY(QString stopWord READ stopWord CONSTANT)
    Q_PROPERTY(QString holdPrompt READ holdPrompt CONSTANT)
    Q_PROPERTY(QString repeatWord READ repeatWord CONSTANT)
    Q_PROPERTY(QString shiftRepeats READ shiftRepeats CONSTANT)
    Q_PROPERTY(QString soundNoDevice READ soundNoDevice CONSTANT)
    Q_PROPERTY(QString releaseHoldTitle READ releaseHoldTitle CONSTANT)
    Q_PROPERTY(QString release READ release CONSTANT)
    Q_PROPERTY(QString keepHold READ keepHold CONSTANT)
    Q_PROPERTY(QString holdReleased READ holdReleased CONSTANT)
    Q_PROPERTY(QString repeatIsFailureLabel READ repeatIsFailureLabel CONSTANT)
    Q_PROPERTY(QString labelUnreadable READ labelUnreadable CONSTANT)
    Q_PROPERTY(QString scanNotText READ scanNotText CONSTANT)
    Q_PROPERTY(QString heldFailureFoundInRecord READ heldFailureFoundInRecord CONSTANT)
    Q_PROPERTY(QString auditView READ auditView CONSTANT)
    Q_PROPERTY(QString auditEmpty READ auditEmpty CONSTANT)
    Q_PROPERTY(QString auditNoValue READ auditNoValue CONSTANT)
    Q_PROPERTY(QString serialScannerNotFound READ serialScannerNotFound CONSTANT)
    Q_PROPERTY(QString layoutTestTitle READ layoutTestTitle CONSTANT)
    Q_PROPERTY(QString layoutTestUnreadable READ layoutTestUnreadable CONSTANT)
    Q_PROPERTY(QString layoutTestCapsLockOn READ layoutTestCapsLockOn CONSTANT)
    Q_PROPERTY(QString layoutTestCapsLockOff READ layoutTestCapsLockOff CONSTANT)
    Q_PROPERTY(QString noSuffixSeen READ noSuffixSeen CONSTANT)
    Q_PROPERTY(QString serialScannerSection READ serialScannerSection CONSTANT)
    Q_PROPERTY(QString serialScannerHint READ serialScannerHint CONSTANT)

    Q_PROPERTY(QString scannerSection READ scannerSection CONSTANT)
    Q_PROPERTY(QString scannerSuffixLabel READ scannerSuffixLabel CONSTANT)
    Q_PROPERTY(QString suffixAuto READ suffixAuto CONSTANT)
    Q_PROPERTY(QString suffixEnter READ suffixEnter CONSTANT)
    Q_PROPERTY(QString suffixTab READ suffixTab CONSTANT)
    Q_PROPERTY(QString suffixNone READ suffixNone CONSTANT)
    Q_PROPERTY(QString suffixNothingLearned READ suffixNothingLearned CONSTANT)
    Q_PROPERTY(QString suffixLearnedEnter READ suffixLearnedEnter CONSTANT)
    Q_PROPERTY(QString suffixLearnedTab READ suffixLearnedTab CONSTANT)
    Q_PROPERTY(QString learnSuffixAgain READ learnSuffixAgain CONSTANT)
    Q_PROPERTY(QString suffixNoneRisk READ suffixNoneRisk CONSTANT)
    Q_PROPERTY(QString labelFieldCountLabel READ labelFieldCountLabel CONSTANT)
    Q_PROPERTY(QString invalidLabelFieldCount READ invalidLabelFieldCount CONSTANT)

    Q_PROPERTY(QString originWedge READ originWedge CONSTANT)
    Q_PROPERTY(QString originTyped READ originTyped CONSTANT)
    Q_PROPERTY(QString originPaste READ originPaste CONSTANT)
    Q_PROPERTY(QString originCamera READ originCamera CONSTANT)
    Q_PROPERTY(QString originSerial READ originSerial CONSTANT)
    Q_PROPERTY(QString originUnknown READ originUnknown CONSTANT)
    Q_PROPERTY(QString serialPortLabel READ serialPortLabel CONSTANT)
    Q_PROPERTY(QString serialPortOff READ serialPortOff CONSTANT)
    Q_PROPERTY(QString serialPortAuto READ serialPortAuto CONSTANT)
    Q_PROPERTY(QString refreshSerialPorts READ refreshSerialPorts CONSTANT)
    Q_PROPERTY(QString serialFramingLabel READ serialFramingLabel CONSTANT)
    Q_PROPERTY(QString parityNone READ parityNone CONSTANT)
    Q_PROPERTY(QString parityEven READ parityEven CONSTANT)
    Q_PROPERTY(QString parityOdd READ parityOdd CONSTANT)
    Q_PROPERTY(QString parityMark READ parityMark CONSTANT)
    Q_PROPERTY(QString paritySpace READ paritySpace CONSTANT)
    Q_PROPERTY(QString serialLineEndingLabel READ serialLineEndingLabel CONSTANT)
    Q_PROPERTY(QString lineEndingAny READ lineEndingAny CONSTANT)
    Q_PROPERTY(QString serialReplyPassLabel READ serialReplyPassLabel CONSTANT)
    Q_PROPERTY(QString serialReplyFailLabel READ serialReplyFailLabel CONSTANT)
    Q_PROPERTY(QString serialReplyInvalid READ serialReplyInvalid CONSTANT)
    Q_PROPERTY(QString serialStateOff READ serialStateOff CONSTANT)
    Q_PROPERTY(QString signInByBadge READ signInByBadge CONSTANT)
    Q_PROPERTY(QString signIn READ signIn CONSTANT)
    Q_PROPERTY(QString signOut READ signOut CONSTANT)
    Q_PROPERTY(QString operatorIdLabel READ operatorIdLabel CONSTANT)
    Q_PROPERTY(QString operatorPinLabel READ operatorPinLabel CONSTANT)
    Q_PROPERTY(QString operatorPinNeeded READ operatorPinNeeded CONSTANT)
    Q_PROPERTY(QString wrongOperatorPin READ wrongOperatorPin CONSTANT)
    Q_PROPERTY(QString enterOperatorId READ enterOperatorId CONSTANT)
    Q_PROPERTY(QString noOperator READ noOperator CONSTANT)
    Q_PROPERTY(QString operatorColumn READ operatorColumn CONSTANT)
    Q_PROPERTY(QString operatorsSection READ operatorsSection CONSTANT)
    Q_PROPERTY(QString operatorBadgePrefixLabel READ operatorBadgePrefixLabel CONSTANT)
    Q_PROPERTY(QString operatorIdleMinutesLabel READ operatorIdleMinutesLabel CONSTANT)
    Q_PROPERTY(QString operatorRequiredLabel READ operatorRequiredLabel CONSTANT)
    Q_PROPERTY(QString invalidIdleMinutes READ invalidIdleMinutes CONSTANT)
    Q_PROPERTY(QString setOperatorPin READ setOperatorPin CONSTANT)
    Q_PROPERTY(QString removeOperatorPin READ removeOperatorPin CONSTANT)
public:
    // One object serves the whole process; it has no data, so callers cannot disturb each other
    // through it. This is only a declaration, and the definition belongs in exactly one source
    // file.
    static const AppLocalizationsDelegate delegate;

    // load() and lookupAppLocalizations() hand out a unique_ptr to this base class, so a concrete
    // catalogue is destroyed through it, which needs the virtual destructor that QObject brings.
    // ActiveCatalogue does not keep the catalogue alive: its QPointer turns null when the owner
    // lets go.
    ~AppLocalizations() override = default;

    // "de", "en" or "ro".
    virtual QString localeName() const = 0;

    // A plain text is a pure virtual method without arguments plus a property of the same name. A
    // missing override leaves that language's class abstract, so creating it no longer compiles. A
    // missing property is not caught: the code builds and QML reads undefined. QML writes the name
    // without parentheses, because it sees a string and not a function.
    virtual QString appTitle() const = 0;
    virtual QString viewLogs() const = 0;
    virtual QString csvFolder() const = 0;
    virtual QString noFolderSelected() const = 0;
    virtual QString selectFolder() const = 0;
    // A separate text from scanQrCode(), so a language can word the button in its own way without
    // changing the other place.
    virtual QString scanQrCodeButton() const = 0;
    virtual QString process() const = 0;
    virtual QString fileContent() const = 0;
    virtual QString fileContentCut() const = 0;
    virtual QString themeSystem() const = 0;
    virtual QString themeLight() const = 0;
    virtual QString themeDark() const = 0;
    virtual QString inputLabel() const = 0;
    virtual QString inputHint() const = 0;
    virtual QString scannerRunning() const = 0;
    virtual QString usbScannerDetected() const = 0;
    virtual QString pleaseEnterText() const = 0;
    virtual QString pleaseSelectFolder() const = 0;
    // Has values to insert, so QML calls it as a method. A binding that does so runs again when a
    // property it read changes, be it the catalogue or an argument. Both parameters are strings:
    // swapped arguments compile and show the serial number as the order number. Because the values
    // are concatenated, one that contains "%1" comes out unchanged, where chained QString::arg()
    // calls could replace it.
    Q_INVOKABLE virtual QString noFileFound(const QString &serialNumber, const QString &orderNumber) const = 0;
    virtual QString csvValidationFailed() const = 0;
    virtual QString invalidCsvStructure() const = 0;
    virtual QString validationSuccessful() const = 0;
    virtual QString textNotFound() const = 0;
    // Despite the name, this takes the error and returns the message with the error in it. The
    // caller adds no colon or space, which leaves the punctuation to each language.
    Q_INVOKABLE virtual QString errorPrefix(const QString &error) const = 0;
    virtual QString scanQrCode() const = 0;
    virtual QString positionQrCode() const = 0;
    virtual QString logViewer() const = 0;
    virtual QString refresh() const = 0;
    virtual QString exportLogsLabel() const = 0;
    virtual QString deleteAllLogs() const = 0;
    virtual QString noLogsAvailable() const = 0;
    virtual QString resultSuccess() const = 0;
    virtual QString resultError() const = 0;
    // The text is data and appears untranslated among the language's own words; the same holds for
    // foundLabel().
    Q_INVOKABLE virtual QString scannedLabel(const QString &text) const = 0;
    Q_INVOKABLE virtual QString foundLabel(const QString &text) const = 0;
    virtual QString deleteLogs() const = 0;
    virtual QString confirmDeleteLogs() const = 0;
    virtual QString cancel() const = 0;
    // The underscore is needed because delete is a C++ keyword and cannot name a method. The
    // property has the same name, so QML reads delete_ as well, and both have to be renamed
    // together.
    virtual QString delete_() const = 0;
    virtual QString chooseExportFormat() const = 0;
    virtual QString asTextToClipboard() const = 0;
    virtual QString asCsvFile() const = 0;
    virtual QString asJsonFile() const = 0;
    virtual QString logsCopied() const = 0;
    Q_INVOKABLE virtual QString errorExporting(const QString &error) const = 0;
    virtual QString saveLogs() const = 0;
    virtual QString replaceFile() const = 0;
    // The path is shown as the caller passes it. With a bare file name, two files of the same name
    // in different folders would read alike in the question.
    Q_INVOKABLE virtual QString confirmReplaceFile(const QString &path) const = 0;
    virtual QString replace() const = 0;
    Q_INVOKABLE virtual QString logsSaved(const QString &path) const = 0;
    Q_INVOKABLE virtual QString errorSaving(const QString &error) const = 0;
    virtual QString checking() const = 0;
    virtual QString noCamera() const = 0;
    virtual QString searchLogs() const = 0;
    virtual QString filterAll() const = 0;
    virtual QString filterSuccess() const = 0;
    virtual QString filterFailure() const = 0;
    virtual QString noMatchingLogs() const = 0;
    // The time arrives as finished text, here and in earlierScanAt(). Its format is therefore the
    // caller's choice and does not follow the language by itself.
    Q_INVOKABLE virtual QString alreadyCheckedAt(const QString &time) const = 0;
    virtual QString scanning() const = 0;
    Q_INVOKABLE virtual QString earlierScanAt(const QString &time) const = 0;
    virtual QString capsLockOn() const = 0;
    virtual QString savingEntry() const = 0;
    // The one large word of a verdict, read without its colour.
    virtual QString passWord() const = 0;
    // Forms a pair with passWord(), which is the word for a pass and has nothing to do with a
    // password; the texts about secrets have Pin in their names. As the word must carry the
    // verdict without colour, the two need to be hard to confuse in each language.
    virtual QString failWord() const = 0;
    // Goes with the hold of FailLatch. Scans that arrive during it are kept and not checked, so
    // the operator has to learn from the text what the station is waiting for.
    virtual QString unitFailedAcknowledge() const = 0;
    // Takes the number and not a finished phrase, so that each language can choose its own plural.
    // English needs two forms, for 1 and for the rest; Romanian needs three, since 1, 2 and 20
    // each take a different one.
    Q_INVOKABLE virtual QString scansWaiting(int count) const = 0;
    virtual QString acknowledge() const = 0;
    // Translates the prompt, not the choices. The reasons are the plant's own lines, stored under
    // FailLatch::reasonsKey, so they stay in the language they were entered in when the station's
    // language changes.
    virtual QString acknowledgeReason() const = 0;
    virtual QString shiftYield() const = 0;
    // Neither this text nor shiftYield() takes an argument, so the figures cannot stand inside
    // them and have to be placed beside them. A language that needs the value in the middle of the
    // phrase would call for a method with a parameter.
    virtual QString shiftSince() const = 0;
    // Takes two steps: first fetch one of the profileLock reasons, then pass it here as the second
    // argument. For example, profileLockOtherComputer("PC7", "412") gives a reason, which is then
    // inserted together with the lock's path. Take both from the same catalogue: a reason kept as
    // text across a language change would stand in the old language inside a new sentence.
    Q_INVOKABLE virtual QString profileLockProblem(const QString &lockPath, const QString &reason) const = 0;
    // Needs no reason, unlike settingsUnavailable(), because the full disk is the reason. It names
    // the folder and not the file.
    Q_INVOKABLE virtual QString settingsDiskFull(const QString &folder) const = 0;
    // What the settings store could not do; `reason` is the system's own words.
    Q_INVOKABLE virtual QString settingsUnavailable(const QString &file, const QString &reason) const = 0;
    // FailLatch also holds the station when the stored hold cannot be read, so this text can apply
    // without a known failed unit. It takes no argument, so the cause in FailLatch::loadProblem()
    // is not part of it.
    virtual QString holdUnreadable() const = 0;
    // The opposite case to holdUnreadable(): the hold is in effect but could not be written, as
    // FailLatch::storeProblem() reports. The station still holds, yet a restart would lift it.
    Q_INVOKABLE virtual QString holdNotStored(const QString &file, const QString &reason) const = 0;
    Q_INVOKABLE virtual QString languageNotKept(const QString &file, const QString &reason) const = 0;
    // The first argument is the folder that was not kept, whereas languageNotKept() and
    // holdNotStored() begin with a file. All of them are strings, so a file passed here compiles
    // and names the wrong thing.
    Q_INVOKABLE virtual QString folderNotKept(const QString &folder, const QString &reason) const = 0;
    // The traceability record on the scanner screen.
    Q_INVOKABLE virtual QString outcomesNotYetSent(int count) const = 0;
    Q_INVOKABLE virtual QString recordProblem(const QString &reason) const = 0;
    // The record's file was damaged: kept under `path`, and a fresh record started.
    Q_INVOKABLE virtual QString recordSetAside(const QString &path) const = 0;
    // The administrator's page.
    virtual QString adminSettings() const = 0;
    virtual QString moreActions() const = 0;
    virtual QString adminPin() const = 0;
    virtual QString unlock() const = 0;
    virtual QString wrongPin() const = 0;
    virtual QString adminPinMissing() const = 0;
    // A case apart from adminPinMissing(), so that a PIN that cannot be read is not reported as
    // one that was never set.
    virtual QString adminPinUnreadable() const = 0;
    virtual QString failLatchSection() const = 0;
    virtual QString failLatchEnabled() const = 0;
    virtual QString acknowledgementCodeLabel() const = 0;
    virtual QString reasonsLabel() const = 0;
    virtual QString noReasons() const = 0;
    virtual QString soundSection() const = 0;
    virtual QString soundEnabledLabel() const = 0;
    virtual QString soundVolumeLabel() const = 0;
    virtual QString shiftSection() const = 0;
    virtual QString shiftStartsLabel() const = 0;
    virtual QString invalidShiftStarts() const = 0;
    virtual QString resetShiftCounts() const = 0;
    virtual QString confirmResetShiftCounts() const = 0;
    virtual QString reset() const = 0;
    virtual QString shiftCountsReset() const = 0;
    // One of three texts for saving, beside saveLogs() and historySave(). Each can be worded for
    // its own place, and a change to one leaves the others as they are.
    virtual QString save() const = 0;
    virtual QString settingsSaved() const = 0;
    virtual QString changePin() const = 0;
    virtual QString newPin() const = 0;
    virtual QString repeatNewPin() const = 0;
    virtual QString pinsDiffer() const = 0;
    virtual QString pinChanged() const = 0;
    // The text does not count down by itself: a binding shows a new number only when the value
    // passed in changes. QML numbers lose their fraction on the way to an int, so 4.7 arrives as 4
    // and anything under one second as 0. Round up before the call if a lock that is still running
    // should not read as 0.
    Q_INVOKABLE virtual QString pinLockedOut(int seconds) const = 0;
    // Takes the shortest length allowed, not the length entered: with a minimum of 4 and an entry
    // of 2 characters the call is pinTooShort(4). As the number is passed in, a change of the rule
    // needs no new translation.
    Q_INVOKABLE virtual QString pinTooShort(int minimum) const = 0;
    Q_INVOKABLE virtual QString adminPinHowToSet(const QString &settingsFile) const = 0;
    // The history screen.
    virtual QString history() const = 0;
    virtual QString historySerialNumber() const = 0;
    virtual QString historyOrderNumber() const = 0;
    virtual QString historyLabel() const = 0;
    virtual QString historyFrom() const = 0;
    virtual QString historyTo() const = 0;
    virtual QString historyDateFormat() const = 0;
    virtual QString historySearch() const = 0;
    virtual QString historySourceLocal() const = 0;
    virtual QString historySourcePlant() const = 0;
    virtual QString historyStation() const = 0;
    virtual QString historyReport() const = 0;
    virtual QString historyNoReport() const = 0;
    virtual QString historyHint() const = 0;
    virtual QString historyNoneFound() const = 0;
    virtual QString historyDateInvalid() const = 0;
    // Separate from historyDateInvalid(), because two dates can each be valid and still be wrong
    // as a pair, such as from the 12th to the 3rd of the same month.
    virtual QString historyDatesReversed() const = 0;
    virtual QString historyUnavailable() const = 0;
    virtual QString historyExport() const = 0;
    virtual QString historySave() const = 0;
    virtual QString historyCopySha256() const = 0;
    virtual QString historySha256Copied() const = 0;
    Q_INVOKABLE virtual QString historyMatches(int count) const = 0;
    // The argument is the number of matches shown, not the number found as in historyMatches(). If
    // a search shows 200 and stops there, the call is historyMoreMatches(200), and the total need
    // not be known. Passing the total would say that there are more matches than all of them.
    Q_INVOKABLE virtual QString historyMoreMatches(int shown) const = 0;
    Q_INVOKABLE virtual QString historySaved(const QString &path) const = 0;
    // How a scan ends, and the plant's labels.
    virtual QString incompleteScan() const = 0;
    // The count found on the label comes first, then the count expected. A label of 5 fields where
    // 7 are expected is (5, 7); the reverse compiles just as well and tells the operator the
    // opposite.
    Q_INVOKABLE virtual QString labelFieldCountMismatch(int fields, int expected) const = 0;
    // A serial scanner, and a keyboard layout that is not the scanner's.
    virtual QString scanNotText() const = 0;
    // The argument is the limit and not the length of the scan that went over it, so the message
    // cannot say by how much the scan was too long.
    Q_INVOKABLE virtual QString scanTooLong(int maximum) const = 0;
    Q_INVOKABLE virtual QString scannerDisconnected(const QString &port) const = 0;
    virtual QString serialScannerNotFound() const = 0;
    Q_INVOKABLE virtual QString layoutMismatch(const QString &layout) const = 0;
    Q_INVOKABLE virtual QString layoutWouldHaveRead(const QString &text) const = 0;
    virtual QString layoutTestTitle() const = 0;
    Q_INVOKABLE virtual QString layoutTestMatches(const QString &layout) const = 0;
    Q_INVOKABLE virtual QString layoutTestMismatch(const QString &layout) const = 0;
    // What was sent comes first, then what arrived. A scanner set to a US keyboard on a computer
    // with the German layout swaps Y and Z, so a sent "Y" that arrives as "Z" is
    // layoutTestCameAs("Y", "Z"). Reversed arguments still make a believable sentence, so the
    // mistake is hard to notice on screen.
    Q_INVOKABLE virtual QString layoutTestCameAs(const QString &sent, const QString &arrived) const = 0;
    virtual QString layoutTestUnreadable() const = 0;
    virtual QString layoutTestCapsLockOn() const = 0;
    // The layout test has a text for either state of Caps Lock, whereas the general capsLockOn()
    // has no counterpart for off.
    virtual QString layoutTestCapsLockOff() const = 0;
    Q_INVOKABLE virtual QString suffixSeen(const QString &suffix) const = 0;
    // Has nothing to insert and so is a property, while suffixSeen() needs the suffix. The caller
    // chooses between them; the signature of suffixSeen() does not set an empty suffix apart.
    virtual QString noSuffixSeen() const = 0;
    virtual QString serialScannerSection() const = 0;
    virtual QString serialScannerHint() const = 0;
    // Why the start runs without the profile lock: the reason within profileLockProblem.
    virtual QString profileLockNoPermission() const = 0;
    virtual QString profileLockNoRoom() const = 0;
    // The one reason with values of its own; the other four are plain properties. Both values are
    // text, the host first, so a numeric process id has to be converted by the caller.
    Q_INVOKABLE virtual QString profileLockOtherComputer(const QString &host, const QString &process) const = 0;
    virtual QString profileLockLeftBehind() const = 0;
    virtual QString profileLockNoAnswer() const = 0;
    // The administrator's page: stored values that the station does not use as they stand.
    // `setting` is the key and its stored text, `used` what the station uses instead.
    virtual QString storedValuesSection() const = 0;
    Q_INVOKABLE virtual QString storedValueUnusable(const QString &setting, const QString &used) const = 0;
    // The second argument is a reason, not the value used instead as in storedValueUnusable().
    // Both methods take two strings, so calling the wrong one compiles and shows a reason where a
    // value belongs.
    Q_INVOKABLE virtual QString storedValueRefused(const QString &setting, const QString &reason) const = 0;
    Q_INVOKABLE virtual QString plantStoreUnencrypted(const QString &setting) const = 0;

    // The quality gate, the shift strip and the sound notice.
    virtual QString nothingToAcknowledge() const = 0;
    virtual QString notTheAcknowledgementCode() const = 0;
    virtual QString acknowledgementTooSoon() const = 0;
    virtual QString stopWord() const = 0;
    virtual QString holdPrompt() const = 0;
    virtual QString repeatWord() const = 0;
    virtual QString shiftRepeats() const = 0;
    virtual QString soundNoDevice() const = 0;
    virtual QString releaseHoldTitle() const = 0;
    virtual QString release() const = 0;
    // Says what stays in force. Beside release(), a plain cancel() would be ambiguous, as it could
    // be taken for cancelling the hold itself.
    virtual QString keepHold() const = 0;
    virtual QString holdReleased() const = 0;
    virtual QString repeatIsFailureLabel() const = 0;
    virtual QString labelUnreadable() const = 0;
    // The second parameter is a string, unlike the int of scansWaiting(). The caller passes
    // finished text about the waiting scans, in the same language as this catalogue, and not a
    // bare count.
    Q_INVOKABLE virtual QString acknowledgedConfirmation(const QString &reason, const QString &waiting) const = 0;
    // Read the label while the hold is still in effect: FailLatch::heldLabel() is empty once
    // nothing is held, and the question would then name no unit.
    Q_INVOKABLE virtual QString releaseHoldQuestion(const QString &label) const = 0;
    Q_INVOKABLE virtual QString acknowledgementCodeStored(const QString &code) const = 0;
    // Concerns a label that has passed before. When FailLatch::repeatIsFailure() is on, such a
    // pass holds the station although its log entry stays a success, so the operator needs this
    // text to see why.
    Q_INVOKABLE virtual QString duplicateLabel(const QString &firstPass) const = 0;
    // The administrator's scanner section.
    virtual QString scannerSection() const = 0;
    virtual QString scannerSuffixLabel() const = 0;
    virtual QString suffixAuto() const = 0;
    virtual QString suffixEnter() const = 0;
    virtual QString suffixTab() const = 0;
    // Not shared with parityNone(), even if English says the same for both. German and Romanian
    // inflect the word by the gender of the noun it stands for, so one text could not fit both
    // lists.
    virtual QString suffixNone() const = 0;
    virtual QString suffixNothingLearned() const = 0;
    virtual QString suffixLearnedEnter() const = 0;
    // What was learned is told by one of three whole texts: nothing, Enter or Tab. There is no
    // slot for a name, so another kind of suffix would need a new text in each language.
    virtual QString suffixLearnedTab() const = 0;
    virtual QString learnSuffixAgain() const = 0;
    virtual QString suffixNoneRisk() const = 0;
    virtual QString labelFieldCountLabel() const = 0;
    virtual QString invalidLabelFieldCount() const = 0;
    Q_INVOKABLE virtual QString recentPassFields(int passes, int fields) const = 0;
    // Takes the passes first and then the fields, as recentPassFields() does: (20, 6) speaks of 20
    // passes and 6 fields, and (6, 20) compiles too. The signature has no count of the passes that
    // disagreed, so the caller has to know whether all or most agree and choose the method by
    // that.
    Q_INVOKABLE virtual QString recentPassFieldsMostly(int passes, int fields) const = 0;
    Q_INVOKABLE virtual QString useFieldCount(int fields) const = 0;
    // The stack light, buzzer, reject and line stop (Modbus TCP).
    virtual QString outputsSection() const = 0;
    virtual QString outputsDeviceLabel() const = 0;
    virtual QString outputsConnected() const = 0;
    virtual QString outputsReconnecting() const = 0;
    // The states without a value are properties of their own, while outputsLost() is a method
    // because it names the device and the reason.
    virtual QString outputsNotConfigured() const = 0;
    virtual QString testOutputs() const = 0;
    virtual QString outputsDeviceInvalid() const = 0;
    // `reason` is the system's own words.
    Q_INVOKABLE virtual QString outputsLost(const QString &device, const QString &reason) const = 0;
    // Where a scan came from, as History shows it; and the administrator's serial scanner section.
    virtual QString originWedge() const = 0;
    virtual QString originTyped() const = 0;
    virtual QString originPaste() const = 0;
    virtual QString originCamera() const = 0;
    virtual QString originSerial() const = 0;
    // For a scan whose source is none of the five named above, so that History has a word to show
    // in that case too.
    virtual QString originUnknown() const = 0;
    virtual QString serialPortLabel() const = 0;
    virtual QString serialPortOff() const = 0;
    virtual QString serialPortAuto() const = 0;
    virtual QString refreshSerialPorts() const = 0;
    virtual QString serialFramingLabel() const = 0;
    virtual QString parityNone() const = 0;
    virtual QString parityEven() const = 0;
    virtual QString parityOdd() const = 0;
    virtual QString parityMark() const = 0;
    virtual QString paritySpace() const = 0;
    virtual QString serialLineEndingLabel() const = 0;
    // The one line ending with a text here. Names such as CR and LF read the same in each language
    // and need no translation.
    virtual QString lineEndingAny() const = 0;
    virtual QString serialReplyPassLabel() const = 0;
    virtual QString serialReplyFailLabel() const = 0;
    virtual QString serialReplyInvalid() const = 0;
    // Takes no port, unlike serialPortMissing() and serialScannerConnected(), since there is none
    // to name while the scanner is off.
    virtual QString serialStateOff() const = 0;
    Q_INVOKABLE virtual QString serialPortVendor(const QString &port, const QString &vendor) const = 0;
    // Has the same parameters as serialPortVendor(), so the compiler cannot catch a mix-up. This
    // one says more, namely that the vendor makes scanners, and the caller has to know that before
    // choosing it.
    Q_INVOKABLE virtual QString serialPortScannerMaker(const QString &port, const QString &vendor) const = 0;
    Q_INVOKABLE virtual QString serialPortMissing(const QString &port) const = 0;
    Q_INVOKABLE virtual QString serialScannerConnected(const QString &port) const = 0;

    // The record: a hold it restored, and the audit trail of the settings.
    virtual QString heldFailureFoundInRecord() const = 0;
    virtual QString auditView() const = 0;
    virtual QString auditEmpty() const = 0;
    // Stands for an absent value, so that a setting without one reads as such in the audit trail
    // and not as a gap.
    virtual QString auditNoValue() const = 0;
    // Operators: signing in and out, and their settings.
    virtual QString signInByBadge() const = 0;
    virtual QString signIn() const = 0;
    virtual QString signOut() const = 0;
    virtual QString operatorIdLabel() const = 0;
    virtual QString operatorPinLabel() const = 0;
    virtual QString operatorPinNeeded() const = 0;
    virtual QString wrongOperatorPin() const = 0;
    virtual QString enterOperatorId() const = 0;
    // For the place where an operator would be named and nobody is signed in. Calling signedInAs()
    // with an empty ID instead would leave a sentence that names no one.
    virtual QString noOperator() const = 0;
    virtual QString operatorColumn() const = 0;
    virtual QString operatorsSection() const = 0;
    virtual QString operatorBadgePrefixLabel() const = 0;
    virtual QString operatorIdleMinutesLabel() const = 0;
    virtual QString operatorRequiredLabel() const = 0;
    virtual QString invalidIdleMinutes() const = 0;
    virtual QString setOperatorPin() const = 0;
    virtual QString removeOperatorPin() const = 0;
    Q_INVOKABLE virtual QString signedInAs(const QString &operatorId) const = 0;
    // Takes the operator's ID and not the PIN, as operatorPinRemoved() does. The result is meant
    // to be shown, so the PIN itself must not be passed in.
    Q_INVOKABLE virtual QString operatorPinSet(const QString &operatorId) const = 0;
    Q_INVOKABLE virtual QString operatorPinRemoved(const QString &operatorId) const = 0;
    // The operators arrive as one string, so the caller joins them and chooses the separator, for
    // example "17, 42". An empty string has no special meaning in the signature; whether to show
    // the text when no operator has a PIN is decided before the call.
    Q_INVOKABLE virtual QString operatorsWithPin(const QString &operators) const = 0;
};

// The concrete catalogue for the locale's language, or an error for a language
// without one.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const AppLocale &locale);
