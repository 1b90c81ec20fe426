import QtQuick
import Mirabind

// The scroll pane of a scroll screen: one vertical column that scrolls.
Flickable {
    id: pane

    readonly property Item column: column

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
