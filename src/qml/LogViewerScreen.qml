import QtQuick
import QtQuick.Controls
import Ostrevan

Page {
    id: page
    required property StackView stack
    required property var colors
    required property bool dark
    background: Rectangle { color: page.colors.surface }
    header: AppBar {
        colors: page.colors
        title: App.l10n.logViewer
        showBack: true
        onBackClicked: page.stack.pop()
    }
}
