import QtQuick
import Mirabind

CollectionSeriesListRenderer {
    id: row

    readonly property real bodyWidth: Math.round(Metrics.stageWidth * 0.9)
    readonly property real bodyHeight: Math.round(Metrics.STAGE_HEIGHT_PROPORTIONAL * 0.095)
    readonly property real cornerRadius: 0.25 * bodyHeight

    width: bodyWidth
    height: bodyHeight

    Rectangle {
        id: container

        anchors.fill: parent
        radius: row.cornerRadius
        color: TeskColor.WHITE

        TeskImageLoader {
            id: logo

            x: row.cornerRadius
            anchors.verticalCenter: parent.verticalCenter
            width: 0.3 * row.bodyWidth
            height: 0.6 * row.bodyHeight
            source: row.logoSource
            cacheIfNotLocal: true
            cacheDirectory: row.logoCacheDirectory
            textureCache: "logo"
            pictures: row.pictures
            placeholder: "placeholder"
        }

        ProgressRing {
            id: collectionProgress

            anchors.right: parent.right
            anchors.rightMargin: row.cornerRadius
            anchors.verticalCenter: parent.verticalCenter
            width: 0.6 * row.bodyHeight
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
