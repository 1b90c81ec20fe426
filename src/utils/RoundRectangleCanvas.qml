import QtQuick
import QtQuick.Shapes
import Mirabind

// A plain vector fill with rounded corners and no texture (createRoundRectangleCanvas).
// Radii are true radii; a corner left undefined takes borderRadius, 0 keeps it square.
Shape {
    id: root

    property real borderRadius: 0
    property var radiusTopRight: undefined
    property var radiusBottomRight: undefined
    property var radiusBottomLeft: undefined
    property color rectColor: TeskColor.WHITE

    readonly property real topLeft: borderRadius
    readonly property real topRight: radiusTopRight === undefined ? borderRadius : radiusTopRight
    readonly property real bottomRight: radiusBottomRight === undefined ? borderRadius : radiusBottomRight
    readonly property real bottomLeft: radiusBottomLeft === undefined ? borderRadius : radiusBottomLeft

    ShapePath {
        strokeWidth: -1
        strokeColor: "transparent"
        fillColor: root.rectColor
        startX: root.topLeft
        startY: 0

        PathLine { x: root.width - root.topRight; y: 0 }
        PathArc { x: root.width; y: root.topRight; radiusX: root.topRight; radiusY: root.topRight }
        PathLine { x: root.width; y: root.height - root.bottomRight }
        PathArc { x: root.width - root.bottomRight; y: root.height; radiusX: root.bottomRight; radiusY: root.bottomRight }
        PathLine { x: root.bottomLeft; y: root.height }
        PathArc { x: 0; y: root.height - root.bottomLeft; radiusX: root.bottomLeft; radiusY: root.bottomLeft }
        PathLine { x: 0; y: root.topLeft }
        PathArc { x: root.topLeft; y: 0; radiusX: root.topLeft; radiusY: root.topLeft }
    }
}
