import QtQuick
import QtQuick.Layouts
import Mirabind

TeskAlert {
    id: alert

    readonly property real stageWidth: Metrics.stageWidth
    readonly property real shp: Metrics.STAGE_HEIGHT_PROPORTIONAL
    readonly property real p: Math.floor(0.025 * stageWidth)
    readonly property bool single: alert.labels.length === 1

    width: Math.round(0.88 * stageWidth)
    height: column.height

    NineScaleRectangle {
        anchors.fill: parent
        cornerSize: Math.round(0.05 * alert.stageWidth)
        borderColor: TeskColor.BLACK
        borderAlpha: 0.5
    }

    Column {
        id: column

        width: alert.width

        Text {
            id: txtTitle

            width: parent.width
            topPadding: alert.p + btnClose.height
            bottomPadding: alert.message === "" ? 0 : alert.p / 2
            leftPadding: alert.p
            rightPadding: alert.p
            text: alert.title
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: TeskColor.BLACK
            font: TeskFont.font("PrimaryFont", 0.0272 * alert.shp)
            height: (alert.title === "" ? 0 : contentHeight) + topPadding + bottomPadding
        }

        Text {
            id: txtMessage

            width: parent.width
            visible: alert.message !== ""
            leftPadding: alert.p
            rightPadding: alert.p
            text: alert.message
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            lineHeight: 1.15
            color: TeskColor.BLACK
            opacity: 0.5
            font: TeskFont.font("PrimaryFont", Math.round(0.02 * alert.shp))
        }

        RowLayout {
            id: buttonRow

            width: parent.width
            spacing: 0.05 * alert.stageWidth

            Item { Layout.preferredWidth: alert.single ? Math.round(0.15 * alert.stageWidth) : 2 * alert.p; height: 1 }

            // qmllint disable unqualified
            Repeater {
                model: alert.labels

                TeskModalButton {
                    required property string modelData
                    required property int index

                    Layout.fillWidth: true
                    Layout.topMargin: 1.5 * alert.p
                    Layout.bottomMargin: 2 * alert.p
                    text: modelData
                    color: alert.labels.length > 1 && index === alert.labels.length - 1 ? TeskColor.GRAY_TEXT
                                                                                        : TeskColor.RED_ERROR
                    onClicked: alert.choose(index)
                }
            }
            // qmllint enable unqualified

            Item { Layout.preferredWidth: alert.single ? Math.round(0.15 * alert.stageWidth) : 2 * alert.p; height: 1 }
        }
    }

    Item {
        id: btnClose

        x: alert.width - alert.p - width
        y: alert.p
        height: 0.0272 * alert.shp
        width: height
        opacity: 0.8

        Image {
            anchors.fill: parent
            sourceSize.height: height
            fillMode: Image.PreserveAspectFit
            source: TeskIcons.atlas("icon-close")
        }

        // Larger than the drawn cross, so that a finger finds it.
        TapSprite {
            anchors.centerIn: parent
            width: Math.max(parent.width, 44)
            height: width
            onTapped: alert.chooseLast()
        }
    }
}
