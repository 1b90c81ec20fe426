import QtQuick
import Mirabind

CardListSearchRenderer {
    id: row

    readonly property real bodyWidth: Math.round(Metrics.stageWidth * 0.9)
    readonly property real bodyHeight: Math.round(Metrics.STAGE_HEIGHT_PROPORTIONAL * 0.08)
    readonly property real gap: Math.round(Math.round(bodyHeight * 0.3) * 0.5)
    readonly property real thumbSize: Math.round(bodyHeight * 0.7)
    readonly property real checkSize: Math.round(bodyHeight * 0.7)
    readonly property real textSize: Math.round(bodyHeight * 0.3)

    width: bodyWidth
    height: bodyHeight
    btnCheck: btnCheck

    Rectangle {
        id: container

        anchors.fill: parent
        radius: Math.round(row.bodyHeight * 0.3)
        color: TeskColor.WHITE
    }

    Row {
        x: row.gap
        anchors.verticalCenter: parent.verticalCenter
        spacing: row.gap

        SearchThumbnail {
            id: thumbnail

            anchors.verticalCenter: parent.verticalCenter
            width: row.thumbSize
            height: row.thumbSize
            source: row.picture
            placeholder: row.pictureFallback
            pictures: row.pictures
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.bodyWidth - 4 * row.gap - row.thumbSize - row.checkSize

            Text {
                id: txtName

                width: parent.width
                text: row.nameText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: TeskColor.BLACK
                font: TeskFont.font(TeskFont.LatoBold, row.textSize)
            }

            Text {
                id: txtSetName

                width: parent.width
                text: row.secondText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: TeskColor.GRAY_TEXT
                font: TeskFont.font(TeskFont.Lato, 0.8 * row.textSize)
            }
        }

        TeskCheck {
            id: btnCheck

            checked: row.checkSelected
            onUserChanged: row.userToggledCheck(checked)

            anchors.verticalCenter: parent.verticalCenter
            size: row.checkSize
        }
    }
}
