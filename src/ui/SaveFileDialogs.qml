import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Ostrevan

// Where a screen's export goes, answering its state's two channels (SaveDestination): the
// platform's save dialog, told not to ask before replacing a file, then the screen's own
// question whether to replace it, since not every platform's dialog asks. No default suffix:
// a name typed without an extension is kept as typed.
Item {
    id: dialogs

    required property DialogChannel saveChannel
    required property DialogChannel replaceChannel
    // Either dialog holds the keys.
    readonly property bool opened: saveDialog.visible || replaceDialog.visible

    FileDialog {
        id: saveDialog
        objectName: "saveDialog"
        fileMode: FileDialog.SaveFile
        options: FileDialog.DontConfirmOverwrite // qmllint disable type
        modality: Qt.ApplicationModal
    }
    DialogChannelLink {
        channel: dialogs.saveChannel
        dialog: saveDialog
        value: saveDialog.selectedFile
        onOpening: request => {
            saveDialog.title = request.title
            saveDialog.nameFilters = [request.nameFilter]
            saveDialog.currentFolder = request.folder
            saveDialog.selectedFile = request.folder + "/" + request.fileName
        }
    }

    // Replacing a file: only the replace button answers yes; Escape and a click outside reject.
    AppDialog {
        id: replaceDialog
        objectName: "replaceDialog"
        property string path
        title: App.l10n.replaceFile
        Label {
            width: parent.width
            text: App.l10n.confirmReplaceFile(replaceDialog.path)
            wrapMode: Text.Wrap
            color: Theme.onSurfaceVariant
            font.pixelSize: 14
        }
        footer: DialogButtonBox {
            background: null
            padding: 16
            DialogTextButton {
                objectName: "cancelReplaceButton"
                text: App.l10n.cancel
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
            }
            DialogTextButton {
                objectName: "confirmReplaceButton"
                text: App.l10n.replace
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable type
            }
        }
    }
    DialogChannelLink {
        channel: dialogs.replaceChannel
        dialog: replaceDialog
        onOpening: path => replaceDialog.path = path
    }
}
