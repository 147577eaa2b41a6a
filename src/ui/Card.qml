import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ostrevan

// A Material 3 card: the low surface container, rounded; flat in the dark theme.
Pane {

    padding: 16
    Material.elevation: Theme.dark ? 0 : 1
    background: Rectangle {
        color: Theme.card
        radius: 12
        border.width: Theme.dark ? 0 : 1
        border.color: Qt.rgba(0, 0, 0, 0.06)
    }
}
