pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ostrevan

// The app bar's last button (three dots) and its menu of the actions that are seldom
// needed. Each entry is an OverflowAction with its text, its icon (icon.name, a Material
// Icons name) and its keys (ShortcutKeys), which the row shows.
Item {
    id: overflow

    property list<OverflowAction> actions

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    AppBarAction {
        id: button
        objectName: "moreButton"
        iconName: "more_vert"
        toolTipText: App.l10n.moreActions
        onClicked: overflow.openMenu()
    }

    // Built at the first click: the app bar then shows sooner. Not by a Loader: Qt 6.4's
    // Loader gives what it builds a context of its own, which a bound component refuses.
    property Menu menu: null
    Component {
        id: menuComponent
        Menu {
            id: menu
            objectName: "overflowMenu"
            parent: button
            y: button.height
            // Opens leftwards from the button's right edge: the app bar ends at the window's edge.
            x: button.width - width
            // As wide as its widest row: a row names its key at its right end.
            width: {
                let widest = 200
                for (let i = 0; i < count; ++i)
                    widest = Math.max(widest, itemAt(i).implicitWidth)
                return widest + leftPadding + rightPadding
            }
            Material.background: Theme.surfaceContainer
            Repeater {
                model: overflow.actions
                MenuItem {
                    id: item
                    required property OverflowAction modelData
                    objectName: modelData.objectName
                    action: modelData
                    contentItem: RowLayout {
                        spacing: 12
                        MaterialIcon {
                            name: item.modelData.icon.name
                            size: 20
                            color: Theme.onSurfaceVariant
                        }
                        Label {
                            Layout.fillWidth: true
                            text: item.modelData.text
                            color: Theme.onSurface
                        }
                        Label {
                            Layout.leftMargin: 24
                            text: ShortcutKeys.nativeText(item.modelData.keys)
                            color: Theme.onSurfaceVariant
                        }
                    }
                }
            }
        }
    }
    function openMenu() {
        if (!overflow.menu)
            overflow.menu = menuComponent.createObject(overflow) as Menu
        overflow.menu.open()
    }
}
