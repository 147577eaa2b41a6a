pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ostrevan

// Shows the theme mode as an icon; the menu sets it for this run.
Item {
    id: themeMenu


    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    AppBarAction {
        id: button
        objectName: "themeButton"
        iconName: ThemeMenuModel.iconFor(ThemeProvider.themeMode)
        shortcut: ShortcutKeys.theme
        onClicked: themeMenu.openMenu()
    }

    // Built at the first click: the app bar then shows sooner. Not by a Loader: Qt 6.4's
    // Loader gives what it builds a context of its own, which a bound component refuses.
    property Menu menu: null
    Component {
        id: menuComponent
        Menu {
            id: menu
            objectName: "themeMenu"
            parent: button
            y: button.height
            // Opens leftwards from the button's right edge: the app bar ends at the window's edge.
            x: button.width - width
            Material.background: Theme.surfaceContainer
            Repeater {
                model: ThemeMenuModel.items(App.l10n)
                MenuItem {
                    id: item
                    required property var modelData
                    onTriggered: ThemeProvider.setThemeMode(modelData.mode)
                    contentItem: RowLayout {
                        spacing: 12
                        MaterialIcon {
                            name: item.modelData.icon
                            size: 20
                            color: Theme.onSurfaceVariant
                        }
                        Label {
                            Layout.fillWidth: true
                            text: item.modelData.text
                            color: Theme.onSurface
                        }
                    }
                }
            }
        }
    }
    function openMenu() {
        if (!themeMenu.menu)
            themeMenu.menu = menuComponent.createObject(themeMenu) as Menu
        themeMenu.menu.open()
    }
}
