import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ostrevan

// The stack light's state in the app bar: connected, reconnecting, or not configured.
// A lost device is also said in the red bar above every screen, with the reason.
ToolButton {
    id: indicator

    property AppLocalizations l10n
    readonly property int status: Station.outputs.status
    readonly property bool connected: status === SignalOutputs.Connected
    readonly property bool configured: status !== SignalOutputs.NotConfigured
    readonly property string stateText: connected ? l10n.outputsConnected
                                      : configured ? l10n.outputsReconnecting
                                      : l10n.outputsNotConfigured

    objectName: "signalIndicator"
    // Shows, never acts: the keys stay with the scanner input.
    focusPolicy: Qt.NoFocus
    enabled: true
    implicitWidth: 48
    implicitHeight: 48
    Accessible.name: stateText
    contentItem: Item {
        MaterialIcon {
            anchors.centerIn: parent
            name: "traffic"
            color: indicator.connected ? Theme.success
                 : indicator.configured ? Theme.error
                 : Theme.outline
            opacity: indicator.configured ? 1 : 0.6
        }
        // A slash across the lamp: nothing is driven.
        Rectangle {
            visible: !indicator.configured
            anchors.centerIn: parent
            width: 2
            height: 28
            rotation: -45
            color: Theme.outline
        }
        // A small badge while the link is away.
        MaterialIcon {
            visible: indicator.configured && !indicator.connected
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: 6
            anchors.bottomMargin: 6
            name: "sync"
            size: 14
            color: Theme.error
        }
    }
    MovedPointerHover {
        id: hover
    }
    ToolTip.visible: hovered && hover.moved
    ToolTip.delay: 500
    ToolTip.text: stateText
}
