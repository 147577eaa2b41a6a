import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ostrevan

// The home screen, drawn from ScannerScreenState.
Page {
    id: page

    required property StackView stack
    readonly property AppLocalizations l10n: App.l10n
    readonly property ScannerScreenState state: Station.scannerScreen(page)
    // Who answers for the scans: the app bar's operator button and its card.
    readonly property SignInCardState signInState: Station.signInCard(page)

    Connections {
        target: page.state
        function onFocusRequested() { inputField.requestFocus() }
    }

    // The field listens whenever this screen is on top and no popup (menu, dialog)
    // holds the keys: after another screen, a menu, a dialog, or a click anywhere.
    function keepInputFocus() {
        const window = page.Window.window
        if (!window || page.StackView.status !== StackView.Active)
            return
        const overlay = page.Overlay.overlay
        for (let item = window.activeFocusItem; item; item = item.parent) {
            if (item === inputField)
                return
            if (item === overlay)
                return
        }
        inputField.requestFocus()
    }
    Connections {
        target: page.Window.window
        function onActiveFocusItemChanged() { Qt.callLater(page.keepInputFocus) } // qmllint disable type
    }
    StackView.onActivated: keepInputFocus()
    // Whatever is on the card when the operator comes back is from before.
    StackView.onDeactivated: page.state.markVerdictEarlier()

    // Who answers for the scans: the app bar's button and its card. The card is made when it
    // first opens: one that the first frame does not show is not built before it.
    property SignInCard signInCard: null
    Component {
        id: signInCardComponent
        SignInCard {
            cardState: page.signInState // qmllint disable unqualified
        }
    }
    Connections {
        target: page.signInState
        enabled: page.signInCard === null
        function onCardChanged() {
            if (page.signInState.open)
                page.signInCard = signInCardComponent.createObject(page) as SignInCard
        }
    }

    CapsLockWatch {
        id: capsLock
        window: page.Window.window
    }

    background: Rectangle { color: Theme.surface }

    function openLog() {
        page.stack.push(Qt.resolvedUrl("LogViewerScreen.qml"), {stack: page.stack})
    }
    function openAdmin() {
        page.stack.push(Qt.resolvedUrl("AdminScreen.qml"), {stack: page.stack})
    }
    function openHistory() {
        page.stack.push(Qt.resolvedUrl("HistoryScreen.qml"), {stack: page.stack})
    }

    // Every action from the keyboard, while the field keeps the keys (the keys and why
    // they are these: ShortcutKeys).
    ScreenShortcut {
        screen: page
        keys: ShortcutKeys.chooseFolder
        onActivated: page.state.selectDirectory()
    }
    ScreenShortcut {
        screen: page
        keys: ShortcutKeys.openLog
        onActivated: page.openLog()
    }
    ScreenShortcut {
        screen: page
        keys: ShortcutKeys.openHistory
        onActivated: page.openHistory()
    }
    ScreenShortcut {
        screen: page
        keys: ShortcutKeys.language
        onActivated: languageSelector.openMenu()
    }
    ScreenShortcut {
        screen: page
        keys: ShortcutKeys.theme
        onActivated: themeMenu.openMenu()
    }
    ScreenShortcut {
        screen: page
        keys: ShortcutKeys.scanQrCode
        onActivated: {
            if (!page.state.isProcessing)
                page.state.scanQrCode()
        }
    }
    ScreenShortcut {
        screen: page
        keys: ShortcutKeys.acknowledge
        onActivated: statusCard.openReasonMenu()
    }
    ScreenShortcut {
        screen: page
        keys: ShortcutKeys.openAdmin
        onActivated: page.openAdmin()
    }
    // Taken even while a scan is checked, as the button is not: held back, Ctrl+Enter
    // would reach the field and break its text.
    ScreenShortcut {
        screen: page
        keys: ShortcutKeys.process
        onActivated: {
            if (!page.state.isProcessing)
                page.state.processInput()
        }
    }

    header: AppBar {
        title: page.l10n.appTitle
        actions: [
            OperatorButton {
                cardState: page.signInState
            },
            SignalIndicator {
                l10n: page.l10n
            },
            LanguageSelector {
                id: languageSelector
                onLocaleChange: code => App.setLocale(code)
            },
            ThemeMenu {
                id: themeMenu
            },
            AppBarAction {
                objectName: "logButton"
                iconName: "history"
                toolTipText: page.l10n.viewLogs
                shortcut: ShortcutKeys.openLog
                onClicked: page.openLog()
            },
            AppBarOverflowMenu {
                id: overflowMenu
                actions: [
                    OverflowAction {
                        objectName: "historyEntry"
                        keys: ShortcutKeys.openHistory
                        text: page.l10n.history
                        icon.name: "manage_search"
                        onTriggered: page.openHistory()
                    },
                    OverflowAction {
                        objectName: "adminEntry"
                        keys: ShortcutKeys.openAdmin
                        text: page.l10n.adminSettings
                        icon.name: "admin_panel_settings"
                        onTriggered: page.openAdmin()
                    }
                ]
            }
        ]
    }

    // The other screens and the folder dialog are compiled when first opened, so that the
    // camera and dialog modules load then and not before the first frame.
    Connections {
        target: page.state.qrScreen
        function onOpenRequested() {
            const scanner = page.stack.push(Qt.resolvedUrl("QrScannerScreen.qml"), {stack: page.stack})
            scanner.finished.connect((hasResult, text) => hasResult ? page.state.qrScreen.accept(text)
                                                                    : page.state.qrScreen.reject())
        }
    }

    // Loaded at the first request, with the channel it answers.
    Loader {
        id: folderPicker
    }
    Connections {
        target: page.state.folderDialog
        function onOpenRequested(initialFolder) {
            if (!folderPicker.item)
                folderPicker.setSource(Qt.resolvedUrl("FolderPicker.qml"), {channel: page.state.folderDialog})
            const dialog = folderPicker.item
            if (initialFolder) {
                dialog.currentFolder = initialFolder
                // The folder shown can be chosen as it is, without going up a level.
                dialog.selectedFolder = initialFolder
            }
            dialog.open()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        // Folder card
        Card {
            Layout.fillWidth: true
            ColumnLayout {
                anchors.fill: parent
                spacing: 8
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 16
                    Label {
                        Layout.fillWidth: true
                        text: page.l10n.csvFolder
                        font.bold: true
                        font.pixelSize: 16
                        color: Theme.onSurface
                    }
                    SoundNotice {
                        objectName: "soundNoDevice"
                        visible: page.state.soundOutput !== null && !page.state.soundOutput.available // qmllint disable type
                    }
                    // The shift so far: passes, fails, repeats apart, yield, and since when.
                    RowLayout {
                        id: shiftStrip
                        objectName: "shiftStrip"
                        readonly property ShiftTally counts: page.state.shiftCounts
                        visible: counts !== null
                        spacing: 12
                        MaterialIcon { name: "check_circle"; size: 20; color: Theme.successText }
                        Label {
                            objectName: "shiftPassed"
                            text: shiftStrip.counts ? shiftStrip.counts.passed : ""
                            font.pixelSize: 16
                            font.bold: true
                            color: Theme.onSurface
                        }
                        MaterialIcon { name: "error"; size: 20; color: Theme.errorText }
                        Label {
                            objectName: "shiftFailed"
                            text: shiftStrip.counts ? shiftStrip.counts.failed : ""
                            font.pixelSize: 16
                            font.bold: true
                            color: Theme.onSurface
                        }
                        MaterialIcon { name: "replay"; size: 20; color: Theme.warning }
                        Label {
                            objectName: "shiftRepeats"
                            text: shiftStrip.counts ? page.l10n.shiftRepeats + " " + shiftStrip.counts.repeats : ""
                            font.pixelSize: 16
                            font.bold: true
                            color: Theme.onSurface
                        }
                        Label {
                            objectName: "shiftYield"
                            text: !shiftStrip.counts ? ""
                                  : page.l10n.shiftYield + " " + (shiftStrip.counts.yieldPercent < 0 ? "–"
                                                                   : shiftStrip.counts.yieldPercent + " %")
                                    + "   " + page.l10n.shiftSince + " " + shiftStrip.counts.sinceText
                            font.pixelSize: 14
                            color: Theme.onSurfaceVariant
                        }
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 16
                    Label {
                        objectName: "folderLine"
                        Layout.fillWidth: true
                        text: page.state.unkeptDirectory !== ""
                              ? page.l10n.folderNotKept(page.state.unkeptDirectory, page.state.folderProblem)
                              : page.state.selectedDirectory !== "" ? page.state.shownDirectory
                              : page.state.folderProblem !== "" ? page.l10n.errorPrefix(page.state.folderProblem)
                              : page.l10n.noFolderSelected
                        color: page.state.unkeptDirectory !== "" ? Theme.errorText
                               : page.state.selectedDirectory !== "" ? Theme.onSurface
                               : page.state.folderProblem !== "" ? Theme.errorText : Theme.placeholder
                        elide: Text.ElideMiddle
                        font.pixelSize: 14
                    }
                    RaisedButton {
                        objectName: "selectFolderButton"
                        iconName: "folder_open"
                        text: page.l10n.selectFolder
                        shortcut: ShortcutKeys.chooseFolder
                        onClicked: page.state.selectDirectory()
                    }
                }
                // The traceability record: outcomes the plant's store does not have yet, anything
                // the record could not do, and a damaged record set aside (until the station
                // restarts). Nothing while all is well.
                RowLayout {
                    id: recordLine
                    objectName: "recordLine"
                    readonly property RecordStatus record: page.state.record
                    // Its count is a qint64, a type Qt 6.4's qmllint does not know.
                    readonly property bool unsent: record !== null && record.unsent > 0 // qmllint disable type
                    readonly property bool setAside: record !== null && record.setAsidePath !== ""
                    readonly property bool problem: record !== null && (record.problem !== "" || setAside)
                    visible: unsent || problem
                    Layout.fillWidth: true
                    spacing: 8
                    MaterialIcon {
                        name: recordLine.problem ? "error" : "cloud_upload"
                        size: 20
                        color: recordLine.problem || (recordLine.record && recordLine.record.sendError !== "")
                               ? Theme.errorText : Theme.onSurfaceVariant
                    }
                    Label {
                        objectName: "recordNotice"
                        Layout.fillWidth: true
                        text: !recordLine.record ? ""
                              : [recordLine.unsent ? page.l10n.outcomesNotYetSent(recordLine.record.unsent) : "", // qmllint disable type
                                 recordLine.record.problem !== "" ? page.l10n.recordProblem(recordLine.record.problem) : "",
                                 recordLine.setAside ? page.l10n.recordSetAside(recordLine.record.setAsidePath) : ""]
                                .filter(part => part !== "").join("   ")
                        color: recordLine.problem ? Theme.errorText : Theme.onSurfaceVariant
                        elide: Text.ElideRight
                        font.pixelSize: 14
                        // The last error of sending, for whoever looks closer.
                        HoverHandler { id: recordHover }
                        ToolTip.visible: recordHover.hovered && recordLine.record !== null
                                         && recordLine.record.sendError !== ""
                        ToolTip.text: recordLine.record ? recordLine.record.sendError : ""
                    }
                }
            }
        }

        // Input row
        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            ScannerInputField {
                id: inputField
                objectName: "inputField"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                fieldState: page.state.inputField
            }
            RaisedButton {
                objectName: "qrButton"
                Layout.alignment: Qt.AlignTop
                Layout.preferredHeight: 64
                iconName: "qr_code_scanner"
                text: page.l10n.scanQrCodeButton
                shortcut: ShortcutKeys.scanQrCode
                enabled: !page.state.isProcessing
                onClicked: page.state.scanQrCode()
            }
        }

        // Process button
        RaisedButton {
            id: processButton
            objectName: "processButton"
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            text: page.state.isProcessing ? "" : page.l10n.process
            toolTipText: page.l10n.process
            shortcut: ShortcutKeys.process
            fontSize: 16
            enabled: !page.state.isProcessing
            onClicked: page.state.processInput()
            // Made only while a scan is processed: a Material busy indicator that is merely
            // hidden still fades out and spins for a while, drawing frames that show nothing.
            Loader {
                anchors.centerIn: parent
                width: 20
                height: 20
                active: page.state.isProcessing
                sourceComponent: BusyIndicator {
                    padding: 0
                    running: true
                    Material.accent: Theme.primary
                }
            }
        }

        // Caps Lock turns a plain-text scanner's letters into the wrong case.
        RowLayout {
            objectName: "capsLockWarning"
            visible: capsLock.capsLockOn
            Layout.fillWidth: true
            spacing: 8
            MaterialIcon {
                name: "keyboard_capslock"
                size: 22
                color: Theme.warning
            }
            Label {
                Layout.fillWidth: true
                text: page.l10n.capsLockOn
                color: Theme.warning
                font.pixelSize: 16
                font.bold: true
                wrapMode: Text.Wrap
            }
        }

        // Verdict card
        VerdictCard {
            id: statusCard
            objectName: "statusCard"
            scannerState: page.state
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(page.height / 5, implicitHeight)
        }

        // Report content
        RowLayout {
            visible: page.state.fileContent !== ""
            Layout.fillWidth: true
            spacing: 12
            Label {
                text: page.l10n.fileContent
                font.bold: true
                font.pixelSize: 16
                color: Theme.onSurface
            }
            Label {
                objectName: "fileContentCut"
                visible: page.state.fileContentCut
                Layout.fillWidth: true
                text: page.l10n.fileContentCut
                font.pixelSize: 14
                color: Theme.onSurfaceVariant
                elide: Text.ElideRight
            }
        }
        // Built with the first report, so that the first frame comes sooner; kept from then on.
        Loader {
            id: reportCard
            visible: page.state.fileContent !== ""
            active: false
            Layout.fillWidth: true
            Layout.fillHeight: true
            Connections {
                target: page.state
                function onFileContentChanged() {
                    if (page.state.fileContent !== "")
                        reportCard.active = true
                }
            }
            sourceComponent: Card {
                ScrollView {
                    anchors.fill: parent
                    contentWidth: availableWidth
                    clip: true
                    ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
                    TextArea {
                        objectName: "reportText"
                        // Unbound: the screen's loaders would refuse a bound component in
                        // Qt 6.4, which gives what a Loader builds a context of its own.
                        text: page.state.fileContent // qmllint disable unqualified
                        readOnly: true
                        selectByMouse: true
                        // Selecting in the report leaves the keys with the input field.
                        activeFocusOnPress: false
                        persistentSelection: true
                        wrapMode: TextEdit.Wrap
                        font.family: "monospace"
                        font.pixelSize: 13
                        color: Theme.onSurface
                        background: null
                        padding: 0
                    }
                }
            }
        }
        // Keeps the cards at the top while no report is shown.
        Item {
            visible: page.state.fileContent === ""
            Layout.fillHeight: true
        }
    }
}
