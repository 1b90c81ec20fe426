import QtQuick
import Mirabind

CardDetailRenderer {
    id: page

    readonly property real stageWidth: Metrics.stageWidth
    readonly property real imageWidth: Math.round(stageWidth * 0.95)
    readonly property real pageHeight: Math.min(Math.round(imageWidth / 0.71), Metrics.STAGE_HEIGHT_PROPORTIONAL * 0.75)

    width: stageWidth
    height: pageHeight

    TeskSpinner {
        id: loaderAnimation

        anchors.centerIn: parent
        width: Math.round(0.27 * Math.round(0.85 * page.imageWidth))
        height: width
        visible: page.spinning && cardImage.status !== TeskImageLoader.Ready
    }

    TeskImageLoader {
        id: cardImage

        anchors.centerIn: parent
        width: page.imageWidth
        height: page.pageHeight
        source: page.imageSource
        placeholder: page.placeholderName
        textureCache: "card"
        pictures: page.pictures
        cacheIfNotLocal: true
        cacheDirectory: page.cacheDirectory
    }
}
