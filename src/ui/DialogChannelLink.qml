import QtQuick
import Ostrevan

// Lets a dialog of the view answer a screen state's DialogChannel: the channel's request
// opens the dialog, and the dialog's closing answers the channel, with `value` when it is
// accepted and as dismissed when it is rejected (its cancel button, Escape, a click
// outside).
QtObject {
    id: link

    required property DialogChannel channel
    // An AppDialog or a platform dialog: anything with open(), close(), accepted and rejected.
    required property var dialog
    // The answer of an accepted dialog: yes, unless bound to what the dialog holds.
    property var value: true

    // Just before the dialog opens, with the channel's argument: the time to fill it in.
    signal opening(var argument)

    // Closes the dialog with a choice made inside it, such as a row that was clicked.
    function answer(choice) {
        dialog.close()
        channel.accept(choice)
    }

    readonly property Connections requests: Connections {
        target: link.channel
        function onOpenRequested(argument) {
            link.opening(argument)
            link.dialog.open()
        }
    }
    readonly property Connections answers: Connections {
        target: link.dialog
        function onAccepted() {
            link.channel.accept(link.value)
        }
        function onRejected() {
            link.channel.reject()
        }
    }
}
