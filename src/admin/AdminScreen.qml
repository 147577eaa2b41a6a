import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ostrevan

// The plant administrator's page, drawn from AdminScreenState: the PIN prompt, and behind it
// the settings of the fail latch, the sounds and the shifts, and the PIN itself.
Page {
    id: page

    required property StackView stack
    readonly property AppLocalizations l10n: App.l10n
    readonly property AdminScreenState state: Station.adminScreen(page)
    // Every key typed here stays here (Main.qml): a PIN must never become a scanned label,
    // and the acknowledgement code may be scanned into its field.
    readonly property bool keepsKeys: true

    Connections {
        target: page.state
        function onSnackRequested(text) { snackBar.show(text) }
        function onNewPinStored() {
            newPinField.clear()
            repeatPinField.clear()
        }
        function onBusyChanged() { Qt.callLater(page.focusPin) } // qmllint disable type
        function onPinMessageChanged() { Qt.callLater(page.focusPin) } // qmllint disable type
        // Open: the hidden PIN field gives up the keys, which then go to no field until one is chosen.
        function onPinStateChanged() {
            if (page.state.unlocked)
                settingsView.forceActiveFocus()
            else
                Qt.callLater(page.focusPin) // qmllint disable type
        }
    }

    background: Rectangle { color: Theme.surface }

    // The PIN field has the keys whenever it can take a PIN.
    function focusPin() {
        if (pinField.enabled && pinField.visible && page.StackView.status === StackView.Active)
            pinField.forceActiveFocus()
    }
    StackView.onActivated: focusPin()

    function tryPin() {
        page.state.enterPin(pinField.text)
        pinField.clear()
    }

    // Back, as the arrow does; an open dialog takes Escape first (the keys: ShortcutKeys).
    ScreenShortcut {
        screen: page
        keys: ShortcutKeys.back
        onActivated: page.stack.pop()
    }
    ScreenShortcut {
        screen: page
        keys: ShortcutKeys.saveSettings
        onActivated: page.state.save()
    }

    header: AppBar {
        title: page.l10n.adminSettings
        showBack: true
        onBackClicked: page.stack.pop()
    }

    // The PIN prompt, or why there is none.
    Card {
        objectName: "pinCard"
        visible: !page.state.unlocked
        anchors.horizontalCenter: parent.horizontalCenter
        // A fixed top: the card grows downwards when a message shows.
        y: Math.max(16, parent.height / 4)
        width: Math.min(520, parent.width - 32)
        ColumnLayout {
            anchors.fill: parent
            spacing: 12
            RowLayout {
                spacing: 12
                MaterialIcon {
                    name: "lock"
                    color: Theme.primary
                }
                Label {
                    Layout.fillWidth: true
                    text: page.l10n.adminPin
                    font.pixelSize: 20
                    color: Theme.onSurface
                }
            }
            RowLayout {
                visible: page.state.pinState === AdminScreenState.Set
                         || page.state.pinState === AdminScreenState.Reading
                Layout.fillWidth: true
                spacing: 12
                TextField {
                    id: pinField
                    objectName: "pinField"
                    Layout.fillWidth: true
                    echoMode: TextInput.Password
                    placeholderText: page.l10n.adminPin
                    placeholderTextColor: Theme.onSurfaceVariant
                    color: Theme.onSurface
                    enabled: !page.state.busy && !page.state.lockedOut
                             && page.state.pinState === AdminScreenState.Set
                    onAccepted: page.tryPin()
                }
                RaisedButton {
                    objectName: "unlockButton"
                    iconName: "lock_open"
                    text: page.l10n.unlock
                    enabled: pinField.enabled && pinField.text !== ""
                    onClicked: page.tryPin()
                }
            }
            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 32
                implicitHeight: 32
                running: page.state.busy
                visible: running
                Material.accent: Theme.primary
            }
            Label {
                objectName: "pinMessage"
                visible: text !== ""
                Layout.fillWidth: true
                text: page.state.pinMessage
                color: Theme.errorText
                font.pixelSize: 15
                font.bold: true
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "noPinText"
                visible: text !== ""
                Layout.fillWidth: true
                text: page.state.pinState === AdminScreenState.Missing ? page.l10n.adminPinMissing
                      : page.state.pinState === AdminScreenState.Unreadable ? page.l10n.adminPinUnreadable : ""
                color: Theme.errorText
                font.pixelSize: 15
                font.bold: true
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "howToSetPin"
                visible: page.state.pinState === AdminScreenState.Missing
                         || page.state.pinState === AdminScreenState.Unreadable
                Layout.fillWidth: true
                text: page.state.howToSetPin
                color: Theme.onSurfaceVariant
                font.pixelSize: 14
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
        }
    }

    // The settings, once the PIN opened the page: two columns on a station's wide window.
    ScrollView {
        id: settingsView
        objectName: "settingsView"
        visible: page.state.unlocked
        anchors.fill: parent
        contentWidth: availableWidth
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        ColumnLayout {
            x: 16
            width: settingsView.availableWidth - 32
            spacing: 16

            Item { implicitHeight: 0 }

            // What the station found in the settings file and does not use as it stands.
            Card {
                objectName: "storedValuesCard"
                visible: page.state.storedValueProblems.length > 0
                Layout.fillWidth: true
                ColumnLayout {
                    anchors.fill: parent
                    spacing: 8
                    SectionTitle { iconName: "warning"; text: page.l10n.storedValuesSection }
                    Repeater {
                        model: page.state.storedValueProblems
                        Problem {
                            required property string modelData
                            objectName: "storedValueProblem"
                            text: modelData
                            textFormat: Text.PlainText
                        }
                    }
                }
            }

            GridLayout {
                Layout.fillWidth: true
                columns: width > 900 ? 2 : 1
                columnSpacing: 16
                rowSpacing: 16

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    spacing: 16

                    Card {
                        Layout.fillWidth: true
                        ColumnLayout {
                            anchors.fill: parent
                            spacing: 8
                            SectionTitle { iconName: "front_hand"; text: page.l10n.failLatchSection }
                            SettingSwitch {
                                objectName: "latchSwitch"
                                text: page.l10n.failLatchEnabled
                                checked: page.state.latchEnabled
                                onToggled: page.state.latchEnabled = checked
                            }
                            SettingSwitch {
                                objectName: "repeatIsFailureSwitch"
                                text: page.l10n.repeatIsFailureLabel
                                checked: page.state.repeatIsFailure
                                onToggled: page.state.repeatIsFailure = checked
                            }
                            FieldLabel { text: page.l10n.acknowledgementCodeLabel }
                            TextField {
                                objectName: "acknowledgementCodeField"
                                Layout.fillWidth: true
                                text: page.state.acknowledgementCode
                                color: Theme.onSurface
                                selectByMouse: true
                                onTextEdited: page.state.acknowledgementCode = text
                            }
                            Label {
                                objectName: "storedAcknowledgementCode"
                                Layout.fillWidth: true
                                visible: text !== ""
                                text: page.state.storedAcknowledgementCode !== ""
                                      ? page.l10n.acknowledgementCodeStored(page.state.storedAcknowledgementCode) : ""
                                color: Theme.onSurfaceVariant
                                font.pixelSize: 13
                                wrapMode: Text.Wrap
                                textFormat: Text.PlainText
                            }
                            FieldLabel { text: page.l10n.reasonsLabel }
                            TextArea {
                                objectName: "reasonsField"
                                Layout.fillWidth: true
                                Layout.minimumHeight: 112
                                text: page.state.reasons
                                color: Theme.onSurface
                                selectByMouse: true
                                wrapMode: TextEdit.Wrap
                                onTextChanged: page.state.reasons = text
                            }
                            Problem { objectName: "reasonsProblem"; text: page.state.reasonsProblem }
                        }
                    }

                    Card {
                        Layout.fillWidth: true
                        ColumnLayout {
                            anchors.fill: parent
                            spacing: 8
                            SectionTitle { iconName: "volume_up"; text: page.l10n.soundSection }
                            SettingSwitch {
                                objectName: "soundSwitch"
                                text: page.l10n.soundEnabledLabel
                                checked: page.state.soundEnabled
                                onToggled: page.state.soundEnabled = checked
                            }
                            SoundNotice {
                                objectName: "soundNoDevice"
                                visible: page.state.soundDeviceMissing
                            }
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 12
                                FieldLabel { Layout.fillWidth: false; text: page.l10n.soundVolumeLabel }
                                Slider {
                                    objectName: "volumeSlider"
                                    Layout.fillWidth: true
                                    from: 0
                                    to: 100
                                    stepSize: 1
                                    enabled: page.state.soundEnabled
                                    value: page.state.soundVolume
                                    onMoved: page.state.soundVolume = Math.round(value)
                                }
                                Label {
                                    objectName: "volumeText"
                                    Layout.minimumWidth: 48
                                    horizontalAlignment: Text.AlignRight
                                    text: page.state.soundVolume + " %"
                                    color: Theme.onSurface
                                    font.pixelSize: 14
                                }
                            }
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    spacing: 16

                    // How the scanner ends a scan, and the plant's labels (ScannerSection).
                    Card {
                        Layout.fillWidth: true
                        ColumnLayout {
                            id: scannerCard
                            readonly property ScannerSection section: page.state.scanner
                            // The section's enums as numbers: Mode is Auto, Enter, Tab, None in this
                            // order, and the learned Suffix is Unknown, Enter, Tab.
                            readonly property bool learning: section.suffixMode === 0
                            anchors.fill: parent
                            spacing: 8
                            SectionTitle { iconName: "qr_code_scanner"; text: page.l10n.scannerSection }
                            FieldLabel { text: page.l10n.scannerSuffixLabel }
                            ComboBox {
                                objectName: "suffixModeBox"
                                Layout.fillWidth: true
                                model: [page.l10n.suffixAuto, page.l10n.suffixEnter, page.l10n.suffixTab,
                                        page.l10n.suffixNone]
                                currentIndex: scannerCard.section.suffixMode
                                onActivated: index => scannerCard.section.suffixMode = index
                            }
                            RowLayout {
                                Layout.fillWidth: true
                                visible: scannerCard.learning
                                spacing: 12
                                Label {
                                    objectName: "learnedSuffix"
                                    Layout.fillWidth: true
                                    text: scannerCard.section.learnedSuffix === 1 ? page.l10n.suffixLearnedEnter
                                          : scannerCard.section.learnedSuffix === 2 ? page.l10n.suffixLearnedTab
                                                                                   : page.l10n.suffixNothingLearned
                                    color: Theme.onSurface
                                    font.pixelSize: 14
                                    wrapMode: Text.Wrap
                                }
                                RaisedButton {
                                    objectName: "learnAgainButton"
                                    visible: scannerCard.section.learnedSuffix !== 0
                                    iconName: "restart_alt"
                                    text: page.l10n.learnSuffixAgain
                                    enabled: !page.state.busy
                                    onClicked: scannerCard.section.forgetLearnedSuffix()
                                }
                            }
                            Problem {
                                objectName: "suffixNoneRisk"
                                text: scannerCard.section.suffixMode === 3 ? page.l10n.suffixNoneRisk : ""
                            }
                            FieldLabel { text: page.l10n.labelFieldCountLabel }
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 12
                                TextField {
                                    objectName: "fieldCountField"
                                    Layout.preferredWidth: 96
                                    text: scannerCard.section.fieldCount
                                    color: Theme.onSurface
                                    selectByMouse: true
                                    inputMethodHints: Qt.ImhDigitsOnly
                                    onTextEdited: scannerCard.section.fieldCount = text
                                }
                                Label {
                                    objectName: "recentPassFields"
                                    Layout.fillWidth: true
                                    visible: scannerCard.section.recentPassFields > 0
                                    text: !visible ? ""
                                          : scannerCard.section.recentPassesAgree
                                            ? page.l10n.recentPassFields(scannerCard.section.recentPasses,
                                                                         scannerCard.section.recentPassFields)
                                            : page.l10n.recentPassFieldsMostly(scannerCard.section.recentPasses,
                                                                               scannerCard.section.recentPassFields)
                                    color: Theme.onSurfaceVariant
                                    font.pixelSize: 14
                                    wrapMode: Text.Wrap
                                }
                                RaisedButton {
                                    objectName: "useFieldCountButton"
                                    visible: scannerCard.section.recentPassFields > 0
                                             && scannerCard.section.fieldCount !== String(scannerCard.section.recentPassFields)
                                    text: page.l10n.useFieldCount(scannerCard.section.recentPassFields)
                                    onClicked: scannerCard.section.useRecentPassFields()
                                }
                            }
                            Problem { objectName: "fieldCountProblem"; text: scannerCard.section.fieldCountProblem }
                        }
                    }

                    // How operators sign in (OperatorsSection).
                    Card {
                        Layout.fillWidth: true
                        ColumnLayout {
                            id: operatorsCard
                            readonly property OperatorsSection section: page.state.operators
                            anchors.fill: parent
                            spacing: 8
                            SectionTitle { iconName: "badge"; text: page.l10n.operatorsSection }
                            FieldLabel { text: page.l10n.operatorBadgePrefixLabel }
                            TextField {
                                objectName: "badgePrefixField"
                                Layout.fillWidth: true
                                text: operatorsCard.section.badgePrefix
                                color: Theme.onSurface
                                selectByMouse: true
                                onTextEdited: operatorsCard.section.badgePrefix = text
                            }
                            SettingSwitch {
                                objectName: "operatorRequiredSwitch"
                                text: page.l10n.operatorRequiredLabel
                                checked: operatorsCard.section.required
                                onToggled: operatorsCard.section.required = checked
                            }
                            FieldLabel { text: page.l10n.operatorIdleMinutesLabel }
                            TextField {
                                objectName: "idleMinutesField"
                                Layout.preferredWidth: 96
                                text: operatorsCard.section.idleMinutes
                                color: Theme.onSurface
                                selectByMouse: true
                                inputMethodHints: Qt.ImhDigitsOnly
                                onTextEdited: operatorsCard.section.idleMinutes = text
                            }
                            Problem { objectName: "idleMinutesProblem"; text: operatorsCard.section.idleMinutesProblem }
                            Label {
                                objectName: "operatorsWithPin"
                                Layout.fillWidth: true
                                visible: operatorsCard.section.operatorsWithPinText !== ""
                                text: page.l10n.operatorsWithPin(operatorsCard.section.operatorsWithPinText)
                                color: Theme.onSurfaceVariant
                                font.pixelSize: 14
                                wrapMode: Text.Wrap
                                textFormat: Text.PlainText
                            }
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 12
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    FieldLabel { text: page.l10n.operatorIdLabel }
                                    TextField {
                                        id: pinOperatorField
                                        objectName: "pinOperatorField"
                                        Layout.fillWidth: true
                                        color: Theme.onSurface
                                        selectByMouse: true
                                    }
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    FieldLabel { text: page.l10n.operatorPinLabel }
                                    TextField {
                                        id: operatorPinField
                                        objectName: "operatorPinField"
                                        Layout.fillWidth: true
                                        echoMode: TextInput.Password
                                        color: Theme.onSurface
                                    }
                                }
                            }
                            RowLayout {
                                spacing: 12
                                RaisedButton {
                                    objectName: "setOperatorPinButton"
                                    iconName: "key"
                                    text: page.l10n.setOperatorPin
                                    enabled: !page.state.busy && !operatorsCard.section.hashing
                                    onClicked: {
                                        operatorsCard.section.setPin(pinOperatorField.text, operatorPinField.text)
                                        operatorPinField.text = ""
                                    }
                                }
                                RaisedButton {
                                    objectName: "removeOperatorPinButton"
                                    iconName: "key_off"
                                    text: page.l10n.removeOperatorPin
                                    enabled: !page.state.busy
                                    onClicked: operatorsCard.section.removePin(pinOperatorField.text)
                                }
                            }
                            Label {
                                objectName: "operatorPinNotice"
                                Layout.fillWidth: true
                                visible: text !== ""
                                text: operatorsCard.section.pinNotice
                                color: Theme.onSurfaceVariant
                                font.pixelSize: 14
                                wrapMode: Text.Wrap
                                textFormat: Text.PlainText
                            }
                        }
                    }

                    SerialScannerCard {
                        Layout.fillWidth: true
                        section: page.state.serialScanner
                        l10n: page.l10n
                        busy: page.state.busy
                    }

                    Card {
                        Layout.fillWidth: true
                        ColumnLayout {
                            anchors.fill: parent
                            spacing: 8
                            SectionTitle { iconName: "schedule"; text: page.l10n.shiftSection }
                            FieldLabel { text: page.l10n.shiftStartsLabel }
                            TextField {
                                objectName: "shiftStartsField"
                                Layout.fillWidth: true
                                text: page.state.shiftStarts
                                color: Theme.onSurface
                                selectByMouse: true
                                onTextEdited: page.state.shiftStarts = text
                            }
                            Problem { objectName: "shiftStartsProblem"; text: page.state.shiftStartsProblem }
                            RaisedButton {
                                objectName: "resetCountsButton"
                                iconName: "restart_alt"
                                text: page.l10n.resetShiftCounts
                                enabled: !page.state.busy
                                onClicked: page.state.resetShiftCounts()
                            }
                        }
                    }

                    Card {
                        Layout.fillWidth: true
                        ColumnLayout {
                            anchors.fill: parent
                            spacing: 8
                            SectionTitle { iconName: "password"; text: page.l10n.changePin }
                            FieldLabel { text: page.l10n.newPin }
                            TextField {
                                id: newPinField
                                objectName: "newPinField"
                                Layout.fillWidth: true
                                echoMode: TextInput.Password
                                color: Theme.onSurface
                            }
                            FieldLabel { text: page.l10n.repeatNewPin }
                            TextField {
                                id: repeatPinField
                                objectName: "repeatPinField"
                                Layout.fillWidth: true
                                echoMode: TextInput.Password
                                color: Theme.onSurface
                                onAccepted: page.state.changePin(newPinField.text, repeatPinField.text)
                            }
                            Problem { objectName: "newPinProblem"; text: page.state.newPinProblem }
                            RaisedButton {
                                objectName: "changePinButton"
                                iconName: "key"
                                text: page.l10n.changePin
                                enabled: !page.state.busy
                                onClicked: page.state.changePin(newPinField.text, repeatPinField.text)
                            }
                        }
                    }

                    // -- Outputs section: the stack light and line stop (src/signal/) --
                    SignalOutputsSection {
                        Layout.fillWidth: true
                        screenState: page.state
                        l10n: page.l10n
                    }
                    // -- end of the outputs section --
                }
            }

            RaisedButton {
                objectName: "saveButton"
                Layout.alignment: Qt.AlignRight
                Layout.preferredHeight: 48
                Layout.minimumWidth: 160
                iconName: "save"
                text: page.l10n.save
                shortcut: ShortcutKeys.saveSettings
                fontSize: 16
                enabled: !page.state.busy
                onClicked: page.state.save()
            }

            Item { implicitHeight: 8 }
        }
    }

    SnackBar {
        id: snackBar
        objectName: "snackBar"
    }

    // Resetting the counts: only the reset button answers yes; Escape and a click outside reject.
    AppDialog {
        id: resetDialog
        objectName: "resetDialog"
        title: page.l10n.resetShiftCounts
        Label {
            width: parent.width
            text: page.l10n.confirmResetShiftCounts
            wrapMode: Text.Wrap
            color: Theme.onSurfaceVariant
            font.pixelSize: 14
        }
        footer: DialogButtonBox {
            background: null
            padding: 16
            DialogTextButton {
                objectName: "cancelResetButton"
                text: page.l10n.cancel
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
            }
            DialogTextButton {
                objectName: "confirmResetButton"
                text: page.l10n.reset
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable type
            }
        }
    }
    DialogChannelLink {
        channel: page.state.resetDialog
        dialog: resetDialog
    }

    // Switching the latch off during a hold: only the release button releases the line; keeping
    // the hold, Escape and a click outside leave it held.
    AppDialog {
        id: releaseDialog
        objectName: "releaseDialog"
        property string heldLabel
        title: page.l10n.releaseHoldTitle
        Label {
            objectName: "releaseText"
            width: parent.width
            text: page.l10n.releaseHoldQuestion(releaseDialog.heldLabel)
            wrapMode: Text.Wrap
            color: Theme.onSurfaceVariant
            font.pixelSize: 14
        }
        footer: DialogButtonBox {
            background: null
            padding: 16
            DialogTextButton {
                objectName: "keepHoldButton"
                text: page.l10n.keepHold
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
            }
            DialogTextButton {
                objectName: "confirmReleaseButton"
                text: page.l10n.release
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable type
            }
        }
    }
    DialogChannelLink {
        channel: page.state.releaseDialog
        dialog: releaseDialog
        onOpening: argument => releaseDialog.heldLabel = argument
    }

    component SectionTitle: RowLayout {
        property string iconName
        property alias text: title.text
        Layout.fillWidth: true
        spacing: 12
        MaterialIcon {
            name: parent.iconName
            size: 22
            color: Theme.primary
        }
        Label {
            id: title
            Layout.fillWidth: true
            font.pixelSize: 18
            font.bold: true
            color: Theme.onSurface
        }
    }
    // Its text on the left, wrapped rather than cut, and the switch at the right end; a click on
    // the text switches too.
    component SettingSwitch: RowLayout {
        id: setting
        property alias text: label.text
        property alias checked: toggle.checked
        signal toggled
        Layout.fillWidth: true
        spacing: 16
        Label {
            id: label
            Layout.fillWidth: true
            color: Theme.onSurface
            font.pixelSize: 15
            wrapMode: Text.Wrap
            TapHandler {
                onTapped: {
                    toggle.toggle()
                    setting.toggled()
                }
            }
        }
        Switch {
            id: toggle
            onToggled: setting.toggled()
        }
    }
    component FieldLabel: Label {
        Layout.fillWidth: true
        font.pixelSize: 14
        color: Theme.onSurfaceVariant
        wrapMode: Text.Wrap
    }
    component Problem: Label {
        visible: text !== ""
        Layout.fillWidth: true
        color: Theme.errorText
        font.pixelSize: 14
        font.bold: true
        wrapMode: Text.Wrap
    }
}
