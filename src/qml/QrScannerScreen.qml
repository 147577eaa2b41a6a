import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtMultimedia
import Ostrevan

// Pushed on the StackView by the scanner screen; pops itself and reports once
// through finished(): with the code's text, or hasResult false after the back arrow.
Page {
    id: page

    required property var colors

    signal finished(bool hasResult, string text)

    QrScannerScreenState {
        id: screenState
        videoSink: videoOutput.videoSink
        onFinished: (hasResult, text) => {
            page.finished(hasResult, text)
            const view = page.StackView.view
            if (view && view.currentItem === page)
                view.pop()
        }
    }

    // Taken off the stack by someone else: still report, so the opener never waits forever.
    StackView.onRemoved: screenState.closeWithoutResult()

    header: ToolBar {
        Material.background: page.colors.surface
        Material.foreground: page.colors.onSurface

        ToolButton {
            id: backButton
            objectName: "backButton"
            anchors.verticalCenter: parent.verticalCenter
            x: 4
            font.family: "Material Icons"
            font.pixelSize: 24
            text: "arrow_back"
            onClicked: screenState.closeWithoutResult()
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: backButton.right
            anchors.leftMargin: 12
            text: App.l10n.scanQrCode
            font.pixelSize: 22
        }
    }

    background: Rectangle {
        color: "black"
    }

    VideoOutput {
        id: videoOutput
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
        visible: screenState.cameraAvailable
    }

    // Shown in place of the picture when there is no camera or it failed.
    Text {
        objectName: "noCamera"
        anchors.centerIn: parent
        visible: !screenState.cameraAvailable
        font.family: "Material Icons"
        font.pixelSize: 96
        color: "white"
        opacity: 0.7
        text: "videocam_off"
    }

    // A guide for the operator only: codes are read anywhere in the picture.
    Rectangle {
        anchors.centerIn: parent
        width: 300
        height: 300
        color: "transparent"
        border.color: "white"
        border.width: 2
        radius: 12
    }

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 50
        width: caption.implicitWidth + 32
        height: caption.implicitHeight + 16
        radius: 8
        color: Qt.rgba(0, 0, 0, 0.7)

        Label {
            id: caption
            anchors.centerIn: parent
            text: App.l10n.positionQrCode
            color: "white"
            font.pixelSize: 16
        }
    }
}
