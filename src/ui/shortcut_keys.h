#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The key of every action, in one place, so that the screens and their tooltips never
// disagree.
//
// A wedge scanner types letters, digits, ';', '/', '-', Tab and Enter into the focused
// field, so focus traversal and plain keys cannot command the screens. Every action has a
// function key or a Ctrl combination instead: no scanner sends those, and neither the
// scanner field nor the log's search field claims them, so they fire while a field has
// the keys and never reach its text.
//   F2 choose folder, F3 open the log, F4 language, F6 theme, F7 QR camera, F8 acknowledge,
//     F9 the administrator's page on the scanner screen, and F5 refresh in the log, as
//     browsers refresh: each function key means one thing in the whole application.
//   Ctrl+Enter processes: the same key a scan ends with, held with Ctrl.
//   Ctrl+H opens the history of the record, as browsers open theirs, from the scanner screen
//     and the log.
//   Ctrl+E exports the log, and the history's matches; Ctrl+Shift+Delete deletes the log, as
//     browsers clear their history (Ctrl+Delete and Shift+Delete delete a word and cut in the
//     search field).
//   Ctrl+S saves the administrator's settings, as editors save.
//   Escape and Alt+Left go back, as on every platform.
class ShortcutKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QStringList chooseFolder READ chooseFolder CONSTANT)
    Q_PROPERTY(QStringList openLog READ openLog CONSTANT)
    Q_PROPERTY(QStringList language READ language CONSTANT)
    Q_PROPERTY(QStringList theme READ theme CONSTANT)
    Q_PROPERTY(QStringList scanQrCode READ scanQrCode CONSTANT)
    Q_PROPERTY(QStringList acknowledge READ acknowledge CONSTANT)
    Q_PROPERTY(QStringList openAdmin READ openAdmin CONSTANT)
    Q_PROPERTY(QStringList process READ process CONSTANT)
    Q_PROPERTY(QStringList refresh READ refresh CONSTANT)
    Q_PROPERTY(QStringList exportLogs READ exportLogs CONSTANT)
    Q_PROPERTY(QStringList deleteLogs READ deleteLogs CONSTANT)
    Q_PROPERTY(QStringList saveSettings READ saveSettings CONSTANT)
    Q_PROPERTY(QStringList back READ back CONSTANT)
    Q_PROPERTY(QStringList openHistory READ openHistory CONSTANT)

public:
    using QObject::QObject;

    static QStringList chooseFolder() { return {QStringLiteral("F2")}; }
    static QStringList openLog() { return {QStringLiteral("F3")}; }
    static QStringList language() { return {QStringLiteral("F4")}; }
    static QStringList theme() { return {QStringLiteral("F6")}; }
    static QStringList scanQrCode() { return {QStringLiteral("F7")}; }
    static QStringList acknowledge() { return {QStringLiteral("F8")}; }
    static QStringList openAdmin() { return {QStringLiteral("F9")}; }
    // Enter of the keypad as well: some keyboards have only that one.
    static QStringList process() { return {QStringLiteral("Ctrl+Return"), QStringLiteral("Ctrl+Enter")}; }
    static QStringList refresh() { return {QStringLiteral("F5")}; }
    static QStringList exportLogs() { return {QStringLiteral("Ctrl+E")}; }
    static QStringList deleteLogs() { return {QStringLiteral("Ctrl+Shift+Delete")}; }
    static QStringList saveSettings() { return {QStringLiteral("Ctrl+S")}; }
    static QStringList back() { return {QStringLiteral("Escape"), QStringLiteral("Alt+Left")}; }
    static QStringList openHistory() { return {QStringLiteral("Ctrl+H")}; }

    // The first of the keys as the platform writes it ("Ctrl+Return", "⌘↩").
    Q_INVOKABLE static QString nativeText(const QStringList &keys);
    // A tooltip's text followed by its key in brackets; the key alone without a text.
    Q_INVOKABLE static QString withKey(const QString &text, const QStringList &keys);
};
