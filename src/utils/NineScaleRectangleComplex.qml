import QtQuick
import Mirabind

// A stretchable background whose four corners take their own true radii (0 keeps a corner
// square), from one nine-slice picture (create9ScaleRectangleComplex).
Item {
    id: root

    property real radiusTopLeft: 0
    property real radiusTopRight: 0
    property real radiusBottomLeft: 0
    property real radiusBottomRight: 0
    property color color: TeskColor.WHITE
    readonly property real grid: DisplayUtils.nineScaleGrid(Math.max(radiusTopLeft, radiusTopRight,
                                                                     radiusBottomLeft, radiusBottomRight))
    // Laid out in pixels and scaled back down, as in NineScaleRectangle.
    readonly property real ratio: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1

    BorderImage {
        width: root.width * root.ratio
        height: root.height * root.ratio
        scale: 1 / root.ratio
        transformOrigin: Item.TopLeft
        cache: false
        source: DisplayUtils.nineScaleRectangleComplexSource(root.radiusTopLeft, root.radiusTopRight,
                                                             root.radiusBottomLeft, root.radiusBottomRight,
                                                             root.color, root.ratio)
        border.left: Math.round(root.grid * root.ratio)
        border.top: Math.round(root.grid * root.ratio)
        border.right: Math.round(root.grid * root.ratio)
        border.bottom: Math.round(root.grid * root.ratio)
    }
}
