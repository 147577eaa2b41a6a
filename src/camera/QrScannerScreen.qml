import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtMultimedia
import Ostrevan

// Pushed on the stack by the scanner screen; pops itself and reports once
// through finished(): with the code's text, or hasResult false after the back arrow.
Page {
    id: page

    required property StackView stack

    signal finished(bool hasResult, string text)

    QrScannerScreenState {
        id: screenState
        videoSink: videoOutput.videoSink
        onFinished: (hasResult, text) => {
            page.finished(hasResult, text)
            if (page.stack.currentItem === page)
                page.stack.pop()
        }
    }

    // Taken off the stack by someone else: still report, so the opener never waits forever.
    StackView.onRemoved: screenState.closeWithoutResult()

    // Back, as the arrow does.
    ScreenShortcut {
        screen: page
        keys: ShortcutKeys.back
        onActivated: screenState.closeWithoutResult()
    }

    header: AppBar {
        title: App.l10n.scanQrCode
        showBack: true
        onBackClicked: screenState.closeWithoutResult()
    }

    // Dark like a camera picture, yet light enough for the caption's box to stand out without one.
    background: Rectangle {
        color: "#2a2a2a"
    }

    VideoOutput {
        id: videoOutput
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
        visible: screenState.cameraAvailable
    }

    // Shown in place of the picture when there is no camera or it failed.
    Column {
        objectName: "noCamera"
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 420)
        visible: !screenState.cameraAvailable
        spacing: 16
        MaterialIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "videocam_off"
            size: 96
            color: "white"
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: App.l10n.noCamera
            color: "white"
            font.pixelSize: 18
            wrapMode: Text.Wrap
        }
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
