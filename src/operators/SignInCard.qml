import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ostrevan

// The sign-in card: the operator's ID, the PIN where one is asked for; or, for the one
// signed in, the way out. Drawn from SignInCardState.
AppDialog {
    id: card

    required property SignInCardState cardState
    readonly property AppLocalizations l10n: App.l10n

    objectName: "signInCard"
    title: cardState.currentOperator !== "" ? l10n.signedInAs(cardState.currentOperator) : l10n.signIn
    onClosed: if (cardState.open) cardState.close()
    onOpened: {
        idField.text = cardState.operatorId
        pinField.text = ""
        if (cardState.pinNeeded && idField.text !== "")
            pinField.forceActiveFocus()
        else
            idField.forceActiveFocus()
    }
    // Made by the state's first opening, which it then follows at once.
    Component.onCompleted: followState()
    Connections {
        target: card.cardState
        function onCardChanged() { card.followState() }
    }
    function followState() {
        if (cardState.open && !visible)
            open()
        else if (!cardState.open && visible)
            close()
        if (cardState.pinNeeded && cardState.operatorId !== "" && idField.text === "") {
            idField.text = cardState.operatorId
            pinField.forceActiveFocus()
        }
    }

    function submit() {
        cardState.submit(idField.text, pinField.text)
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 12
        Label {
            text: card.l10n.operatorIdLabel
            color: Theme.onSurfaceVariant
            font.pixelSize: 13
        }
        TextField {
            id: idField
            objectName: "operatorIdField"
            Layout.fillWidth: true
            enabled: !card.cardState.checking
            onAccepted: card.submit()
        }
        Label {
            visible: card.cardState.pinNeeded
            text: card.l10n.operatorPinLabel
            color: Theme.onSurfaceVariant
            font.pixelSize: 13
        }
        TextField {
            id: pinField
            objectName: "operatorPinField"
            visible: card.cardState.pinNeeded
            Layout.fillWidth: true
            echoMode: TextInput.Password
            enabled: !card.cardState.checking
            onAccepted: card.submit()
        }
        Label {
            objectName: "signInProblem"
            visible: text !== ""
            Layout.fillWidth: true
            text: card.cardState.problem
            color: card.cardState.pinNeeded && card.cardState.problem === card.l10n.operatorPinNeeded
                   ? Theme.onSurfaceVariant : Theme.errorText
            wrapMode: Text.Wrap
        }
    }

    footer: DialogButtonBox {
        background: null
        DialogTextButton {
            objectName: "signOutButton"
            visible: card.cardState.currentOperator !== ""
            text: card.l10n.signOut
            DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole // qmllint disable type
            onClicked: card.cardState.signOut()
        }
        DialogTextButton {
            text: card.l10n.cancel
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
        }
        DialogTextButton {
            objectName: "signInButton"
            text: card.l10n.signIn
            enabled: !card.cardState.checking
            DialogButtonBox.buttonRole: DialogButtonBox.ApplyRole // qmllint disable type
            onClicked: card.submit()
        }
    }
}
