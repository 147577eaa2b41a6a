import QtQuick
import QtQuick.Dialogs

// The platform's folder dialog, in a file of its own so that the scanner screen loads
// the dialog module only when the operator first picks a folder.
FolderDialog {
    modality: Qt.ApplicationModal
}
