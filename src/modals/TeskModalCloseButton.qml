import QtQuick
import Mirabind

// The dialog's close button: a faint grey cross at the panel's top right corner, or in its dark
// form a white cross on a dark disc.
TapSprite {
    id: button

    property string iconSource: "icon-close"
    property bool dark: false

    Rectangle {
        anchors.centerIn: cross
        width: 1.8 * cross.width
        height: width
        radius: width / 2
        visible: button.dark
        color: TeskColor.BLACK
        opacity: 0.6
    }

    Image {
        id: cross

        readonly property real side: Math.round(0.5 * button.width)

        anchors.centerIn: parent
        anchors.horizontalCenterOffset: -width / 4
        width: side
        height: side
        sourceSize.width: side
        fillMode: Image.PreserveAspectFit
        visible: !button.dark
        source: TeskIcons.tinted(button.iconSource, TeskColor.GRAY_TEXT, 0.25)
    }

    // The dark form's white strokes, drawn as the icon draws its own: corner to corner of the
    // middle 14 of its 24 units, 2 units thick.
    Rectangle {
        anchors.centerIn: cross
        width: cross.width * 14 * Math.SQRT2 / 24
        height: Math.max(2, cross.width / 12)
        radius: height / 2
        rotation: 45
        antialiasing: true
        visible: button.dark
        color: TeskColor.WHITE
    }

    Rectangle {
        anchors.centerIn: cross
        width: cross.width * 14 * Math.SQRT2 / 24
        height: Math.max(2, cross.width / 12)
        radius: height / 2
        rotation: -45
        antialiasing: true
        visible: button.dark
        color: TeskColor.WHITE
    }
}
