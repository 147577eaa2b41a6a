pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ostrevan

// The active language as flag and name; the menu switches it.
Item {
    id: selector

    signal localeChange(string code)

    readonly property var active: LanguageSelectorModel.option(App.languageCode)

    implicitWidth: face.implicitWidth
    implicitHeight: 48

    AbstractButton {
        id: face
        objectName: "languageButton"
        anchors.verticalCenter: parent.verticalCenter
        implicitHeight: 36
        leftPadding: 10
        rightPadding: 10
        implicitWidth: leftPadding + implicitContentWidth + rightPadding
        focusPolicy: Qt.NoFocus
        onClicked: selector.openMenu()
        ToolTip.visible: hovered
        ToolTip.text: ShortcutKeys.nativeText(ShortcutKeys.language)
        ToolTip.delay: 500
        background: Rectangle {
            radius: 8
            color: face.hovered ? Qt.rgba(Theme.primary.r, Theme.primary.g,
                                          Theme.primary.b, 0.08) : "transparent"
            border.width: 1
            border.color: Theme.outline
        }
        // No id inside: an id would build the deferred content at once.
        contentItem: Row {
            spacing: 6
            LanguageFlag {
                anchors.verticalCenter: parent.verticalCenter
                source: selector.active.flagImage
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: selector.active.name
                font.pixelSize: 14
                color: Theme.onSurface
            }
            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "arrow_drop_down"
                size: 20
                color: Theme.onSurfaceVariant
            }
        }
    }

    // Built at the first click: the app bar then shows sooner. Not by a Loader: Qt 6.4's
    // Loader gives what it builds a context of its own, which a bound component refuses.
    property Menu menu: null
    Component {
        id: menuComponent
        Menu {
            id: menu
            objectName: "languageMenu"
            parent: face
            y: face.height
            // Opens leftwards from the button's right edge: the app bar ends at the window's edge.
            x: face.width - width
            Material.background: Theme.surfaceContainer
            Repeater {
                model: LanguageSelectorModel.items(App.languageCode)
                MenuItem {
                    id: item
                    required property var modelData
                    // Closed first: the change rebuilds these rows.
                    onTriggered: {
                        menu.close()
                        selector.localeChange(modelData.code)
                    }
                    contentItem: RowLayout {
                        spacing: 12
                        LanguageFlag {
                            source: item.modelData.flagImage
                        }
                        Label {
                            Layout.fillWidth: true
                            text: item.modelData.name
                            font.bold: item.modelData.active
                            color: Theme.onSurface
                        }
                        MaterialIcon {
                            visible: item.modelData.active
                            name: "check"
                            size: 20
                            color: Theme.success
                        }
                    }
                }
            }
        }
    }
    function openMenu() {
        if (!selector.menu)
            selector.menu = menuComponent.createObject(selector) as Menu
        selector.menu.open()
    }
}
