import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ostrevan

// Material 3 top app bar: optional back arrow, title, actions at the right.
ToolBar {
    id: bar

    property string title
    property bool showBack: false
    // The buttons at the right, laid out by the row itself.
    property alias actions: actionRow.children
    signal backClicked

    height: 64
    Material.background: Theme.surface
    Material.foreground: Theme.onSurface
    Material.elevation: 0

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: bar.showBack ? 4 : 16
        anchors.rightMargin: 8
        spacing: 4
        AppBarAction {
            visible: bar.showBack
            iconName: "arrow_back"
            objectName: "backButton"
            shortcut: ShortcutKeys.back
            onClicked: bar.backClicked()
        }
        Label {
            Layout.fillWidth: true
            Layout.leftMargin: bar.showBack ? 8 : 0
            text: bar.title
            font.pixelSize: 22
            color: Theme.onSurface
            elide: Text.ElideRight
        }
        Row {
            id: actionRow
            spacing: 4
            Layout.alignment: Qt.AlignVCenter
        }
    }
}
