import QtQuick

// One glyph of the icon font (Material Icons' glyphs, IconFont), by its ligature name
// ("history", "folder_open").
Text {
    property string name
    property real size: 24

    text: name
    font.family: "Ostrevan Icons"
    font.pixelSize: size
    verticalAlignment: Text.AlignVCenter
    horizontalAlignment: Text.AlignHCenter
    renderType: Text.NativeRendering
}
