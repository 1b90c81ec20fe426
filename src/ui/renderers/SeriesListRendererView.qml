import QtQuick
import Mirabind

SeriesListRenderer {
    id: row

    readonly property real shp: Metrics.STAGE_HEIGHT_PROPORTIONAL
    readonly property real bodyWidth: Metrics.stageWidth - shp * 0.05
    readonly property real bodyHeight: Math.round(shp * 0.18)

    width: bodyWidth
    height: bodyHeight

    Rectangle {
        id: container

        anchors.fill: parent
        radius: 0.125 * row.bodyHeight
        color: row.accentColor
        visible: row.hasSeries
    }

    Column {
        anchors.centerIn: parent
        spacing: Math.round(row.bodyHeight * 0.025)

        TeskImageLoader {
            id: logo

            width: row.bodyWidth
            height: Math.round(row.bodyHeight * 0.55)
            source: row.logoSource
            visible: row.hasSeries
            cacheIfNotLocal: true
            cacheDirectory: row.logoCacheDirectory
            textureCache: "logo"
            pictures: row.pictures
            placeholder: "placeholder"
        }

        Text {
            id: label

            anchors.horizontalCenter: parent.horizontalCenter
            width: 0.8 * row.bodyWidth
            text: row.labelText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: row.labelColor
            font.family: labelFont.family
            font.weight: labelFont.weight
            font.pixelSize: labelFont.pixelSize
            font.letterSpacing: -0.3

            readonly property font labelFont: TeskFont.font(row.labelFace === "" ? TeskFont.PrimaryFont : row.labelFace,
                                                            Math.round(row.bodyHeight * 0.1))
        }
    }
}
