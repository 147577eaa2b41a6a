import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ostrevan

// A dialog's text button: plain, in the primary colour, its text as written.
Button {

    flat: true
    font.capitalization: Font.MixedCase
    font.pixelSize: 14
    font.weight: Font.Medium
    Material.foreground: Theme.primary
}
