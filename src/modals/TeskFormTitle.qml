import QtQuick
import Mirabind

// The title of a form dialog.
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
        color: TeskColor.GRAY_DARK
        font: TeskFont.font("PrimaryFont", 0.035 * Metrics.STAGE_HEIGHT_PROPORTIONAL)
    }
}
