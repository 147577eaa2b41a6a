pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ostrevan

// A unit's outcomes found in the record, newest first, drawn from HistoryScreenState: the
// search form above, the matches below as cards.
Page {
    id: page
    // Every key typed here stays here (Main.qml): a serial scanned into the search is
    // searched for, never checked as a unit on the scanner screen.
    readonly property bool keepsKeys: true

    required property StackView stack
    readonly property AppLocalizations l10n: App.l10n
    readonly property HistoryScreenState state: Station.historyScreen(page)
    readonly property bool popupOpen: saveDialogs.opened

    Connections {
        target: page.state
        function onSnackRequested(text) { snackBar.show(text) }
    }

    background: Rectangle { color: Theme.surface }

    // The first field takes the keys; the form is typed by hand (a scanner's keys go to the
    // scanner screen: StrayScanCatcher).
    StackView.onActivated: serialField.focusInput()

    // Back, as the arrow does; a dialog that is open takes Escape first. Both keys fire while a
    // field has the keys (the keys: ShortcutKeys).
    ScreenShortcut {
        screen: page
        blocked: page.popupOpen
        keys: ShortcutKeys.back
        onActivated: page.stack.pop()
    }
    ScreenShortcut {
        screen: page
        blocked: page.popupOpen
        keys: ShortcutKeys.exportLogs
        onActivated: {
            if (page.state.exportEnabled)
                page.state.exportCsv()
        }
    }

    header: AppBar {
        title: page.state.auditShown ? page.l10n.auditView : page.l10n.history
        showBack: true
        onBackClicked: page.stack.pop()
        actions: [
            // The audit trail of the plant's settings in place of the outcomes, and back.
            AppBarAction {
                objectName: "auditButton"
                iconName: page.state.auditShown ? "manage_search" : "policy"
                toolTipText: page.state.auditShown ? page.l10n.history : page.l10n.auditView
                onClicked: page.state.auditShown = !page.state.auditShown
            },
            AppBarAction {
                objectName: "exportButton"
                iconName: "download"
                toolTipText: page.l10n.historyExport
                shortcut: ShortcutKeys.exportLogs
                enabled: page.state.exportEnabled
                onClicked: page.state.exportCsv()
            }
        ]
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Card {
            Layout.fillWidth: true
            visible: !page.state.auditShown
            ColumnLayout {
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 8
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 16
                    FormField {
                        id: serialField
                        objectName: "serialField"
                        caption: page.l10n.historySerialNumber
                        onAccepted: page.state.search()
                        onTextChanged: page.state.serialNumber = text
                    }
                    FormField {
                        objectName: "orderField"
                        caption: page.l10n.historyOrderNumber
                        onAccepted: page.state.search()
                        onTextChanged: page.state.orderNumber = text
                    }
                    FormField {
                        objectName: "labelField"
                        Layout.preferredWidth: 2
                        caption: page.l10n.historyLabel
                        onAccepted: page.state.search()
                        onTextChanged: page.state.labelPart = text
                    }
                    FormField {
                        objectName: "operatorField"
                        caption: page.l10n.operatorColumn
                        onAccepted: page.state.search()
                        onTextChanged: page.state.operatorId = text
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 16
                    FormField {
                        objectName: "fromField"
                        Layout.fillWidth: false
                        Layout.preferredWidth: 170
                        caption: page.l10n.historyFrom
                        placeholder: page.l10n.historyDateFormat
                        invalid: page.state.fromDayInvalid
                        onAccepted: page.state.search()
                        onTextChanged: page.state.fromDay = text
                    }
                    FormField {
                        objectName: "toField"
                        Layout.fillWidth: false
                        Layout.preferredWidth: 170
                        caption: page.l10n.historyTo
                        placeholder: page.l10n.historyDateFormat
                        invalid: page.state.toDayInvalid
                        onAccepted: page.state.search()
                        onTextChanged: page.state.toDay = text
                    }
                    // Where to search: shown only where the plant's store is set up.
                    Row {
                        objectName: "sourceSwitch"
                        visible: page.state.plantAvailable
                        Layout.alignment: Qt.AlignBottom
                        spacing: 4
                        Repeater {
                            model: [
                                {source: HistoryScreenState.Local, name: "historySourceLocal", icon: "computer"},
                                {source: HistoryScreenState.Plant, name: "historySourcePlant", icon: "factory"}
                            ]
                            Button {
                                id: sourceButton
                                required property var modelData
                                objectName: "source_" + modelData.name
                                // Drawn from the state alone: a checkable button would uncheck
                                // itself when the chosen source is clicked again.
                                checked: page.state.source === modelData.source
                                focusPolicy: Qt.NoFocus
                                leftPadding: 16
                                rightPadding: 16
                                // A Material 3 segmented button: outlined, the chosen one filled.
                                background: Rectangle {
                                    implicitHeight: 40
                                    radius: height / 2
                                    color: sourceButton.checked ? Theme.secondaryContainer : "transparent"
                                    border.width: 1
                                    border.color: Theme.outline
                                }
                                contentItem: RowLayout {
                                    spacing: 8
                                    MaterialIcon {
                                        name: sourceButton.checked ? "check" : sourceButton.modelData.icon
                                        size: 18
                                        color: sourceButton.checked ? Theme.onSecondaryContainer : Theme.onSurface
                                    }
                                    Label {
                                        text: page.l10n[sourceButton.modelData.name]
                                        color: sourceButton.checked ? Theme.onSecondaryContainer : Theme.onSurface
                                        font.pixelSize: 14
                                        font.weight: Font.Medium
                                    }
                                }
                                onClicked: page.state.source = modelData.source
                            }
                        }
                    }
                    Item { Layout.fillWidth: true }
                    RaisedButton {
                        objectName: "searchButton"
                        Layout.alignment: Qt.AlignBottom
                        iconName: "search"
                        text: page.l10n.historySearch
                        enabled: page.state.formProblem === ""
                        onClicked: page.state.search()
                    }
                }
                Label {
                    objectName: "formProblem"
                    visible: text !== ""
                    Layout.fillWidth: true
                    text: page.state.formProblem
                    color: Theme.errorText
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                }
            }
        }

        // How many were found, and whether more match than are shown.
        RowLayout {
            visible: page.state.phase === HistoryScreenState.Found && !page.state.auditShown
            Layout.fillWidth: true
            spacing: 16
            Label {
                objectName: "matchCount"
                text: page.l10n.historyMatches(list.count)
                color: Theme.onSurface
                font.pixelSize: 14
                font.bold: true
            }
            MaterialIcon {
                visible: page.state.moreExist
                name: "warning"
                size: 18
                color: Theme.warning
            }
            Label {
                objectName: "moreNotice"
                visible: page.state.moreExist
                Layout.fillWidth: true
                text: page.l10n.historyMoreMatches(list.count)
                color: Theme.onSurface
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
        }

        // Each change of a setting: when, who, the key, and its value before and after.
        ListView {
            id: auditList
            objectName: "auditList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: page.state.auditShown && page.state.auditPhase === HistoryScreenState.Found
            clip: true
            spacing: 8
            model: page.state.auditRows
            ScrollBar.vertical: ScrollBar {}
            delegate: Rectangle {
                id: auditCard
                required property var modelData
                width: ListView.view.width - 20
                implicitHeight: auditColumn.implicitHeight + 20
                radius: 12
                color: Theme.surfaceContainerLow
                border.color: Theme.outlineVariant
                ColumnLayout {
                    id: auditColumn
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 10
                    spacing: 4
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        Label {
                            text: auditCard.modelData.time
                            color: Theme.onSurfaceVariant
                            font.pixelSize: 13
                        }
                        Label {
                            Layout.fillWidth: true
                            text: auditCard.modelData.changedBy
                            color: auditCard.modelData.outside ? Theme.errorText : Theme.onSurface
                            font.pixelSize: 13
                            font.bold: true
                            elide: Text.ElideRight
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: auditCard.modelData.key
                        color: Theme.onSurface
                        font.pixelSize: 15
                        font.family: "monospace"
                    }
                    Label {
                        Layout.fillWidth: true
                        text: auditCard.modelData.oldValue + "  \u2192  " + auditCard.modelData.newValue
                        color: Theme.onSurface
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                    }
                }
            }
        }
        Label {
            objectName: "auditEmptyText"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: page.state.auditShown && page.state.auditPhase !== HistoryScreenState.Found
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: page.state.auditPhase === HistoryScreenState.NoneFound ? page.l10n.auditEmpty
                  : page.state.auditPhase === HistoryScreenState.Failed ? page.l10n.errorPrefix(page.state.errorText)
                  : page.state.auditPhase === HistoryScreenState.Unavailable ? page.l10n.historyUnavailable
                  : ""
            color: page.state.auditPhase === HistoryScreenState.NoneFound ? Theme.onSurfaceVariant : Theme.errorText
            font.pixelSize: 16
            wrapMode: Text.Wrap
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !page.state.auditShown

            ListView {
                id: list
                objectName: "resultList"
                anchors.fill: parent
                visible: page.state.phase === HistoryScreenState.Found
                clip: true
                spacing: 8
                model: page.state.results
                ScrollBar.vertical: ScrollBar {}
                delegate: ResultCard {
                    // Clear of the scroll bar on the right.
                    width: ListView.view.width - 20
                    onCopySha256Requested: row => page.state.copySha256(row)
                }
            }

            BusyIndicator {
                objectName: "searchingIndicator"
                anchors.centerIn: parent
                running: page.state.phase === HistoryScreenState.Searching
                visible: running
                Material.accent: Theme.primary
            }

            // What there is instead of matches: a hint before the first search, none found,
            // or why the search failed.
            RowLayout {
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 32)
                visible: emptyText.text !== ""
                spacing: 12
                MaterialIcon {
                    visible: page.state.phase === HistoryScreenState.Failed
                             || page.state.phase === HistoryScreenState.Unavailable
                    name: "error"
                    color: Theme.errorText
                }
                Label {
                    id: emptyText
                    objectName: "emptyText"
                    Layout.fillWidth: true
                    readonly property bool problem: page.state.phase === HistoryScreenState.Failed
                                                    || page.state.phase === HistoryScreenState.Unavailable
                    text: page.state.phase === HistoryScreenState.NotSearched ? page.l10n.historyHint
                          : page.state.phase === HistoryScreenState.NoneFound ? page.l10n.historyNoneFound
                          : page.state.phase === HistoryScreenState.Failed ? page.l10n.errorPrefix(page.state.errorText)
                          : page.state.phase === HistoryScreenState.Unavailable ? page.l10n.historyUnavailable
                          : ""
                    color: problem ? Theme.errorText : Theme.onSurfaceVariant
                    font.pixelSize: 16
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                }
            }
        }
    }

    SnackBar {
        id: snackBar
        objectName: "snackBar"
    }

    SaveFileDialogs {
        id: saveDialogs
        saveChannel: page.state.saveDialog
        replaceChannel: page.state.replaceDialog
    }

    // A field of the form with its caption above; Enter searches.
    component FormField: ColumnLayout {
        id: formField
        property alias text: input.text
        property string caption
        property string placeholder
        property bool invalid: false
        signal accepted
        function focusInput() { input.forceActiveFocus() }

        Layout.fillWidth: true
        Layout.preferredWidth: 1
        spacing: 0
        Label {
            text: formField.caption
            color: formField.invalid ? Theme.errorText : Theme.onSurfaceVariant
            font.pixelSize: 12
        }
        TextField {
            id: input
            objectName: formField.objectName + "Input"
            Layout.fillWidth: true
            placeholderText: formField.placeholder
            placeholderTextColor: Theme.placeholder
            color: formField.invalid ? Theme.errorText : Theme.onSurface
            Material.accent: formField.invalid ? Theme.errorText : Theme.primary
            selectByMouse: true
            onAccepted: formField.accepted()
        }
    }

    // One outcome: the verdict as the scanner's card words it, when and where, the label, the
    // card's message and the report it was reached on.
    component ResultCard: Rectangle {
        id: card

        required property int index
        required property bool passed
        required property string timeText
        required property string label
        required property string station
        required property string operatorId
        required property string statusText
        required property string reportPath
        required property string sha256
        required property string sha256Short
        required property string originText
        readonly property AppLocalizations l10n: App.l10n
        readonly property color tone: passed ? Theme.successText : Theme.errorText
        signal copySha256Requested(int row)

        x: 4
        implicitHeight: cardColumn.implicitHeight + 24
        radius: 12
        color: Qt.rgba(tone.r, tone.g, tone.b, 0.1)

        ColumnLayout {
            id: cardColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 12
            spacing: 4

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                MaterialIcon {
                    name: card.passed ? "check_circle" : "error"
                    color: card.tone
                }
                // As wide as the longer of the two words, so that the times stand in one column.
                Item {
                    implicitWidth: Math.max(passProbe.implicitWidth, failProbe.implicitWidth)
                    implicitHeight: verdictWord.implicitHeight
                    Label {
                        id: verdictWord
                        objectName: "verdictWord"
                        text: card.passed ? card.l10n.passWord : card.l10n.failWord
                        color: card.tone
                        font.bold: true
                        font.pixelSize: 16
                        font.letterSpacing: 1
                    }
                    Label {
                        id: passProbe
                        visible: false
                        text: card.l10n.passWord
                        font: verdictWord.font
                    }
                    Label {
                        id: failProbe
                        visible: false
                        text: card.l10n.failWord
                        font: verdictWord.font
                    }
                }
                Label {
                    objectName: "timeText"
                    Layout.leftMargin: 8
                    text: card.timeText
                    color: Theme.onSurface
                    font.pixelSize: 14
                }
                Item { Layout.fillWidth: true }
                MaterialIcon {
                    name: "input"
                    size: 18
                    color: Theme.onSurfaceVariant
                }
                Label {
                    objectName: "originText"
                    Layout.rightMargin: 8
                    text: card.originText
                    color: Theme.onSurfaceVariant
                    font.pixelSize: 14
                }
                MaterialIcon {
                    name: "computer"
                    size: 18
                    color: Theme.onSurfaceVariant
                }
                Label {
                    objectName: "stationText"
                    text: card.station
                    color: Theme.onSurfaceVariant
                    font.pixelSize: 14
                    textFormat: Text.PlainText
                }
                MaterialIcon {
                    Layout.leftMargin: 8
                    name: "badge"
                    size: 18
                    color: Theme.onSurfaceVariant
                }
                Label {
                    objectName: "operatorText"
                    text: card.operatorId !== "" ? card.operatorId : card.l10n.noOperator
                    color: Theme.onSurfaceVariant
                    font.pixelSize: 14
                    textFormat: Text.PlainText
                }
            }
            SelectableText {
                objectName: "labelText"
                text: card.label
                color: Theme.onSurface
                font.pixelSize: 15
            }
            Label {
                objectName: "statusText"
                visible: text !== ""
                Layout.fillWidth: true
                text: card.statusText
                color: Theme.onSurfaceVariant
                font.pixelSize: 13
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Label {
                    text: card.l10n.historyReport + ":"
                    color: Theme.onSurfaceVariant
                    font.pixelSize: 13
                }
                SelectableText {
                    objectName: "reportPath"
                    text: card.reportPath !== "" ? card.reportPath : card.l10n.historyNoReport
                    color: card.reportPath !== "" ? Theme.onSurface : Theme.onSurfaceVariant
                    font.pixelSize: 13
                }
                Label {
                    visible: card.sha256 !== ""
                    text: "SHA-256:"
                    color: Theme.onSurfaceVariant
                    font.pixelSize: 13
                }
                Label {
                    objectName: "sha256Short"
                    visible: card.sha256 !== ""
                    text: card.sha256Short
                    color: Theme.onSurface
                    font.family: "monospace"
                    font.pixelSize: 13
                    // The whole value on hover; the button copies it.
                    HoverHandler { id: shaHover }
                    ToolTip.visible: shaHover.hovered
                    ToolTip.text: card.sha256
                    ToolTip.delay: 500
                }
                ToolButton {
                    objectName: "copySha256Button"
                    visible: card.sha256 !== ""
                    implicitWidth: 32
                    implicitHeight: 32
                    padding: 4
                    focusPolicy: Qt.NoFocus
                    contentItem: MaterialIcon {
                        name: "content_copy"
                        size: 18
                        color: Theme.onSurfaceVariant
                    }
                    ToolTip.visible: hovered
                    ToolTip.text: card.l10n.historyCopySha256
                    ToolTip.delay: 500
                    onClicked: card.copySha256Requested(card.index)
                }
            }
        }
    }

    // Text that can be selected and copied with the mouse and Ctrl+C, never edited.
    component SelectableText: TextEdit {
        Layout.fillWidth: true
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.WrapAnywhere
        textFormat: TextEdit.PlainText
        selectedTextColor: Theme.onPrimary
        selectionColor: Theme.primary
    }
}
