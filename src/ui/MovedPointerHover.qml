import QtQuick

// Hover that counts only once the pointer has moved over the item: a screen that opens under
// a resting pointer shows no tooltip (a tooltip left standing would also take the next click
// meant for what lies beneath it).
HoverHandler {
    property point firstPosition
    property bool moved: false
    // In the window's coordinates: a screen sliding in moves the item, not the pointer.
    onHoveredChanged: {
        moved = false
        firstPosition = point.scenePosition
    }
    onPointChanged: {
        if (hovered && (point.scenePosition.x !== firstPosition.x || point.scenePosition.y !== firstPosition.y))
            moved = true
    }
}
