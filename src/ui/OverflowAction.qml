import QtQuick
import QtQuick.Controls

// An entry of the app bar's overflow menu (AppBarOverflowMenu): an Action with the keys
// its row shows (ShortcutKeys). The keys themselves are the screen's ScreenShortcuts, not
// the action's own shortcut, so that they keep a screen's rules of when keys fire.
Action {
    property var keys: []
}
