import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ostrevan

// An icon button of the app bar, with an optional tooltip.
ToolButton {
    id: action

    property string iconName
    property string toolTipText
    // The action's keys (ShortcutKeys), shown in the tooltip.
    property var shortcut: []

    // Clicks never take the keys from the scanner input.
    focusPolicy: Qt.NoFocus
    implicitWidth: 48
    implicitHeight: 48
    contentItem: MaterialIcon {
        name: action.iconName
        color: action.enabled ? Theme.onSurfaceVariant : Theme.outline
        opacity: action.enabled ? 1 : 0.5
    }
    // Only once the pointer moves over it: a screen that opens under a resting pointer
    // shows no tooltip.
    HoverHandler {
        id: hover
        property point firstPosition
        property bool moved: false
        // In the window's coordinates: a screen sliding in moves the button, not the pointer.
        onHoveredChanged: {
            moved = false
            firstPosition = point.scenePosition
        }
        onPointChanged: {
            if (hovered && (point.scenePosition.x !== firstPosition.x || point.scenePosition.y !== firstPosition.y))
                moved = true
        }
    }
    ToolTip.visible: ToolTip.text !== "" && hovered && hover.moved
    ToolTip.text: ShortcutKeys.withKey(toolTipText, shortcut)
    ToolTip.delay: 500
}
