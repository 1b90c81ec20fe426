import QtQuick
import QtQuick.Dialogs
import Mirabind

DesktopPhotoPicker {
    id: picker

    FileDialog {
        id: dialog

        title: "Choose a picture"
        fileMode: FileDialog.OpenFile
        currentFolder: picker.startFolder
        nameFilters: ["Pictures (*.png *.jpg *.jpeg *.gif *.bmp *.webp)"]
        onAccepted: picker.onChosen(selectedFile)
        onRejected: picker.onDismissed()
    }

    Connections {
        target: picker

        function onOpenRequested() { dialog.open() }
    }
}
