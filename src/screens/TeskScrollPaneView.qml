import QtQuick
import Mirabind

TeskScrollPane {
    id: pane

    column: column

    Flickable {
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.height
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds

        TeskColumnLayout {
            id: column

            width: pane.width
            centred: false
        }
    }
}
