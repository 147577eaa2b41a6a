pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ostrevan

// The scan log as cards, newest first, drawn from LogViewerScreenState.
Page {
    id: page

    required property StackView stack
    readonly property AppLocalizations l10n: App.l10n
    readonly property LogViewerScreenState state: Station.logViewerScreen(page)


    Connections {
        target: page.state
        function onSnackRequested(text) { snackBar.show(text) }
    }

    background: Rectangle { color: Theme.surface }

    // Back, as the arrow does; a dialog that is open takes Escape first. Every action has
    // its key, which fires while the search field has the keys (the keys: ShortcutKeys).
    ScreenShortcut {
        screen: page
        blocked: page.popupOpen
        // Alt+Left is also the platforms' standard Back key; listing both would make it ambiguous.
        keys: ShortcutKeys.back
        onActivated: page.stack.pop()
    }
    ScreenShortcut {
        screen: page
        blocked: page.popupOpen
        keys: ShortcutKeys.refresh
        onActivated: page.state.loadLogs()
    }
    ScreenShortcut {
        screen: page
        blocked: page.popupOpen
        keys: ShortcutKeys.exportLogs
        onActivated: {
            if (page.state.exportEnabled)
                page.state.exportLogs()
        }
    }
    ScreenShortcut {
        screen: page
        blocked: page.popupOpen
        keys: ShortcutKeys.deleteLogs
        onActivated: {
            if (page.state.deleteEnabled)
                page.state.clearLogs()
        }
    }
    ScreenShortcut {
        screen: page
        blocked: page.popupOpen
        keys: ShortcutKeys.openHistory
        onActivated: page.openHistory()
    }
    function openHistory() {
        page.stack.push(Qt.resolvedUrl("HistoryScreen.qml"), {stack: page.stack})
    }
    readonly property bool popupOpen: deleteDialog.visible || formatDialog.visible || saveDialogs.opened

    // Search and outcome filter, with the count of each outcome among the matches.
    RowLayout {
        id: filterBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 8
        spacing: 8
        visible: !page.state.isLoading && !page.state.isEmpty
        TextField {
            id: searchField
            objectName: "searchField"
            Layout.fillWidth: true
            placeholderText: page.l10n.searchLogs
            placeholderTextColor: Theme.onSurfaceVariant
            color: Theme.onSurface
            selectByMouse: true
            onTextChanged: page.state.searchText = text
        }
        Repeater {
            model: [
                {outcome: LogListModel.All, name: "filterAll"},
                {outcome: LogListModel.Success, name: "filterSuccess"},
                {outcome: LogListModel.Failure, name: "filterFailure"}
            ]
            Button {
                required property var modelData
                objectName: "filter_" + modelData.name
                readonly property int count: modelData.outcome === LogListModel.Success ? page.state.successCount
                                           : modelData.outcome === LogListModel.Failure ? page.state.failureCount
                                           : page.state.matchingCount
                checkable: true
                checked: page.state.outcome === modelData.outcome
                flat: !checked
                focusPolicy: Qt.NoFocus
                font.capitalization: Font.MixedCase
                text: page.l10n[modelData.name] + " (" + count + ")"
                Material.background: checked ? Theme.primary : "transparent"
                Material.foreground: checked ? Theme.onPrimary : Theme.primary
                onClicked: page.state.outcome = modelData.outcome
            }
        }
    }

    Label {
        objectName: "noMatchesText"
        anchors.centerIn: parent
        visible: !page.state.isLoading && !page.state.isEmpty && list.count === 0
        text: page.l10n.noMatchingLogs
        color: Theme.onSurfaceVariant
        font.pixelSize: 16
    }

    header: AppBar {
        title: page.l10n.logViewer
        showBack: true
        onBackClicked: page.stack.pop()
        actions: [
            AppBarAction {
                objectName: "historyButton"
                iconName: "manage_search"
                toolTipText: page.l10n.history
                shortcut: ShortcutKeys.openHistory
                onClicked: page.openHistory()
            },
            AppBarAction {
                objectName: "refreshButton"
                iconName: "refresh"
                toolTipText: page.l10n.refresh
                shortcut: ShortcutKeys.refresh
                onClicked: page.state.loadLogs()
            },
            AppBarAction {
                objectName: "exportButton"
                iconName: "download"
                toolTipText: page.l10n.exportLogsLabel
                shortcut: ShortcutKeys.exportLogs
                enabled: page.state.exportEnabled
                onClicked: page.state.exportLogs()
            },
            AppBarAction {
                objectName: "deleteButton"
                iconName: "delete"
                toolTipText: page.l10n.deleteAllLogs
                shortcut: ShortcutKeys.deleteLogs
                enabled: page.state.deleteEnabled
                onClicked: page.state.clearLogs()
            }
        ]
    }

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        running: page.state.isLoading
        visible: running
        Material.accent: Theme.primary
    }

    Label {
        objectName: "emptyText"
        anchors.centerIn: parent
        visible: !page.state.isLoading && page.state.isEmpty
        text: page.l10n.noLogsAvailable
        color: Theme.onSurface
        font.pixelSize: 16
    }

    ListView {
        id: list
        objectName: "logList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: filterBar.bottom
        anchors.bottom: parent.bottom
        visible: !page.state.isLoading && !page.state.isEmpty
        clip: true
        topMargin: 8
        bottomMargin: 8
        spacing: 8
        model: page.state.logs
        ScrollBar.vertical: ScrollBar {}

        delegate: LogEntryCard {
            x: 8
            // Clear of the scroll bar on the right.
            width: ListView.view.width - 28
        }
    }

    SnackBar {
        id: snackBar
        objectName: "snackBar"
    }

    // Delete confirmation: only the delete button answers yes; Escape and a click outside reject.
    AppDialog {
        id: deleteDialog
        objectName: "deleteDialog"
        title: page.l10n.deleteLogs
        Label {
            width: parent.width
            text: page.l10n.confirmDeleteLogs
            wrapMode: Text.Wrap
            color: Theme.onSurfaceVariant
            font.pixelSize: 14
        }
        footer: DialogButtonBox {
            background: null
            padding: 16
            DialogTextButton {
                objectName: "cancelDeleteButton"
                text: page.l10n.cancel
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
            }
            DialogTextButton {
                objectName: "confirmDeleteButton"
                text: page.l10n.delete_
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable type
            }
        }
    }
    DialogChannelLink {
        channel: page.state.deleteDialog
        dialog: deleteDialog
    }

    // Export format: a row closes the dialog with its format; cancel, Escape and a click outside reject.
    AppDialog {
        id: formatDialog
        objectName: "formatDialog"
        title: page.l10n.chooseExportFormat
        leftPadding: 12
        rightPadding: 12

        ColumnLayout {
            width: parent.width
            spacing: 0
            FormatRow {
                objectName: "clipboardRow"
                iconName: "text_snippet"
                text: page.l10n.asTextToClipboard
                onClicked: formatLink.answer("clipboard")
            }
            FormatRow {
                objectName: "csvRow"
                iconName: "table_chart"
                text: page.l10n.asCsvFile
                onClicked: formatLink.answer("csv")
            }
            FormatRow {
                objectName: "jsonRow"
                iconName: "code"
                text: page.l10n.asJsonFile
                onClicked: formatLink.answer("json")
            }
        }
        footer: DialogButtonBox {
            background: null
            padding: 16
            DialogTextButton {
                objectName: "cancelExportButton"
                text: page.l10n.cancel
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
            }
        }
    }
    DialogChannelLink {
        id: formatLink
        channel: page.state.formatDialog
        dialog: formatDialog
    }

    component FormatRow: ItemDelegate {
        id: row
        property string iconName
        Layout.fillWidth: true
        leftPadding: 12
        rightPadding: 12
        contentItem: RowLayout {
            spacing: 16
            MaterialIcon {
                name: row.iconName
                color: Theme.onSurfaceVariant
            }
            Label {
                Layout.fillWidth: true
                text: row.text
                color: Theme.onSurface
                font.pixelSize: 16
                wrapMode: Text.Wrap
            }
        }
    }

    SaveFileDialogs {
        id: saveDialogs
        saveChannel: page.state.saveDialog
        replaceChannel: page.state.replaceDialog
    }
}
