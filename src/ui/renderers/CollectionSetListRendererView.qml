import QtQuick
import Mirabind

CollectionSetListRenderer {
    id: row

    readonly property real bodyWidth: Math.round(Metrics.stageWidth * 0.85)
    readonly property real bodyHeight: Math.round(Metrics.STAGE_HEIGHT_PROPORTIONAL * 0.09)
    readonly property real cornerRadius: 0.25 * bodyHeight
    readonly property real boxWidth: 0.25 * bodyWidth
    readonly property real boxHeight: 0.8 * bodyHeight
    readonly property real textSize: 0.4 * 0.8 * bodyHeight

    width: bodyWidth
    height: bodyHeight

    Rectangle {
        x: -1
        y: -1
        width: row.bodyWidth + 2
        height: row.bodyHeight + 2
        radius: row.cornerRadius + 1
        color: Qt.rgba(0, 0, 0, 0.12)
    }

    Rectangle {
        id: container

        anchors.fill: parent
        radius: row.cornerRadius
        color: TeskColor.WHITE

        Rectangle {
            id: logoBox

            x: row.cornerRadius / 2
            anchors.verticalCenter: parent.verticalCenter
            width: row.boxWidth
            height: row.boxHeight
            radius: 0.25 * row.cornerRadius
            color: TeskColor.GRAY_LIGHT

            TeskImageLoader {
                id: logo

                anchors.centerIn: parent
                width: 0.9 * parent.width
                height: 0.9 * parent.height
                source: row.logoSource
                cacheIfNotLocal: true
                cacheDirectory: row.logoCacheDirectory
                textureCache: "logo"
                pictures: row.pictures
                placeholder: "placeholder"
            }
        }

        TeskImageLoader {
            id: symbol

            readonly property real side: Math.round(0.15 * row.boxWidth)

            x: row.boxWidth - side / 2
            y: row.boxHeight - side / 2
            width: side
            height: side
            source: row.symbolSource
            visible: row.symbolSource !== ""
            cacheIfNotLocal: true
            cacheDirectory: row.logoCacheDirectory
            textureCache: "logo"
            pictures: row.pictures
        }

        Column {
            x: logoBox.x + logoBox.width + row.cornerRadius / 2
            anchors.verticalCenter: parent.verticalCenter
            width: 0.55 * row.bodyWidth
            height: row.boxHeight

            Text {
                id: txtSetName

                width: parent.width
                height: parent.height / 2
                verticalAlignment: Text.AlignVCenter
                text: row.nameText
                textFormat: Text.PlainText
                color: TeskColor.BLACK
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 4
                font: TeskFont.font(row.nameFace === "" ? TeskFont.PrimaryFont : row.nameFace, row.textSize)
            }

            Text {
                id: txtSetCount

                width: parent.width
                height: parent.height / 2
                verticalAlignment: Text.AlignVCenter
                text: row.countText
                textFormat: Text.PlainText
                color: TeskColor.GRAY_TEXT
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 4
                font: TeskFont.font(TeskFont.LatoBold, row.textSize)
            }
        }

        ProgressRing {
            id: collectionProgress

            anchors.right: parent.right
            anchors.rightMargin: row.cornerRadius
            anchors.verticalCenter: parent.verticalCenter
            width: 0.45 * row.bodyHeight
            height: width
            value: row.percentage
        }

        TeskSpinner {
            id: loadingGroup

            anchors.centerIn: collectionProgress
            width: 0.6 * collectionProgress.width
            height: width
            tint: TeskColor.BLUE
            visible: row.loading
        }
    }
}
