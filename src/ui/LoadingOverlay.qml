import QtQuick
import Mirabind

// The full-screen loading overlay: it dims the stage and takes every touch, with the spinner
// in the middle (played only while it is shown).
Item {
    id: overlay

    readonly property real side: Math.round(0.27 * Metrics.stageWidth)
    property int frame: 0

    Rectangle {
        anchors.fill: parent
        color: TeskColor.BLACK
        opacity: 0.4
    }

    MouseArea {
        anchors.fill: parent
    }

    Image {
        anchors.centerIn: parent
        width: overlay.side
        height: overlay.side
        sourceSize.width: overlay.side
        // Asked for while shown: the overlay is made before the atlas the frames come from.
        source: overlay.visible ? TeskIcons.tinted("eclipse-loader/frame-" + (overlay.frame < 10 ? "0" : "") + overlay.frame, TeskColor.WHITE) : ""
    }

    Timer {
        interval: 33
        repeat: true
        running: overlay.visible
        onTriggered: overlay.frame = (overlay.frame + 1) % 30
    }
}
