import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import QtQuick.Layouts
import Ostrevan

// The home screen, drawn from ScannerScreenState.
Page {
    id: page

    required property StackView stack
    required property var colors
    required property bool dark
    readonly property AppLocalizations l10n: App.l10n
    readonly property alias state: screenState

    ScannerScreenState {
        id: screenState
        l10n: page.l10n
        onFocusRequested: inputField.requestFocus()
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
        function onActiveFocusItemChanged() { Qt.callLater(page.keepInputFocus) }
    }
    StackView.onActivated: keepInputFocus()

    background: Rectangle { color: page.colors.surface }

    header: AppBar {
        colors: page.colors
        title: page.l10n.appTitle
        actions: [
            LanguageSelector {
                colors: page.colors
                onLocaleChange: code => App.setLocale(code)
            },
            ThemeMenu {
                colors: page.colors
            },
            AppBarAction {
                objectName: "logButton"
                colors: page.colors
                iconName: "history"
                toolTipText: page.l10n.viewLogs
                onClicked: page.stack.push(logViewer)
            }
        ]
    }

    Component {
        id: logViewer
        LogViewerScreen {
            stack: page.stack
            colors: page.colors
            dark: page.dark
        }
    }

    Component {
        id: qrScanner
        QrScannerScreen {
            stack: page.stack
            colors: page.colors
            onFinished: (hasResult, text) => hasResult ? screenState.qrScreen.accept(text)
                                                       : screenState.qrScreen.reject()
        }
    }
    Connections {
        target: screenState.qrScreen
        function onOpenRequested() { page.stack.push(qrScanner) }
    }

    FolderDialog {
        id: folderDialog
        modality: Qt.ApplicationModal
        onAccepted: screenState.folderDialog.accept(selectedFolder)
        onRejected: screenState.folderDialog.reject()
    }
    Connections {
        target: screenState.folderDialog
        function onOpenRequested(initialFolder) {
            if (initialFolder) {
                folderDialog.currentFolder = initialFolder
                // The folder shown can be chosen as it is, without going up a level.
                folderDialog.selectedFolder = initialFolder
            }
            folderDialog.open()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        // Folder card
        Card {
            Layout.fillWidth: true
            colors: page.colors
            dark: page.dark
            ColumnLayout {
                anchors.fill: parent
                spacing: 8
                Label {
                    text: page.l10n.csvFolder
                    font.bold: true
                    font.pixelSize: 16
                    color: page.colors.onSurface
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 16
                    Label {
                        objectName: "folderLine"
                        Layout.fillWidth: true
                        text: screenState.selectedDirectory !== "" ? screenState.selectedDirectory
                                                                   : page.l10n.noFolderSelected
                        color: screenState.selectedDirectory !== "" ? page.colors.onSurface : "#9e9e9e"
                        elide: Text.ElideMiddle
                        font.pixelSize: 14
                    }
                    RaisedButton {
                        objectName: "selectFolderButton"
                        colors: page.colors
                        dark: page.dark
                        iconName: "folder_open"
                        text: page.l10n.selectFolder
                        onClicked: screenState.selectDirectory()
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
                fieldState: screenState.inputField
                colors: page.colors
            }
            RaisedButton {
                objectName: "qrButton"
                Layout.alignment: Qt.AlignTop
                Layout.preferredHeight: 64
                colors: page.colors
                dark: page.dark
                iconName: "qr_code_scanner"
                text: page.l10n.scanQrCodeButton
                enabled: !screenState.isProcessing
                onClicked: screenState.scanQrCode()
            }
        }

        // Process button
        RaisedButton {
            id: processButton
            objectName: "processButton"
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            colors: page.colors
            dark: page.dark
            text: screenState.isProcessing ? "" : page.l10n.process
            fontSize: 16
            enabled: !screenState.isProcessing
            onClicked: screenState.processInput()
            BusyIndicator {
                anchors.centerIn: parent
                width: 20
                height: 20
                padding: 0
                running: screenState.isProcessing
                visible: running
                Material.accent: page.colors.primary
            }
        }

        // Status card
        Rectangle {
            objectName: "statusCard"
            visible: screenState.statusMessage !== ""
            Layout.fillWidth: true
            implicitHeight: statusRow.implicitHeight + 32
            radius: 12
            color: Qt.rgba(screenState.statusColor.r, screenState.statusColor.g, screenState.statusColor.b, 0.1)
            RowLayout {
                id: statusRow
                anchors.fill: parent
                anchors.margins: 16
                spacing: 12
                MaterialIcon {
                    Layout.alignment: Qt.AlignTop
                    name: screenState.statusIsSuccess ? "check_circle" : "error"
                    color: screenState.statusColor
                }
                Label {
                    objectName: "statusText"
                    Layout.fillWidth: true
                    text: screenState.statusMessage
                    color: screenState.statusColor
                    font.bold: true
                    font.pixelSize: 15
                    wrapMode: Text.Wrap
                }
            }
        }

        // Report content
        RowLayout {
            visible: screenState.fileContent !== ""
            Layout.fillWidth: true
            spacing: 12
            Label {
                text: page.l10n.fileContent
                font.bold: true
                font.pixelSize: 16
                color: page.colors.onSurface
            }
            Label {
                objectName: "fileContentCut"
                visible: screenState.fileContentCut
                Layout.fillWidth: true
                text: page.l10n.fileContentCut
                font.pixelSize: 14
                color: page.colors.onSurfaceVariant
                elide: Text.ElideRight
            }
        }
        Card {
            visible: screenState.fileContent !== ""
            Layout.fillWidth: true
            Layout.fillHeight: true
            colors: page.colors
            dark: page.dark
            ScrollView {
                anchors.fill: parent
                contentWidth: availableWidth
                clip: true
                ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
                TextArea {
                    objectName: "reportText"
                    text: screenState.fileContent
                    readOnly: true
                    selectByMouse: true
                    // Selecting in the report leaves the keys with the input field.
                    activeFocusOnPress: false
                    persistentSelection: true
                    wrapMode: TextEdit.Wrap
                    font.family: "monospace"
                    font.pixelSize: 13
                    color: page.colors.onSurface
                    background: null
                    padding: 0
                }
            }
        }
        // Keeps the cards at the top while no report is shown.
        Item {
            visible: screenState.fileContent === ""
            Layout.fillHeight: true
        }
    }
}
