import QtQuick
import QtQuick.Controls.Basic as Basic
import Mirabind

// The on/off switch: a white thumb with a blue outline between the blue on track (left of it)
// and the grey off track (right of it). It starts off; its owner sets `checked` before showing it.
Basic.Switch {
    id: control

    property real buttonSize: 40

    implicitWidth: 2 * buttonSize
    implicitHeight: buttonSize
    padding: 0
    spacing: 0
    text: ""
    checked: false

    indicator: Item { // qmllint disable deferred-property-id
        id: track

        width: 2 * control.buttonSize
        height: control.buttonSize

        readonly property real trackHeight: Math.round(0.66 * control.buttonSize)
        readonly property real thumbX: control.visualPosition * (width - thumb.width)

        Item {
            x: 0
            width: track.thumbX + thumb.width / 2
            height: parent.height
            clip: true

            Rectangle {
                width: 2 * control.buttonSize
                height: track.trackHeight
                anchors.verticalCenter: parent.verticalCenter
                radius: height / 2
                color: TeskColor.BLUE
            }
        }

        Item {
            x: track.thumbX + thumb.width / 2
            width: parent.width - x
            height: parent.height
            clip: true

            Rectangle {
                x: -parent.x
                width: 2 * control.buttonSize
                height: track.trackHeight
                anchors.verticalCenter: parent.verticalCenter
                radius: height / 2
                color: "#D1D1D1"
            }
        }

        Rectangle {
            id: thumb

            x: track.thumbX
            width: control.buttonSize
            height: control.buttonSize
            radius: width / 2
            color: TeskColor.WHITE
            border.color: TeskColor.BLUE
            border.width: Math.max(1, Math.round(control.buttonSize / 20))

            Behavior on x {
                enabled: control.pressed || control.down
                NumberAnimation { duration: 120 }
            }
        }
    }

    contentItem: Item {}
}
