#pragma once

#include <QObject>
#include <QVariantList>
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
//
// Each list is of variants, as Shortcut.sequences is: a list of strings would reach it through a
// conversion that Qt 6.8's compiled bindings do not make, and the keys would do nothing there.
class ShortcutKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QVariantList chooseFolder READ chooseFolder CONSTANT)
    Q_PROPERTY(QVariantList openLog READ openLog CONSTANT)
    Q_PROPERTY(QVariantList language READ language CONSTANT)
    Q_PROPERTY(QVariantList theme READ theme CONSTANT)
    Q_PROPERTY(QVariantList scanQrCode READ scanQrCode CONSTANT)
    Q_PROPERTY(QVariantList acknowledge READ acknowledge CONSTANT)
    Q_PROPERTY(QVariantList openAdmin READ openAdmin CONSTANT)
    Q_PROPERTY(QVariantList process READ process CONSTANT)
    Q_PROPERTY(QVariantList refresh READ refresh CONSTANT)
    Q_PROPERTY(QVariantList exportLogs READ exportLogs CONSTANT)
    Q_PROPERTY(QVariantList deleteLogs READ deleteLogs CONSTANT)
    Q_PROPERTY(QVariantList saveSettings READ saveSettings CONSTANT)
    Q_PROPERTY(QVariantList back READ back CONSTANT)
    Q_PROPERTY(QVariantList openHistory READ openHistory CONSTANT)

public:
    using QObject::QObject;

    static QVariantList chooseFolder() { return {QStringLiteral("F2")}; }
    static QVariantList openLog() { return {QStringLiteral("F3")}; }
    static QVariantList language() { return {QStringLiteral("F4")}; }
    static QVariantList theme() { return {QStringLiteral("F6")}; }
    static QVariantList scanQrCode() { return {QStringLiteral("F7")}; }
    static QVariantList acknowledge() { return {QStringLiteral("F8")}; }
    static QVariantList openAdmin() { return {QStringLiteral("F9")}; }
    // Enter of the keypad as well: some keyboards have only that one.
    static QVariantList process() { return {QStringLiteral("Ctrl+Return"), QStringLiteral("Ctrl+Enter")}; }
    static QVariantList refresh() { return {QStringLiteral("F5")}; }
    static QVariantList exportLogs() { return {QStringLiteral("Ctrl+E")}; }
    static QVariantList deleteLogs() { return {QStringLiteral("Ctrl+Shift+Delete")}; }
    static QVariantList saveSettings() { return {QStringLiteral("Ctrl+S")}; }
    static QVariantList back() { return {QStringLiteral("Escape"), QStringLiteral("Alt+Left")}; }
    static QVariantList openHistory() { return {QStringLiteral("Ctrl+H")}; }

    // The first of the keys as the platform writes it ("Ctrl+Return", "⌘↩").
    Q_INVOKABLE static QString nativeText(const QVariantList &keys);
    // A tooltip's text followed by its key in brackets; the key alone without a text.
    Q_INVOKABLE static QString withKey(const QString &text, const QVariantList &keys);
};
