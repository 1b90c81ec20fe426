import QtQuick
import Mirabind

// The loading spinner: the atlas frames "eclipse-loader/frame-" at 30 frames per second,
// tinted; it plays only while it runs and is visible.
Item {
    id: spinner

    property real size: 40
    property color tint: "#AAAAAA"
    property bool running: true
    property int frame: 0

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    Image {
        anchors.fill: parent
        sourceSize.width: spinner.size
        source: TeskIcons.tinted("eclipse-loader/frame-" + (spinner.frame < 10 ? "0" : "") + spinner.frame, spinner.tint)
    }

    Timer {
        interval: 33
        repeat: true
        running: spinner.running && spinner.visible
        onTriggered: spinner.frame = (spinner.frame + 1) % 30
    }
}
