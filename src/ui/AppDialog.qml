import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ostrevan

// A Material 3 basic dialog: modal and centred over the window, rounded, with the title in
// headline size. Escape and a click outside reject it.
Dialog {
    id: dialog


    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(440, parent ? parent.width - 48 : 440)
    modal: true
    focus: true
    leftPadding: 24
    rightPadding: 24
    topPadding: 16
    bottomPadding: 16

    // The same dark scrim behind it in both themes.
    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.54)
    }
    background: Rectangle {
        radius: 28
        color: Theme.surfaceContainerHigh
    }
    header: Label {
        text: dialog.title
        visible: text !== ""
        leftPadding: 24
        rightPadding: 24
        topPadding: 24
        font.pixelSize: 24
        color: Theme.onSurface
        wrapMode: Text.Wrap
    }
}
