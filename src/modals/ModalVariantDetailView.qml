import QtQuick
import Mirabind

ModalVariantDetail {
    id: modal

    readonly property real imageWidth: modal.contentWidth
    readonly property real imageHeight: Math.min(Math.round(imageWidth / 0.71), Metrics.STAGE_HEIGHT_PROPORTIONAL * 0.75)
    readonly property real dummyWidth: Math.round(0.85 * imageWidth)

    TeskModalFrame {
        id: frame

        dialog: modal
        topPadding: 2 * frame.spacing

        Item {
            id: imageArea

            x: (parent.width - width) / 2
            width: modal.imageWidth
            height: Math.max(modal.imageHeight, modal.dummyWidth / 0.7)

            Rectangle {
                id: dummyGroup

                anchors.centerIn: parent
                width: modal.dummyWidth
                height: modal.dummyWidth / 0.7
                radius: Math.round(0.05 * modal.dummyWidth)
                color: Qt.rgba(1, 1, 1, 0.1)
            }

            TeskSpinner {
                id: loaderAnimation

                anchors.centerIn: parent
                width: Math.round(0.27 * modal.dummyWidth)
                height: width
                visible: modal.spinning && cardImage.status !== TeskImageLoader.Ready
            }

            TeskImageLoader {
                id: cardImage

                anchors.centerIn: parent
                width: modal.imageWidth
                height: modal.imageHeight
                source: modal.imageSource
                placeholder: modal.placeholderName
                textureCache: "card"
                pictures: modal.pictures
                cacheIfNotLocal: true
                cacheDirectory: modal.cacheDirectory
            }

            TapSprite {
                anchors.fill: parent
                onTapped: modal.onTapImage()
            }
        }

        Text {
            id: txtDescription

            x: (parent.width - width) / 2
            width: modal.imageWidth
            height: 0.3 * modal.imageHeight
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignTop
            wrapMode: Text.WordWrap
            text: modal.descriptionText
            textFormat: Text.PlainText
            color: TeskColor.GRAY_TEXT
            font: TeskFont.font(TeskFont.LatoBold, 0.3 * modal.cornerSize)
        }
    }
}
