import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrevan

// One entry of the scan log as a card tinted with its outcome's colour: the outcome, its
// time, the scanned label and what the report held. The log viewer's list builds it.
Rectangle {
    id: card

    required property bool success
    required property string dateText
    required property string scannedText
    required property string foundText
    readonly property AppLocalizations l10n: App.l10n
    readonly property color tone: success ? Theme.successText : Theme.errorText

    implicitHeight: cardColumn.implicitHeight + 32
    radius: 12
    color: Qt.rgba(tone.r, tone.g, tone.b, 0.1)

    ColumnLayout {
        id: cardColumn
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            MaterialIcon {
                name: card.success ? "check_circle" : "error"
                color: card.tone
            }
            Label {
                objectName: "resultText"
                text: card.success ? card.l10n.resultSuccess : card.l10n.resultError
                color: card.tone
                font.bold: true
                font.pixelSize: 16
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "dateText"
                text: card.dateText
                color: Theme.onSurfaceVariant
                font.pixelSize: 12
            }
        }
        Label {
            objectName: "scannedText"
            Layout.fillWidth: true
            text: card.l10n.scannedLabel(card.scannedText)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.onSurface
            font.pixelSize: 14
        }
        Label {
            objectName: "foundText"
            Layout.fillWidth: true
            text: card.l10n.foundLabel(card.foundText)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.onSurface
            font.pixelSize: 14
        }
    }
}
