import QtQuick
import Mirabind

SetValuationSourceRenderer {
    id: tile

    readonly property real side: Math.floor(Metrics.stageWidth * 0.23)

    width: side
    height: side

    Rectangle {
        anchors.fill: parent
        radius: Math.round(0.08 * tile.side) / 2
        color: TeskColor.WHITE
        border.color: Qt.rgba(0, 0, 0, 0.1)
        border.width: 1
    }

    Column {
        anchors.centerIn: parent
        spacing: Math.round(0.09 * tile.side)

        TeskImageLoader {
            id: logo

            anchors.horizontalCenter: parent.horizontalCenter
            width: 0.5 * tile.side
            height: 0.5 * tile.side
            source: tile.logoSource
            crop: true
            textureCache: "logo"
            pictures: tile.pictures
            placeholder: "placeholder"
        }

        Text {
            id: txtPrice

            width: 0.8 * tile.side
            text: tile.priceText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 6
            color: TeskColor.GREEN_MONEY
            font: TeskFont.font(TeskFont.PrimaryFont, Math.round(0.15 * tile.side))
        }
    }
}
