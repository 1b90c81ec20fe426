import QtQuick
import Mirabind

CardListThumbRenderer {
    id: row

    readonly property real bodyWidth: Math.floor(Metrics.stageWidth * 0.29)
    readonly property real bodyHeight: Math.round(bodyWidth / 0.7191780821917808)

    width: bodyWidth
    height: bodyHeight
    btnCheck: btnCheck

    Rectangle {
        id: container

        anchors.fill: parent
        radius: Math.round(row.bodyWidth * 0.1)
        color: TeskColor.WHITE
    }

    TeskImageLoader {
        id: thumbnail

        anchors.fill: parent
        source: row.picture
        placeholder: row.pictureFallback
        opacity: row.pictureAlpha
        cornerRadius: container.radius
        cacheIfNotLocal: true
        cacheDirectory: row.cacheDirectory
        textureCache: "thumb"
        pictures: row.pictures
    }

    Rectangle {
        id: captionStrip

        y: row.bodyHeight - 0.1 * row.bodyHeight - height
        width: row.bodyWidth
        height: txtName.implicitHeight
        color: Qt.rgba(1, 1, 1, 0.8)
        visible: row.nameText !== ""

        Text {
            id: txtName

            width: parent.width
            text: row.nameText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: Qt.rgba(0, 0, 0, 0.7)
            font: TeskFont.font(TeskFont.LatoBold, Math.round(row.bodyHeight * 0.07))
        }
    }

    TeskCheck {
        id: btnCheck

        checked: row.checkSelected
        onUserChanged: row.userToggledCheck(checked)

        size: Math.round(row.bodyWidth * 0.25)
        x: row.bodyWidth - size + 1
        y: -1
    }
}
