import QtQuick
import Mirabind

CardListTextRenderer {
    id: row

    readonly property real bodyWidth: Math.round(Metrics.stageWidth * 0.9)
    readonly property real bodyHeight: Math.round(Metrics.STAGE_HEIGHT_PROPORTIONAL * 0.07)
    readonly property real gap: Math.round(Math.round(bodyHeight * 0.3) * 0.5)
    readonly property real iconSize: Math.round(bodyHeight * 0.45)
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

        Image {
            id: iconRarity

            anchors.verticalCenter: parent.verticalCenter
            width: row.iconSize
            height: row.iconSize
            fillMode: Image.PreserveAspectFit
            sourceSize.height: row.iconSize
            source: row.picture
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.bodyWidth - 4 * row.gap - row.iconSize - row.checkSize

            Text {
                id: txtName

                width: parent.width
                text: row.nameText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: TeskColor.BLACK
                font: TeskFont.font(TeskFont.PrimaryFont, row.textSize)
            }

            Text {
                id: txtDescription

                width: parent.width
                text: row.secondText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: TeskColor.GRAY_TEXT
                font: TeskFont.font(row.secondFace === "" ? TeskFont.PrimaryFontLight : row.secondFace, 0.8 * row.textSize)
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
