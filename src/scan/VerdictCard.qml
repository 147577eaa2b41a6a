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
    readonly property bool earlier: scannerState.verdictIsEarlier
    readonly property bool neutral: scanning || checking || earlier
    readonly property bool success: scannerState.verdict === ScannerScreenState.Success
    readonly property color textColor: neutral ? Theme.onSurface : Theme.onVerdict
    readonly property string message: scanning ? l10n.scanning
                                      : checking ? l10n.checking : scannerState.statusMessage

    visible: scannerState.phase !== ScannerScreenState.Idle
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
            BusyIndicator {
                anchors.fill: parent
                running: statusCard.checking
                visible: running
                Material.accent: Theme.primary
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
                visible: statusCard.scannerState.statusLabel !== ""
                Layout.fillWidth: true
                text: statusCard.scannerState.statusTime !== "" && !statusCard.earlier
                      ? statusCard.scannerState.statusLabel + "   ·   " + statusCard.scannerState.statusTime
                      : statusCard.scannerState.statusLabel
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
            Label {
                objectName: "repeatNotice"
                visible: statusCard.scannerState.repeatNotice !== ""
                Layout.fillWidth: true
                text: statusCard.scannerState.repeatNotice
                color: statusCard.textColor
                font.pixelSize: 18
                font.bold: true
                wrapMode: Text.Wrap
            }
        }
    }
}
