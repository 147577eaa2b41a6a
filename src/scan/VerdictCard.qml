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
    // A failed unit holds the station (the fail latch): the card is a stop until acknowledged.
    readonly property ScanGate latch: scannerState.latch
    readonly property bool holding: latch !== null && latch.holding
    // An acknowledgement is confirmed on its own before the next unit is checked.
    readonly property bool confirming: scannerState.acknowledgedMessage !== "" && !holding
    readonly property bool earlier: scannerState.verdictIsEarlier && !holding && !confirming
    readonly property bool neutral: (scanning || checking || earlier || confirming) && !holding
                                    || (scannerState.phase === ScannerScreenState.Idle && !holding)
    readonly property bool success: scannerState.verdict === ScannerScreenState.Success && !holding
    // A pass of a label that passed before: amber, a word of its own, never read as a first pass.
    readonly property bool repeat: success && !neutral && scannerState.repeatNotice !== ""
    // A run's verdict on a unit, not a hint such as "no folder": it gets its word.
    readonly property bool unitVerdict: holding || (!neutral && scannerState.statusLabel !== "")
    readonly property color textColor: neutral ? Theme.onSurface : Theme.onVerdict
    readonly property string message: confirming ? scannerState.acknowledgedMessage
                                      : holding ? scannerState.statusMessage
                                      : scanning ? l10n.scanning
                                      : checking ? l10n.checking : scannerState.statusMessage
    // The last word keeps its neighbour: a headline never ends in one stranded word.
    readonly property string headline: message.replace(/ (\S+)$/, "\u00a0$1")
    readonly property string label: holding && scannerState.statusLabel === "" ? latch.heldLabel
                                                                              : scannerState.statusLabel
    readonly property int stripeWidth: holding ? 14 : 0

    // The acknowledge button's menu of reasons, for its key; only while the station is held.
    signal reasonMenuRequested()
    function openReasonMenu() {
        if (holding)
            reasonMenuRequested()
    }

    visible: scannerState.phase !== ScannerScreenState.Idle || holding || confirming
             || scannerState.gateNotice !== ""
    implicitHeight: statusRow.implicitHeight + 40 + 2 * stripeWidth
    radius: 16
    color: confirming ? Theme.primaryContainer : neutral ? Theme.surfaceContainerHigh
           : repeat ? Theme.repeatBand : success ? Theme.success : Theme.error
    border.width: earlier ? 2 : confirming ? 4 : 0
    border.color: confirming ? Theme.primary : Theme.outline

    // A hold is a stop: a frame of black and white hazard stripes round the red, seen from
    // across the room and in greyscale, which a plain fail never has.
    Canvas {
        id: stripes
        objectName: "holdStripes"
        anchors.fill: parent
        visible: statusCard.holding
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onVisibleChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.save()
            ctx.beginPath()
            ctx.roundedRect(0, 0, width, height, 16, 16)
            ctx.clip()
            ctx.fillStyle = "#000000"
            ctx.fillRect(0, 0, width, height)
            ctx.fillStyle = "#FFFFFF"
            const band = 18
            for (let x = -height; x < width + height; x += 2 * band) {
                ctx.beginPath()
                ctx.moveTo(x, 0)
                ctx.lineTo(x + band, 0)
                ctx.lineTo(x + band + height, height)
                ctx.lineTo(x + height, height)
                ctx.closePath()
                ctx.fill()
            }
            ctx.restore()
        }
    }
    Rectangle {
        visible: statusCard.holding
        anchors.fill: parent
        anchors.margins: statusCard.stripeWidth
        radius: 8
        color: Theme.error
    }

    // A word from the gate for a moment, over the card's top edge.
    Rectangle {
        objectName: "gateNotice"
        visible: statusCard.scannerState.gateNotice !== ""
        z: 2
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: statusCard.stripeWidth + 6
        width: Math.min(parent.width - 40, gateNoticeText.implicitWidth + 32)
        height: gateNoticeText.implicitHeight + 12
        radius: height / 2
        color: Theme.onSurface
        Label {
            id: gateNoticeText
            anchors.centerIn: parent
            width: parent.width - 32
            horizontalAlignment: Text.AlignHCenter
            text: statusCard.scannerState.gateNotice
            color: Theme.surface
            font.pixelSize: 18
            font.bold: true
            wrapMode: Text.Wrap
        }
    }

    RowLayout {
        id: statusRow
        anchors.fill: parent
        anchors.margins: 20 + statusCard.stripeWidth
        spacing: 20
        Item {
            Layout.preferredWidth: 80
            Layout.preferredHeight: 80
            Layout.alignment: Qt.AlignVCenter
            MaterialIcon {
                anchors.fill: parent
                visible: !statusCard.checking
                name: statusCard.confirming ? "task_alt" : statusCard.holding ? "front_hand"
                      : statusCard.scanning ? "qr_code_scanner" : statusCard.repeat ? "replay"
                      : statusCard.success ? "check_circle" : "error"
                size: statusCard.earlier ? 48 : 80
                color: statusCard.scanning ? Theme.onSurfaceVariant
                       : statusCard.confirming ? Theme.onPrimaryContainer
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
                text: statusCard.headline
                color: statusCard.confirming ? Theme.onPrimaryContainer : statusCard.textColor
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
                      ? statusCard.label + "   \u00b7\u00a0" + statusCard.scannerState.statusTime
                      : statusCard.label
                color: statusCard.textColor
                font.pixelSize: 18
                // Never elided: the serial and the order are what the operator reads. A label
                // without spaces breaks between its fields' characters where it must.
                wrapMode: Text.Wrap
                maximumLineCount: 3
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
                // On the amber card of a repeat the band is framed; on a red one (a duplicate) amber.
                color: statusCard.repeat ? "transparent" : Theme.repeatBand
                border.width: statusCard.repeat ? 2 : 0
                border.color: Theme.onVerdict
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
            // The hold: what it waits for, what waits behind it, and the way out. Made at the
            // first hold, and kept: a start without one does not build it before the first frame.
            Loader {
                visible: statusCard.holding
                active: statusCard.holding || item !== null
                Layout.fillWidth: true
                // The card's own names, from a component that Qt 6.4's qmllint calls unqualified.
                // qmllint disable unqualified
                sourceComponent: ColumnLayout {
                    objectName: "holdNotice"
                    spacing: 8
                    Connections {
                        target: statusCard
                        function onReasonMenuRequested() { reasonMenu.open() }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: statusCard.l10n.unitFailedAcknowledge
                        color: statusCard.textColor
                        font.pixelSize: 22
                        font.bold: true
                        wrapMode: Text.Wrap
                    }
                    Label {
                        objectName: "holdPrompt"
                        Layout.fillWidth: true
                        text: statusCard.l10n.holdPrompt
                        color: statusCard.textColor
                        font.pixelSize: 18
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
                                        // Unbound: the card's loader would refuse a bound
                                        // component in Qt 6.4, which gives what a Loader builds
                                        // a context of its own.
                                        onTriggered: statusCard.scannerState.acknowledge(modelData)
                                    }
                                }
                            }
                        }
                    }
                }
                // qmllint enable unqualified
            }
        }
        // The verdict in one word, for a glance in greyscale or by a red–green colour-blind eye;
        // a hold's word is STOP, white on black. Scaled down to fit a third of the card in
        // every language.
        Rectangle {
            objectName: "verdictWordBox"
            visible: statusCard.unitVerdict
            Layout.alignment: Qt.AlignVCenter
            Layout.maximumWidth: statusCard.width / 3
            Layout.preferredWidth: Math.min(statusCard.width / 3, verdictWord.implicitWidth + 2 * padding)
            Layout.preferredHeight: verdictWord.implicitHeight + padding
            readonly property int padding: statusCard.holding ? 16 : 0
            radius: 10
            color: statusCard.holding ? "#000000" : "transparent"
            Label {
                id: verdictWord
                objectName: "verdictWord"
                anchors.fill: parent
                anchors.leftMargin: parent.padding
                anchors.rightMargin: parent.padding
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: statusCard.holding ? statusCard.l10n.stopWord
                      : statusCard.repeat ? statusCard.l10n.repeatWord
                      : statusCard.success ? statusCard.l10n.passWord : statusCard.l10n.failWord
                color: statusCard.holding ? "#FFFFFF" : statusCard.textColor
                font.pixelSize: 64
                font.bold: true
                font.letterSpacing: 2
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 20
            }
        }
    }
}
