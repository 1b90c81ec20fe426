import QtQuick
import Mirabind

// The description under a form dialog's title.
TeskFormText {
    id: root

    implicitHeight: label.implicitHeight
    height: implicitHeight

    Text {
        id: label

        width: root.width
        text: root.text
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        lineHeight: 1.15
        color: TeskColor.GRAY_TEXT
        font: TeskFont.font("PrimaryFontLight", 0.02 * Metrics.STAGE_HEIGHT_PROPORTIONAL)
    }
}
