import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ostrevan

// The administrator's serial scanner section (SerialScannerSection): the port, its framing and
// line ending, the reply bytes, and how the scanner is connected now. Drawn like the page's
// other sections, with its own pieces: the page's inline components cannot be reached from a
// file it uses.
Card {
    id: card

    required property SerialScannerSection section
    required property AppLocalizations l10n
    required property bool busy

    objectName: "serialScannerCard"

    component Caption: Label {
        Layout.fillWidth: true
        font.pixelSize: 14
        color: Theme.onSurfaceVariant
        wrapMode: Text.Wrap
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            MaterialIcon { name: "cable"; size: 22; color: Theme.primary }
            Label {
                Layout.fillWidth: true
                text: card.l10n.serialScannerSection
                font.pixelSize: 18
                font.bold: true
                color: Theme.onSurface
            }
        }
        Caption { text: card.l10n.serialScannerHint }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            MaterialIcon {
                name: card.section.connected ? "link" : "link_off"
                size: 20
                color: card.section.connected ? Theme.successText
                       : card.section.portIndex === 0 ? Theme.onSurfaceVariant : Theme.errorText
            }
            Label {
                objectName: "serialScannerState"
                Layout.fillWidth: true
                text: card.section.stateText
                color: Theme.onSurface
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
        }
        Caption { text: card.l10n.serialPortLabel }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            ComboBox {
                objectName: "serialPortBox"
                Layout.fillWidth: true
                enabled: card.section.available
                model: card.section.portChoices
                currentIndex: card.section.portIndex
                onActivated: index => card.section.portIndex = index
            }
            RaisedButton {
                objectName: "refreshSerialPortsButton"
                iconName: "refresh"
                text: card.l10n.refreshSerialPorts
                enabled: card.section.available && !card.busy
                onClicked: card.section.refreshPorts()
            }
        }
        Caption { text: card.l10n.serialFramingLabel }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            enabled: card.section.available && card.section.portIndex !== 0
            ComboBox {
                objectName: "serialBaudBox"
                Layout.fillWidth: true
                Layout.preferredWidth: 3
                model: card.section.baudChoices
                currentIndex: card.section.baudIndex
                onActivated: index => card.section.baudIndex = index
            }
            ComboBox {
                objectName: "serialDataBitsBox"
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                model: card.section.dataBitsChoices
                currentIndex: card.section.dataBitsIndex
                onActivated: index => card.section.dataBitsIndex = index
            }
            ComboBox {
                objectName: "serialParityBox"
                Layout.fillWidth: true
                Layout.preferredWidth: 3
                model: card.section.parityChoices
                currentIndex: card.section.parityIndex
                onActivated: index => card.section.parityIndex = index
            }
            ComboBox {
                objectName: "serialStopBitsBox"
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                model: card.section.stopBitsChoices
                currentIndex: card.section.stopBitsIndex
                onActivated: index => card.section.stopBitsIndex = index
            }
        }
        Caption { text: card.l10n.serialLineEndingLabel }
        ComboBox {
            objectName: "serialLineEndingBox"
            Layout.fillWidth: true
            enabled: card.section.available && card.section.portIndex !== 0
            model: card.section.lineEndingChoices
            currentIndex: card.section.lineEndingIndex
            onActivated: index => card.section.lineEndingIndex = index
        }
        GridLayout {
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 12
            rowSpacing: 4
            enabled: card.section.available && card.section.portIndex !== 0
            Caption { text: card.l10n.serialReplyPassLabel }
            Caption { text: card.l10n.serialReplyFailLabel }
            TextField {
                objectName: "serialReplyPassField"
                Layout.fillWidth: true
                text: card.section.replyPass
                placeholderText: "07"
                font.family: "monospace"
                color: Theme.onSurface
                selectByMouse: true
                onTextEdited: card.section.replyPass = text
            }
            TextField {
                objectName: "serialReplyFailField"
                Layout.fillWidth: true
                text: card.section.replyFail
                placeholderText: "1B 42 0D"
                font.family: "monospace"
                color: Theme.onSurface
                selectByMouse: true
                onTextEdited: card.section.replyFail = text
            }
        }
        Label {
            objectName: "serialReplyProblem"
            visible: text !== ""
            Layout.fillWidth: true
            text: card.section.replyProblem
            color: Theme.errorText
            font.pixelSize: 14
            font.bold: true
            wrapMode: Text.Wrap
        }
    }
}
