import QtQuick
import QtQuick.Controls
import Ostrevan

// A transient notice at the bottom of its screen; it vanishes by itself after four seconds.
Rectangle {
    id: snack

    readonly property alias text: label.text

    function show(message) {
        label.text = message
        snack.shown = true
        hideTimer.restart()
    }

    property bool shown: false

    anchors.left: parent.left
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    implicitHeight: Math.max(48, label.implicitHeight + 28)
    color: Theme.onSurface
    opacity: shown ? 1 : 0
    visible: opacity > 0
    z: 10

    Behavior on opacity { NumberAnimation { duration: 150 } }

    Label {
        id: label
        objectName: "snackText"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        color: Theme.surface
        font.pixelSize: 14
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }

    Timer {
        id: hideTimer
        interval: 4000
        onTriggered: snack.shown = false
    }
}
