import QtQuick
import Mirabind

// The fixed "OR" between the Apple button and the fields; never localised.
Text {
    property real shp: Metrics.STAGE_HEIGHT_PROPORTIONAL

    text: "OR"
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    color: TeskColor.GRAY_TEXT
    font: TeskFont.font(TeskFont.LatoBold, Math.round(0.0175 * shp))
}
