import QtQuick
import Mirabind

CardVariantListRenderer {
    id: row

    readonly property real bodyWidth: Math.round(Metrics.stageWidth * 0.85)
    readonly property real bodyHeight: Math.round(Metrics.STAGE_HEIGHT_PROPORTIONAL * 0.12)
    readonly property real corner: Math.round(0.25 * bodyHeight)
    readonly property real gap: Math.round(0.25 * corner)
    readonly property real thumbWidth: Math.round(0.6 * bodyHeight)
    readonly property real thumbHeight: Math.round(thumbWidth / 0.7)
    readonly property real checkSize: Math.round(0.3 * bodyHeight)
    readonly property real textSize: Math.round(0.2 * bodyHeight)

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
        x: Math.round(0.35 * row.corner)
        anchors.verticalCenter: parent.verticalCenter
        spacing: row.gap

        Rectangle {
            id: thumbFrame

            anchors.verticalCenter: parent.verticalCenter
            width: row.thumbWidth
            height: row.thumbHeight
            radius: 0.05 * row.thumbWidth
            color: TeskColor.GRAY_LIGHT

            TeskImageLoader {
                id: imgCard

                anchors.fill: parent
                source: row.thumbSource
                placeholder: row.thumbPlaceholder
                textureCache: "thumb"
                pictures: row.pictures
                cacheIfNotLocal: true
                cacheDirectory: row.cacheDirectory
            }

            TapSprite {
                anchors.fill: parent
                onTapped: row.onTapped()
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.bodyWidth - row.thumbWidth - 4 * row.gap - row.checkSize
            height: row.bodyHeight - 2 * row.gap
            clip: true

            Text {
                id: txtName

                width: parent.width
                text: row.nameText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: TeskColor.BLACK
                font: TeskFont.font(TeskFont.LatoBold, 0.95 * row.textSize)
            }

            Text {
                id: txtDescription

                width: parent.width
                height: 3 * row.textSize
                text: row.descriptionText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                color: TeskColor.GRAY_TEXT
                font: TeskFont.font(TeskFont.LatoBold, 0.65 * row.textSize)
            }
        }

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: row.checkSize
            height: row.bodyHeight - 2 * row.gap

            TeskCheck {
                id: btnCheck

                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                size: row.checkSize
                onUserChanged: row.onCheckChange(btnCheck.checked)
            }

            Binding {
                target: btnCheck
                property: "checked"
                value: row.owned
            }

            Item {
                id: btnMore

                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                width: row.checkSize
                height: row.checkSize
                visible: row.moreShown

                Image {
                    anchors.centerIn: parent
                    width: 0.6 * row.checkSize
                    fillMode: Image.PreserveAspectFit
                    sourceSize.width: width
                    source: TeskIcons.atlas("icon-more")
                }

                TapSprite {
                    anchors.fill: parent
                    onTapped: row.onTapped()
                }
            }
        }
    }
}
