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
    MovedPointerHover {
        id: hover
    }
    ToolTip.visible: ToolTip.text !== "" && hovered && hover.moved
    ToolTip.text: ShortcutKeys.withKey(toolTipText, shortcut)
    ToolTip.delay: 500
}
