import QtQuick
import Mirabind

QRListRenderer {
    id: row

    readonly property real bodyWidth: Math.round(Metrics.stageWidth * 0.9)
    readonly property real bodyHeight: Math.round(Metrics.STAGE_HEIGHT_PROPORTIONAL * 0.07)
    readonly property real cornerRadius: Math.round(0.25 * bodyHeight)
    readonly property real pad: Math.round(0.5 * cornerRadius)
    readonly property real checkSize: Math.round(0.7 * bodyHeight)

    width: bodyWidth
    height: bodyHeight

    Rectangle {
        id: container

        anchors.fill: parent
        radius: row.cornerRadius
        color: TeskColor.WHITE
        clip: true

        Text {
            id: txtCode

            x: 2 * row.pad
            anchors.verticalCenter: parent.verticalCenter
            width: row.bodyWidth - 4 * row.pad - row.checkSize
            text: row.codeText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: TeskColor.BLACK
            font: TeskFont.font(TeskFont.Lato, Math.round(0.35 * row.bodyHeight))
        }

        TeskCheck {
            id: btnCheck

            anchors.right: parent.right
            anchors.rightMargin: row.pad
            anchors.verticalCenter: parent.verticalCenter
            size: row.checkSize
            checked: row.checked
            enabled: false
        }
    }
}
