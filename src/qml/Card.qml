import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A Material 3 card: the low surface container, rounded; flat in the dark theme.
Pane {
    property var colors
    property bool dark: false

    padding: 16
    Material.elevation: dark ? 0 : 1
    background: Rectangle {
        color: parent.colors.card
        radius: 12
        border.width: parent.dark ? 0 : 1
        border.color: Qt.rgba(0, 0, 0, 0.06)
    }
}
