import QtQuick
import Mirabind

SetListRenderer {
    id: tile

    readonly property real tileWidth: Math.round(Metrics.stageWidth * 0.4)
    readonly property real tileHeight: Math.round(Metrics.stageWidth * 0.3)
    readonly property real labelSize: Math.round(tileHeight * 0.1)
    readonly property real symbolTop: tileWidth * 0.025
    readonly property real symbolSize: Math.round(tileWidth * 0.1)

    width: tileWidth
    height: tileHeight

    Rectangle {
        id: container

        anchors.fill: parent
        radius: tile.tileHeight * 0.05
        color: TeskColor.GRAY_LIGHT

        Column {
            anchors.centerIn: parent
            spacing: -tile.labelSize

            TeskImageLoader {
                id: logo

                width: Math.round(tile.tileWidth * 0.85)
                height: Math.round(tile.tileHeight * 0.85)
                source: tile.logoSource
                cacheIfNotLocal: true
                cacheDirectory: tile.logoCacheDirectory
                textureCache: "logo"
                pictures: tile.pictures
                placeholder: "placeholder"
            }

            Text {
                id: label

                width: logo.width
                text: tile.labelText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: "#CBCBCB"
                font: TeskFont.font(tile.labelFace === "" ? TeskFont.PrimaryFont : tile.labelFace, tile.labelSize)
            }
        }
    }

    Rectangle {
        id: releaseContainer

        width: tile.tileWidth
        height: 2 * tile.symbolTop + tile.symbolSize
        color: Qt.rgba(0, 0, 0, 0.15)
        visible: tile.releaseShown

        Text {
            id: txtRelease

            x: tile.tileWidth * 0.03
            width: 0.85 * parent.width
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: tile.releaseText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: TeskColor.WHITE
            font: TeskFont.font(TeskFont.PrimaryFont, parent.height / 2)
        }
    }

    TeskImageLoader {
        id: symbol

        x: tile.tileWidth * 0.875
        y: tile.symbolTop
        width: tile.symbolSize
        height: tile.symbolSize
        opacity: 0.7
        source: tile.symbolSource
        visible: tile.symbolSource !== ""
        cacheIfNotLocal: true
        cacheDirectory: tile.logoCacheDirectory
        textureCache: "logo"
        pictures: tile.pictures
        placeholder: "icon-about"
    }
}
