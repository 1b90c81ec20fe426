import QtQuick
import Mirabind

// A fixed-size rounded background (createRoundedRectangle). cornerSize is the width of the
// corner ellipse: the visible radius is half of it, so the bar's height gives a pill.
Image {
    id: root

    property real cornerSize: 0
    property color backgroundColor: TeskColor.WHITE
    property real backgroundAlpha: 1
    property color borderColor: TeskColor.BLACK
    property real borderAlpha: 0

    cache: false
    smooth: false
    sourceSize.width: Math.floor(width + 0.5)
    sourceSize.height: Math.floor(height + 0.5)
    source: width > 0 && height > 0
            ? DisplayUtils.roundedRectangleSource(width, height, cornerSize, backgroundColor, backgroundAlpha,
                                                  borderColor, borderAlpha)
            : ""
}
