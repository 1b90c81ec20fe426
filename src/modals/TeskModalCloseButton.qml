import QtQuick
import Mirabind

// The dialog's close button: a faint grey cross at the panel's top right corner.
TapSprite {
    id: button

    property string iconSource: "icon-close"

    Image {
        readonly property real side: Math.round(0.5 * button.width)

        anchors.centerIn: parent
        anchors.horizontalCenterOffset: -width / 4
        width: side
        height: side
        sourceSize.width: side
        fillMode: Image.PreserveAspectFit
        source: TeskIcons.tinted(button.iconSource, TeskColor.GRAY_TEXT, 0.25)
    }
}
