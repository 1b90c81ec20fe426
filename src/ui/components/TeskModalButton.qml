import QtQuick
import QtQuick.Controls.Basic as Basic
import Mirabind

// The coloured button of the whole application: a white label, an optional atlas icon at the
// left, square corners unless asked, and rounded for good once a layout resizes it.
Basic.Button {
    id: button

    property color color: TeskColor.RED_ERROR
    property color textColor: TeskColor.WHITE
    property bool roundedCorners: false
    // An atlas texture name; empty for none.
    property string iconName: ""
    readonly property real shp: Metrics.STAGE_HEIGHT_PROPORTIONAL
    property bool resized: false
    readonly property bool rounded: roundedCorners || resized

    implicitHeight: Math.round(0.07 * shp)
    implicitWidth: Math.max(label.implicitWidth + height, 1)
    padding: 0
    font: TeskFont.font("PrimaryFont", Math.max(Math.round(0.3 * height), 0.02 * shp))
    Component.onCompleted: {
        widthChanged.connect(() => button.resized = true)
        heightChanged.connect(() => button.resized = true)
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            visible: !button.rounded
            color: button.color
        }

        NineScaleRectangle {
            anchors.fill: parent
            visible: button.rounded
            cornerSize: Math.round(0.4 * button.height)
            color: button.color
        }

        Rectangle {
            anchors.fill: parent
            radius: button.rounded ? 0.2 * button.height : 0
            color: TeskColor.BLACK
            opacity: button.down ? 0.12 : 0
        }
    }

    contentItem: Item { // qmllint disable deferred-property-id
        Image {
            id: icon

            x: Math.round(button.height / 2)
            anchors.verticalCenter: parent.verticalCenter
            height: Math.round(0.5 * button.height)
            fillMode: Image.PreserveAspectFit
            sourceSize.height: height
            visible: button.iconName !== ""
            source: button.iconName !== "" ? TeskIcons.atlas(button.iconName) : ""
        }

        Text {
            id: label

            anchors.fill: parent
            text: button.text
            textFormat: Text.PlainText
            font: button.font
            color: button.textColor
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }
}
