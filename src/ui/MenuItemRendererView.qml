import QtQuick
import Mirabind

// A drawer row: the highlight pill behind an icon and its label.
MenuItemRenderer {
    id: row

    readonly property real r: 0.07 * Metrics.STAGE_HEIGHT_PROPORTIONAL
    readonly property real gap: Math.round(0.5 * r)

    width: Metrics.stageWidth
    height: r

    Rectangle {
        id: highlight

        anchors.fill: parent
        radius: row.r / 2
        color: TeskColor.WHITE
        opacity: 0.15
        visible: row.isSelected
    }

    Row {
        id: container

        anchors.verticalCenter: parent.verticalCenter
        leftPadding: row.gap / 2
        spacing: row.gap

        Image {
            id: icon

            anchors.verticalCenter: parent.verticalCenter
            height: Math.round(0.4 * row.r)
            fillMode: Image.PreserveAspectFit
            sourceSize.height: height
            source: row.iconSource === "" ? "" : TeskIcons.atlas(row.iconSource)
        }

        Text {
            id: label

            anchors.verticalCenter: parent.verticalCenter
            text: row.labelText
            textFormat: Text.PlainText
            color: TeskColor.WHITE
            readonly property font face: TeskFont.font(row.labelFace, 0.8 * Math.round(0.4 * row.r))

            font.family: face.family
            font.weight: face.weight
            font.pixelSize: face.pixelSize
            font.letterSpacing: -0.3
        }
    }
}
