import QtQuick
import Mirabind

// The scroll pane of a scroll screen: the content it is given in one column that scrolls.
TeskScrollPane {
    id: pane

    default property alias content: column.data

    function scroll(position, durationMs) {
        scrollAnimation.stop()
        scrollAnimation.to = Math.max(0, Math.min(position, flickable.contentHeight - flickable.height))
        scrollAnimation.duration = Math.max(durationMs, 0)
        scrollAnimation.start()
    }

    onScrollRequested: (position, durationMs) => pane.scroll(position, durationMs)

    Flickable {
        id: flickable

        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.height
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column

            width: pane.width
        }
    }

    NumberAnimation {
        id: scrollAnimation

        target: flickable
        property: "contentY"
        easing.type: Easing.OutCubic
    }
}
