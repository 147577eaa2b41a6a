import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ostrevan

// The verdict card: big and filled with the verdict's colour, to be read from across the
// room; it names the label and the time, which stay after the input is cleared. While
// the next unit is scanned or checked, and when the operator comes back from another
// screen, it is neutral: no earlier verdict can be read as the current unit's.
Rectangle {
    id: statusCard

    required property ScannerScreenState scannerState
    readonly property AppLocalizations l10n: App.l10n
    readonly property bool scanning: scannerState.phase === ScannerScreenState.Scanning
    readonly property bool checking: scannerState.phase === ScannerScreenState.Checking
    // A failed unit holds the station (the fail latch): the card stays red until acknowledged.
    readonly property ScanGate latch: scannerState.latch
    readonly property bool holding: latch !== null && latch.holding
    readonly property bool earlier: scannerState.verdictIsEarlier && !holding
    readonly property bool neutral: (scanning || checking || earlier) && !holding
    readonly property bool success: scannerState.verdict === ScannerScreenState.Success && !holding
    // A run's verdict on a unit, not a hint such as "no folder": it gets its word.
    readonly property bool unitVerdict: holding || (!neutral && scannerState.statusLabel !== "")
    readonly property color textColor: neutral ? Theme.onSurface : Theme.onVerdict
    // After a restart during a hold the failure's own message is gone; the hold says the rest.
    readonly property string message: holding ? scannerState.statusMessage
                                      : scanning ? l10n.scanning
                                      : checking ? l10n.checking : scannerState.statusMessage
    readonly property string label: holding && scannerState.statusLabel === "" ? latch.heldLabel
                                                                              : scannerState.statusLabel

    // The acknowledge button's menu of reasons, for its key; only while the station is held.
    function openReasonMenu() {
        if (holding)
            reasonMenu.open()
    }

    visible: scannerState.phase !== ScannerScreenState.Idle || holding
    implicitHeight: statusRow.implicitHeight + 40
    radius: 16
    color: neutral ? Theme.surfaceContainerHigh : success ? Theme.success : Theme.error
    border.width: earlier ? 2 : 0
    border.color: Theme.outline

    RowLayout {
        id: statusRow
        anchors.fill: parent
        anchors.margins: 20
        spacing: 20
        Item {
            Layout.preferredWidth: 80
            Layout.preferredHeight: 80
            Layout.alignment: Qt.AlignVCenter
            MaterialIcon {
                anchors.fill: parent
                visible: !statusCard.checking
                name: statusCard.scanning ? "qr_code_scanner" : statusCard.success ? "check_circle" : "error"
                size: statusCard.earlier ? 48 : 80
                color: statusCard.scanning ? Theme.onSurfaceVariant
                       : statusCard.earlier ? (statusCard.success ? Theme.successText : Theme.errorText)
                       : statusCard.textColor
            }
            // Made only while a scan is checked: a Material busy indicator that is merely
            // hidden still fades out and spins for a while, drawing frames that show nothing.
            Loader {
                anchors.fill: parent
                active: statusCard.checking
                sourceComponent: BusyIndicator {
                    running: true
                    Material.accent: Theme.primary
                }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 6
            Label {
                objectName: "earlierNotice"
                visible: statusCard.earlier
                Layout.fillWidth: true
                text: statusCard.l10n.earlierScanAt(statusCard.scannerState.statusTime)
                color: Theme.onSurfaceVariant
                font.pixelSize: 18
                font.bold: true
            }
            Label {
                objectName: "statusText"
                visible: text !== ""
                Layout.fillWidth: true
                text: statusCard.message
                color: statusCard.textColor
                font.bold: true
                // The whole text, always: a long one (a folder's path) wraps in smaller type.
                font.pixelSize: statusCard.earlier ? 20 : text.length > 120 ? 20 : 32
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            Label {
                objectName: "statusLabel"
                visible: statusCard.label !== ""
                Layout.fillWidth: true
                text: statusCard.scannerState.statusTime !== "" && !statusCard.earlier
                      ? statusCard.label + "   ·   " + statusCard.scannerState.statusTime
                      : statusCard.label
                color: statusCard.textColor
                font.pixelSize: 18
                elide: Text.ElideMiddle
                textFormat: Text.PlainText
            }
            // Until the verdict's entry is on the disk, the card says so.
            RowLayout {
                objectName: "savingNotice"
                visible: statusCard.scannerState.savingEntry
                spacing: 8
                MaterialIcon {
                    name: "hourglass_top"
                    size: 22
                    color: statusCard.textColor
                }
                Label {
                    text: statusCard.l10n.savingEntry
                    color: statusCard.textColor
                    font.pixelSize: 18
                    font.bold: true
                }
            }
            // A pass of a label that passed before: in an amber band of its own, not on the green.
            Rectangle {
                objectName: "repeatBand"
                visible: statusCard.scannerState.repeatNotice !== "" && !statusCard.neutral
                Layout.fillWidth: true
                implicitHeight: repeatText.implicitHeight + 16
                radius: 8
                color: Theme.repeatBand
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    spacing: 8
                    MaterialIcon {
                        name: "replay"
                        size: 24
                        color: Theme.onVerdict
                    }
                    Label {
                        id: repeatText
                        objectName: "repeatNotice"
                        Layout.fillWidth: true
                        text: statusCard.scannerState.repeatNotice
                        color: Theme.onVerdict
                        font.pixelSize: 18
                        font.bold: true
                        wrapMode: Text.Wrap
                    }
                }
            }
            // The hold: what it waits for, what waits behind it, and the way out.
            ColumnLayout {
                objectName: "holdNotice"
                visible: statusCard.holding
                Layout.fillWidth: true
                spacing: 8
                Label {
                    Layout.fillWidth: true
                    text: statusCard.l10n.unitFailedAcknowledge
                    color: statusCard.textColor
                    font.pixelSize: 22
                    font.bold: true
                    wrapMode: Text.Wrap
                }
                RowLayout {
                    spacing: 16
                    Label {
                        objectName: "waitingScans"
                        visible: statusCard.holding && statusCard.latch.waitingCount > 0
                        text: statusCard.holding ? statusCard.l10n.scansWaiting(statusCard.latch.waitingCount) : ""
                        color: statusCard.textColor
                        font.pixelSize: 18
                        font.bold: true
                    }
                    RaisedButton {
                        id: acknowledgeButton
                        objectName: "acknowledgeButton"
                        text: statusCard.l10n.acknowledge
                        iconName: "task_alt"
                        shortcut: ShortcutKeys.acknowledge
                        onClicked: reasonMenu.open()
                        Menu {
                            id: reasonMenu
                            objectName: "reasonMenu"
                            title: statusCard.l10n.acknowledgeReason
                            Repeater {
                                model: statusCard.holding ? statusCard.latch.reasons : []
                                MenuItem {
                                    required property string modelData
                                    text: modelData
                                    onTriggered: statusCard.scannerState.acknowledge(modelData)
                                }
                            }
                        }
                    }
                }
            }
        }
        // The verdict in one word, for a glance in greyscale or by a red–green colour-blind eye.
        Label {
            objectName: "verdictWord"
            visible: statusCard.unitVerdict
            Layout.alignment: Qt.AlignVCenter
            text: statusCard.success ? statusCard.l10n.passWord : statusCard.l10n.failWord
            color: statusCard.textColor
            font.pixelSize: 64
            font.bold: true
            font.letterSpacing: 2
        }
    }
}
