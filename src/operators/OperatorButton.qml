import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ostrevan

// The app bar's operator: the one signed in, or "Sign in"; a click opens the sign-in card.
// Not there for a plant without operators.
ToolButton {
    id: button

    required property SignInCardState cardState

    objectName: "operatorButton"
    visible: cardState.inUse
    // Clicks never take the keys from the scanner input.
    focusPolicy: Qt.NoFocus
    implicitHeight: 48
    contentItem: Row {
        spacing: 6
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: button.cardState.currentOperator !== "" ? "badge" : "login"
            color: button.cardState.currentOperator !== "" ? Theme.primary : Theme.onSurfaceVariant
        }
        Label {
            objectName: "operatorText"
            anchors.verticalCenter: parent.verticalCenter
            text: button.cardState.barText
            color: Theme.onSurface
            font.pixelSize: 15
            textFormat: Text.PlainText
        }
    }
    onClicked: cardState.openCard()
}
