pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ostrevan

ApplicationWindow {
    id: window

    width: 1100
    height: 820
    visible: true
    title: App.l10n.appTitle

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: animatedSurface
    Material.foreground: Theme.onSurface

    // The switch between light and dark is animated over 200 ms.
    property color animatedSurface: Theme.surface
    Behavior on animatedSurface { ColorAnimation { duration: 200 } }

    // Problems of the whole station (the profile lock, a full disk), above every screen.
    header: Rectangle {
        objectName: "noticeBar"
        visible: App.notices.length > 0
        implicitHeight: visible ? notices.implicitHeight + 16 : 0
        color: Theme.error
        Column {
            id: notices
            x: 16
            y: 8
            width: parent.width - 32
            spacing: 4
            Repeater {
                model: App.notices
                Label {
                    required property string modelData
                    width: notices.width
                    text: modelData
                    color: Theme.onVerdict
                    font.pixelSize: 15
                    font.bold: true
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                }
            }
        }
    }

    StackView {
        id: stack
        objectName: "screenStack"
        anchors.fill: parent
        initialItem: ScannerScreen {
            id: scannerScreen
            objectName: "scannerScreen"
            stack: stack
        }
    }

    // A unit scanned while another screen or a menu is on top is checked on the scanner
    // screen; not so on a screen that keeps every key it is typed (the administrator's page,
    // whose PIN must never become a label, and whose acknowledgement code is scanned into its
    // field; History, whose search takes a scanned serial), nor in a dialog typed into.
    StrayScanCatcher {
        objectName: "strayScanCatcher"
        window: stack.Window.window
        active: stack.depth > 1 && !(stack.currentItem?.keepsKeys ?? false)
        homeOnTop: stack.depth === 1
        field: scannerScreen.state.inputField
        onScanCaught: stack.pop(null)
    }

    // A serial scanner's scan is checked wherever the operator is; it brings the scanner screen
    // back from the screens a wedge scan leaves (the log viewer, the camera), and waits on the
    // card behind the screens that keep their keys (History, the administrator's page).
    Connections {
        target: scannerScreen.state
        function onFeedScanArrived() {
            if (stack.depth > 1 && !(stack.currentItem?.keepsKeys ?? false))
                stack.pop(null)
        }
    }
}
