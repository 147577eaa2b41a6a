import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ostrevan

// A raised button with a leading icon and a (possibly two-line) label.
Button {
    id: button

    property string iconName
    property real fontSize: 14
    // The action's keys (ShortcutKeys), shown in the tooltip with the button's text.
    property var shortcut: []
    property string toolTipText: text

    MovedPointerHover {
        id: hover
    }
    ToolTip.visible: shortcut.length > 0 && hovered && hover.moved
    ToolTip.text: ShortcutKeys.withKey(toolTipText, shortcut)
    ToolTip.delay: 500

    // Clicks never take the keys from the scanner input.
    focusPolicy: Qt.NoFocus
    Material.foreground: Theme.primary
    leftPadding: Theme.dark ? 24 : 16
    rightPadding: Theme.dark ? 24 : 16
    topPadding: Theme.dark ? 12 : 8
    bottomPadding: Theme.dark ? 12 : 8

    // Material 3 elevated button: a pill on the low surface container; flat in the dark theme.
    background: Item {
        implicitWidth: 64
        implicitHeight: 40
        Rectangle {
            visible: !Theme.dark && button.enabled
            anchors.fill: parent
            anchors.topMargin: 1
            anchors.bottomMargin: -1
            radius: height / 2
            color: Qt.rgba(0, 0, 0, 0.18)
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: button.enabled ? Theme.buttonFill
                                  : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g,
                                            Theme.onSurface.b, 0.12)
            border.width: button.enabled ? 1 : 0
            border.color: Theme.buttonBorder
            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: Theme.primary
                opacity: button.down ? 0.12 : button.hovered ? 0.08 : 0
            }
        }
    }

    contentItem: RowLayout {
        spacing: 8
        MaterialIcon {
            visible: button.iconName !== ""
            name: button.iconName
            size: 20
            color: button.enabled ? Theme.primary : Theme.outline
        }
        Label {
            Layout.fillWidth: true
            text: button.text
            font.pixelSize: button.fontSize
            font.weight: Font.Medium
            horizontalAlignment: Text.AlignHCenter
            color: button.enabled ? Theme.primary : Theme.outline
        }
    }
}
