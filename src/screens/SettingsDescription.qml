import QtQuick
import Mirabind

// A section description: its localised text, centred and wrapping, in its light face.
Text {
    id: description

    required property LocalizedText label
    property real pixelSize: TeskFont.DefaultSize

    text: label.text
    textFormat: Text.PlainText
    wrapMode: Text.WordWrap
    horizontalAlignment: Text.AlignHCenter
    color: TeskColor.GRAY_TEXT
    font: TeskFont.font(label.face === "" ? TeskFont.PrimaryFontLight : label.face, pixelSize)
}
