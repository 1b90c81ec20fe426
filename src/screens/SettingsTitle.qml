import QtQuick
import Mirabind

// A section title of a settings-like screen: its localised text, left-aligned, in its face.
Text {
    id: title

    required property LocalizedText label
    property real pixelSize: TeskFont.DefaultSize
    property color textColor: TeskColor.GRAY_DARK

    text: label.text
    textFormat: Text.PlainText
    wrapMode: Text.WordWrap
    color: textColor
    font: TeskFont.font(label.face === "" ? TeskFont.PrimaryFont : label.face, pixelSize)
}
