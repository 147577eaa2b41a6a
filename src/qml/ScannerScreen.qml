import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ostrevan

Page {
    id: page

    required property StackView stack
    required property var colors

    header: ToolBar {
        Material.background: page.colors.surface
        Material.foreground: page.colors.onSurface
        Label {
            anchors.verticalCenter: parent.verticalCenter
            x: 16
            text: App.l10n.appTitle
            font.pixelSize: 22
        }
    }
}
