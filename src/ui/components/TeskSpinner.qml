import QtQuick
import Mirabind

// The loading animation of the atlas at 30 frames a second, played only while it is shown.
Image {
    id: spinner

    property color tint: TeskColor.GRAY_TEXT
    property int frame: 0

    sourceSize.width: width
    source: TeskIcons.tinted("eclipse-loader/frame-" + (spinner.frame < 10 ? "0" : "") + spinner.frame, spinner.tint)

    Timer {
        interval: 33
        repeat: true
        running: spinner.visible
        onTriggered: spinner.frame = (spinner.frame + 1) % 30
    }
}
