import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ostrevan

ApplicationWindow {
    id: window

    readonly property bool dark: App.isDark(ThemeProvider.themeMode)
    readonly property var palette3: App.colors(dark)

    width: 1100
    height: 820
    visible: true
    title: App.l10n.appTitle

    Material.theme: dark ? Material.Dark : Material.Light
    Material.primary: palette3.primary
    Material.accent: palette3.primary
    Material.background: animatedSurface
    Material.foreground: palette3.onSurface

    // The switch between light and dark is animated over 200 ms.
    property color animatedSurface: palette3.surface
    Behavior on animatedSurface { ColorAnimation { duration: 200 } }

    StackView {
        id: stack
        objectName: "screenStack"
        anchors.fill: parent
        initialItem: ScannerScreen {
            objectName: "scannerScreen"
            stack: stack
            colors: window.palette3
            dark: window.dark
        }
    }
}
