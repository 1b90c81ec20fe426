import QtQuick
import QtQuick.Shapes
import Mirabind

// A circular progress indicator from 0 to 100 with its figure in the centre.
Item {
    id: ring

    property real value: 0
    property color color: "#00B5FF"
    readonly property real lineWidth: Math.max(1, Math.round(width * 0.1))

    implicitWidth: 40
    implicitHeight: implicitWidth

    Shape {
        anchors.fill: parent
        antialiasing: true

        ShapePath {
            fillColor: "transparent"
            strokeColor: Qt.rgba(ring.color.r, ring.color.g, ring.color.b, 0.1)
            strokeWidth: ring.lineWidth
            capStyle: ShapePath.FlatCap

            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: (ring.width - ring.lineWidth) / 2
                radiusY: radiusX
                startAngle: 0
                sweepAngle: 360
            }
        }

        ShapePath {
            fillColor: "transparent"
            strokeColor: ring.color
            strokeWidth: ring.lineWidth
            capStyle: ShapePath.FlatCap

            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: (ring.width - ring.lineWidth) / 2
                radiusY: radiusX
                startAngle: -90
                sweepAngle: 3.6 * Math.max(0, Math.min(100, ring.value))
            }
        }
    }

    Text {
        anchors.centerIn: parent
        text: Math.round(ring.value)
        textFormat: Text.PlainText
        color: ring.color
        font: TeskFont.font(TeskFont.LatoBold, Math.round(ring.width * 0.35))
    }
}
