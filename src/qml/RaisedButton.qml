import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// A raised button with a leading icon and a (possibly two-line) label.
Button {
    id: button

    property string iconName
    property var colors
    property bool dark: false
    property real fontSize: 14

    // Clicks never take the keys from the scanner input.
    focusPolicy: Qt.NoFocus
    Material.foreground: colors.primary
    leftPadding: dark ? 24 : 16
    rightPadding: dark ? 24 : 16
    topPadding: dark ? 12 : 8
    bottomPadding: dark ? 12 : 8

    // Material 3 elevated button: a pill on the low surface container; flat in the dark theme.
    background: Item {
        implicitWidth: 64
        implicitHeight: 40
        Rectangle {
            visible: !button.dark && button.enabled
            anchors.fill: parent
            anchors.topMargin: 1
            anchors.bottomMargin: -1
            radius: height / 2
            color: Qt.rgba(0, 0, 0, 0.18)
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: button.enabled ? button.colors.surfaceContainerLow
                                  : Qt.rgba(button.colors.onSurface.r, button.colors.onSurface.g,
                                            button.colors.onSurface.b, 0.12)
            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: button.colors.primary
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
            color: button.enabled ? button.colors.primary : button.colors.outline
        }
        Label {
            Layout.fillWidth: true
            text: button.text
            font.pixelSize: button.fontSize
            font.weight: Font.Medium
            horizontalAlignment: Text.AlignHCenter
            color: button.enabled ? button.colors.primary : button.colors.outline
        }
    }
}
