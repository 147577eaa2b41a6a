import QtQuick
import QtQuick.Dialogs
import Ostrevan

// The platform's folder dialog, in a file of its own so that the scanner screen loads
// the dialog module only when the operator first picks a folder.
FolderDialog {
    // The scanner screen's folder request, answered with the folder chosen.
    required property DialogChannel channel

    modality: Qt.ApplicationModal
    onAccepted: channel.accept(selectedFolder)
    onRejected: channel.reject()
}
