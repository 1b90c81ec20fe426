import QtQuick
import Mirabind

// The alert's own backdrop: it dims and swallows taps, and is no "scrim", so a tap beside an
// alert closes nothing.
Rectangle {
    color: TeskColor.BLACK
    opacity: 0.6

    MouseArea {
        anchors.fill: parent
    }
}
