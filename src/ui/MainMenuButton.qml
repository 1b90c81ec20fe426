import QtQuick
import Mirabind

// A button of the drawer menu's bottom row: a faded icon and its label.
Item {
    id: button

    property string iconName
    property string label
    property string face
    property real gap

    signal tapped()

    Row {
        anchors.centerIn: parent
        spacing: 0.5 * button.gap

        Image {
            anchors.verticalCenter: parent.verticalCenter
            height: Math.round(0.4 * button.height)
            fillMode: Image.PreserveAspectFit
            sourceSize.height: height
            opacity: 0.5
            source: TeskIcons.atlas(button.iconName)
        }

        Text {
            readonly property font face: TeskFont.font(button.face, Math.round(0.28 * button.height))

            anchors.verticalCenter: parent.verticalCenter
            text: button.label
            textFormat: Text.PlainText
            color: TeskColor.WHITE
            font.family: face.family
            font.weight: face.weight
            font.pixelSize: face.pixelSize
            font.letterSpacing: -0.3
        }
    }

    TapSprite {
        anchors.fill: parent
        onTapped: button.tapped()
    }
}
