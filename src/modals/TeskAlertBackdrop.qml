import QtQuick

// The alert's own backdrop: it dims and swallows taps, and is no "scrim", so a tap beside an
// alert closes nothing.
Rectangle {
    color: "#000000"
    opacity: 0.6

    MouseArea {
        anchors.fill: parent
    }
}
