import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ostrevan

// "Sound: no audio device": the station cannot sound, whatever its settings say.
Rectangle {
    id: notice

    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 8
    radius: height / 2
    color: Theme.surfaceContainerHigh
    border.width: 1
    border.color: Theme.outline

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 6
        MaterialIcon {
            name: "volume_off"
            size: 18
            color: Theme.onSurfaceVariant
        }
        Label {
            text: App.l10n.soundNoDevice
            color: Theme.onSurfaceVariant
            font.pixelSize: 13
            font.bold: true
        }
    }
}
