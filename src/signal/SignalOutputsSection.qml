import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ostrevan

// The administrator's outputs section: the device of the stack light and line stop, its
// state, and a test that lights the lamps one by one. Drawn like the page's other sections,
// with its own pieces: the page's inline components cannot be reached from a file it uses.
Card {
    id: section

    required property AdminScreenState screenState
    required property AppLocalizations l10n
    readonly property var outputs: screenState.outputs
    readonly property bool connected: outputs !== null && outputs.status === SignalOutputs.Connected

    objectName: "outputsCard"

    ColumnLayout {
        anchors.fill: parent
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            MaterialIcon { name: "traffic"; size: 22; color: Theme.primary }
            Label {
                Layout.fillWidth: true
                text: section.l10n.outputsSection
                font.pixelSize: 18
                font.bold: true
                color: Theme.onSurface
            }
        }
        Label {
            Layout.fillWidth: true
            text: section.l10n.outputsDeviceLabel
            font.pixelSize: 14
            color: Theme.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        TextField {
            objectName: "signalOutputField"
            Layout.fillWidth: true
            text: section.screenState.signalOutput
            placeholderText: "192.168.10.20:502/1"
            color: Theme.onSurface
            selectByMouse: true
            onTextEdited: section.screenState.signalOutput = text
        }
        Label {
            objectName: "signalOutputProblem"
            visible: text !== ""
            Layout.fillWidth: true
            text: section.screenState.signalOutputProblem
            color: Theme.errorText
            font.pixelSize: 14
            font.bold: true
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            SignalIndicator { l10n: section.l10n }
            Label {
                objectName: "outputsState"
                Layout.fillWidth: true
                text: {
                    if (section.outputs === null || section.outputs.status === SignalOutputs.NotConfigured)
                        return section.l10n.outputsNotConfigured
                    const name = section.outputs.device
                    if (section.connected)
                        return section.l10n.outputsConnected + " · " + name
                    return section.l10n.outputsReconnecting + " · " + name
                           + (section.outputs.problem !== "" ? " · " + section.outputs.problem : "")
                }
                color: Theme.onSurface
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
        }
        RaisedButton {
            objectName: "testOutputsButton"
            iconName: "emoji_objects"
            text: section.l10n.testOutputs
            enabled: section.connected && !section.outputs.testing && !section.screenState.busy
            onClicked: section.screenState.testOutputs()
        }
    }
}
