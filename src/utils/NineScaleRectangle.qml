import QtQuick
import Mirabind

// A stretchable rounded background (create9ScaleRectangle) from one small nine-slice picture.
// cornerSize is the width of the corner ellipse (at least 5), as for RoundedRectangle.
Item {
    id: root

    property real cornerSize: 0
    property color color: TeskColor.WHITE
    property real alpha: 1
    property color borderColor: TeskColor.BLACK
    property real borderAlpha: 0
    readonly property real grid: DisplayUtils.nineScaleGrid(cornerSize)
    // BorderImage has no sourceSize to ask for the screen's pixels: it is laid out in pixels
    // and scaled back down.
    readonly property real ratio: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1

    BorderImage {
        width: root.width * root.ratio
        height: root.height * root.ratio
        scale: 1 / root.ratio
        transformOrigin: Item.TopLeft
        cache: false
        source: DisplayUtils.nineScaleRectangleSource(root.cornerSize, root.color, root.alpha, root.borderColor,
                                                      root.borderAlpha, root.ratio)
        border.left: Math.round(root.grid * root.ratio)
        border.top: Math.round(root.grid * root.ratio)
        border.right: Math.round(root.grid * root.ratio)
        border.bottom: Math.round(root.grid * root.ratio)
    }
}
