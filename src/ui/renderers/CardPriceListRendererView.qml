import QtQuick
import Mirabind

CardPriceListRenderer {
    id: row

    readonly property real bodyWidth: Math.round(Metrics.stageWidth * 0.85)
    readonly property real bodyHeight: Math.round(Metrics.STAGE_HEIGHT_PROPORTIONAL * 0.075)
    readonly property real corner: Math.round(0.3 * bodyHeight)
    readonly property real gap: Math.round(0.5 * corner)
    readonly property real iconSize: Math.round(0.75 * bodyHeight)
    readonly property real textSize: Math.round(0.35 * bodyHeight)

    width: bodyWidth
    height: bodyHeight

    Rectangle {
        id: container

        anchors.fill: parent
        radius: row.corner / 2
        color: TeskColor.WHITE
        border.color: Qt.rgba(0, 0, 0, 0.1)
        border.width: 1
    }

    Row {
        x: row.gap
        anchors.verticalCenter: parent.verticalCenter
        spacing: row.gap

        TeskImageLoader {
            id: iconLogo

            anchors.verticalCenter: parent.verticalCenter
            width: row.iconSize
            height: row.iconSize
            crop: true
            source: row.logoSource
            textureCache: "logo"
            pictures: row.pictures
            placeholder: ""

            TapSprite {
                anchors.fill: parent
                onTapped: row.onTapped()
            }
        }

        Item {
            id: textColumn

            anchors.verticalCenter: parent.verticalCenter
            width: row.bodyWidth - 4 * row.gap - 2 * row.iconSize
            height: row.bodyHeight - 2 * row.gap

            Column {
                width: parent.width

                Text {
                    id: txtPrice

                    width: parent.width
                    text: row.priceText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: TeskColor.GREEN_MONEY
                    font: TeskFont.font(TeskFont.LatoBold, 0.95 * row.textSize)
                }

                Text {
                    id: txtDescription

                    width: parent.width
                    text: row.descriptionText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: TeskColor.GRAY_TEXT
                    font: TeskFont.font(TeskFont.LatoBold, 0.6 * row.textSize)
                }
            }

            TapSprite {
                anchors.fill: parent
                onTapped: row.onTapped()
            }
        }

        Item {
            id: btnChart

            anchors.verticalCenter: parent.verticalCenter
            width: row.iconSize
            height: row.iconSize

            Image {
                anchors.centerIn: parent
                height: Math.round(0.4 * row.bodyHeight)
                fillMode: Image.PreserveAspectFit
                sourceSize.height: height
                source: TeskIcons.atlas("icon-chart")
            }

            TapSprite {
                anchors.fill: parent
                onTapped: row.onTapChart()
            }
        }
    }
}
