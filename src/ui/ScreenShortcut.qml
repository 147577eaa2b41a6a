import QtQuick
import QtQuick.Controls
import Ostrevan

// A shortcut of one screen (its keys: ShortcutKeys). It fires only while that screen is
// on top and no popup (a menu, a dialog) holds the keys; the keys then go to the popup.
Shortcut {
    id: shortcut

    required property Item screen
    // One of ShortcutKeys' lists. Held as a var: QML converts a list of strings to the list
    // of any values that sequences is, but Qt 6.4's qmllint knows no such conversion, nor
    // one to list<string>.
    required property var keys
    sequences: shortcut.keys
    // Something else of the screen holds the keys, such as a dialog outside the overlay.
    property bool blocked: false

    readonly property Item focusItem: screen.Window.activeFocusItem

    function popupHoldsKeys(item) {
        const overlay = screen.Overlay.overlay
        for (; item; item = item.parent) {
            if (item === overlay)
                return true
        }
        return false
    }

    enabled: screen.StackView.status === StackView.Active && !blocked && !popupHoldsKeys(focusItem)
}
