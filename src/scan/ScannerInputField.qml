import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ostrevan

// The scanner screen's text input: an outlined multi-line box for typed,
// pasted and wedge-scanned labels. ScannerInputFieldState holds the state and
// the decoding; this view draws it and forwards the user's edits and keys.
Item {
    id: root

    // The field's state, owned by the screen: its text, its decoding and when a scan
    // is complete. Writes the program makes to the text are shown and never handled
    // as user edits.
    required property ScannerInputFieldState fieldState
    readonly property TextController controller: fieldState.controller

    // Gives the box the keyboard focus.
    function requestFocus() {
        _focusNode.forceActiveFocus()
    }

    // False while the screen processes. The box itself stays enabled then: a disabled
    // box would drop the keys of the next scan and lose the keyboard focus.
    readonly property bool accepting: fieldState.enabled
    readonly property bool collecting: fieldState.collectingAscii
    readonly property bool focused: _focusNode.activeFocus
    readonly property bool labelFloats: focused || _focusNode.length > 0
    // Height of one line as laid out, so the box grows line by line up to three.
    readonly property real lineHeight: _focusNode.contentHeight / Math.max(1, _focusNode.lineCount)

    implicitWidth: 400
    implicitHeight: box.y + box.height + 4 + helper.implicitHeight

    Connections {
        target: root.fieldState
        function onFocusRequested() { root.requestFocus() }
    }

    // Shows the controller's text and caret in the box.
    function showController() {
        if (_focusNode.text !== root.controller.text)
            _focusNode.text = root.controller.text
        _focusNode.cursorPosition = root.controller.cursorPosition
    }

    Connections {
        target: root.controller
        function onTextChanged() { root.showController() }
        function onCursorPositionChanged() { root.showController() }
    }

    Component.onCompleted: {
        showController()
        requestFocus()
    }

    // Once more after the first frame: the screen's first layout may move the focus.
    Connections {
        id: firstFrame
        target: root.Window.window
        function onAfterAnimating() {
            firstFrame.enabled = false
            Qt.callLater(root.requestFocus) // qmllint disable type
        }
    }

    Rectangle {
        id: box
        // Room for the label on the top border.
        y: 8
        width: root.width
        height: scrollView.height + 32
        radius: 4
        color: Theme.inputFill
        border.width: root.focused ? 2 : 1
        border.color: root.focused ? Theme.inputBorderFocused : Theme.inputBorder

        Label {
            id: leadingIcon
            objectName: "scannerIcon"
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            text: "qr_code_scanner"
            font.family: "Ostrevan Icons"
            font.pixelSize: 24
            color: root.collecting ? Theme.warning : Theme.onSurfaceVariant
        }

        ScrollView {
            id: scrollView
            x: 48
            y: 16
            width: (clearButton.visible ? clearButton.x : box.width - 12) - x
            height: Math.min(_focusNode.contentHeight, 3 * root.lineHeight)
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

            TextArea {
                id: _focusNode
                objectName: "scannerTextArea"
                padding: 0
                leftPadding: 0
                rightPadding: 0
                topPadding: 0
                bottomPadding: 0
                background: null
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                font.pixelSize: 16
                color: root.accepting ? Theme.onSurface : Theme.onSurfaceVariant
                placeholderText: root.labelFloats ? App.l10n.inputHint : ""
                placeholderTextColor: Theme.onSurfaceVariant
                Material.accent: Theme.inputBorderFocused
                // Idle frames: the Material cursor delegate blinks by a timer of its own, while
                // the text edit's own blink, which focus starts, would repaint all of its text
                // twice a second besides. Turning the cursor on and off again stops that blink.
                onActiveFocusChanged: {
                    if (activeFocus) {
                        cursorVisible = true
                        cursorVisible = false
                    }
                }

                Keys.onShortcutOverride: event => event.accepted = root.fieldState.consumesKey(event.key, event.isAutoRepeat)
                                                                || event.matches(StandardKey.Paste)
                Keys.onPressed: event => {
                    // Pasted through the state, which cuts a huge clipboard before the box lays it out.
                    if (event.matches(StandardKey.Paste)) {
                        root.fieldState.pasteClipboard(selectionStart, selectionEnd)
                        event.accepted = true
                        return
                    }
                    event.accepted = root.fieldState.consumesKey(event.key, event.isAutoRepeat)
                }

                onTextChanged: {
                    if (text !== root.controller.text) {
                        root.fieldState.userEdit(text, cursorPosition)
                        root.showController()
                    }
                }
            }
        }

        ToolButton {
            id: clearButton
            objectName: "scannerClearButton"
            visible: root.accepting
            x: box.width - width - 4
            anchors.verticalCenter: parent.verticalCenter
            focusPolicy: Qt.NoFocus
            text: "clear"
            font.family: "Ostrevan Icons"
            font.pixelSize: 20
            // The icon is a ligature: the style's upper case would spell the word instead.
            font.capitalization: Font.MixedCase
            Material.foreground: Theme.onSurfaceVariant
            onClicked: root.fieldState.clearPressed()
        }
    }

    // The label sits in the box until the box has the focus or a text, then on its border.
    Label {
        id: floatingLabel
        objectName: "scannerLabel"
        text: App.l10n.inputLabel
        x: root.labelFloats ? 12 : scrollView.x - leftPadding
        // Scaled about its left middle, so y places its vertical centre.
        y: (root.labelFloats ? box.y : box.y + scrollView.y + root.lineHeight / 2) - height / 2
        transformOrigin: Item.Left
        scale: root.labelFloats ? 0.75 : 1
        leftPadding: 4
        rightPadding: 4
        font.pixelSize: 16
        color: root.focused ? Theme.inputBorderFocused : Theme.onSurfaceVariant
        // On the border, the label interrupts the border line only; the fill stays below it.
        background: Item {
            Rectangle {
                visible: root.labelFloats
                y: parent.height / 2 - 1
                width: parent.width
                height: 5
                color: Theme.surface
            }
        }
        Behavior on y { NumberAnimation { duration: 150 } }
        Behavior on x { NumberAnimation { duration: 150 } }
        Behavior on scale { NumberAnimation { duration: 150 } }
    }

    Label {
        id: helper
        objectName: "scannerHelper"
        x: 16
        y: box.y + box.height + 4
        width: root.width - 32
        elide: Text.ElideRight
        font.pixelSize: 12
        text: root.collecting ? App.l10n.scannerRunning : App.l10n.usbScannerDetected
        color: root.collecting ? Theme.warning : Theme.onSurfaceVariant
    }
}
