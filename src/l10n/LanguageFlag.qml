import QtQuick
import Ostrevan

// A language's flag from its bundled image, at the size of the former emoji, with a hairline
// edge so that a white stripe stays visible on a light bar.
Item {
    property alias source: image.source

    implicitWidth: 24
    implicitHeight: 16

    Image {
        id: image
        anchors.fill: parent
        sourceSize.width: 48
        sourceSize.height: 32
        fillMode: Image.Stretch
        smooth: true
    }
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(Theme.outline.r, Theme.outline.g, Theme.outline.b, 0.5)
    }
}
