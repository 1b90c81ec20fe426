import QtQuick
import QtQuick.Controls.Basic as Basic
import Mirabind

ModalSetValuation {
    id: modal

    readonly property real shp: Metrics.STAGE_HEIGHT_PROPORTIONAL
    readonly property real textSize: 0.02 * shp
    readonly property real tileGap: Math.round(0.03 * modal.contentWidth)
    readonly property real tileSide: Math.floor(Metrics.stageWidth * 0.23)

    TeskModalFrame {
        id: frame

        dialog: modal
        // Its close cross is not dimmed.
        closeOpacity: 1

        TeskImageLoader {
            id: logo

            width: modal.contentWidth
            height: Math.round(0.09 * modal.shp)
            source: modal.logoSource
            textureCache: "logo"
            pictures: modal.pictures
            placeholder: "placeholder"
        }

        Text {
            width: modal.contentWidth
            text: "The average value of the cards you own from this set is:"
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: TeskColor.GRAY_DARK
            font: TeskFont.font(TeskFont.PrimaryFontLight, modal.textSize)
        }

        Text {
            id: txtAverageValue

            width: modal.contentWidth
            text: modal.averageText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            color: TeskColor.GREEN_MONEY
            font: TeskFont.font(TeskFont.LatoBold, 0.038 * modal.shp)
        }

        Column {
            id: valuesGroup

            width: modal.contentWidth
            spacing: 0.025 * modal.contentWidth

            Text {
                width: parent.width
                text: "Values by Source"
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                color: TeskColor.GRAY_TEXT
                font: TeskFont.font(TeskFont.PrimaryFontLight, 0.018 * modal.shp)
            }

            GridView {
                id: valuesList

                readonly property int perRow: Math.max(1, Math.floor((width - modal.tileGap) / (modal.tileSide + modal.tileGap)))
                readonly property int rows: Math.ceil(count / perRow)

                width: modal.contentWidth
                height: Math.min(rows * cellHeight + modal.tileGap, 0.3 * Metrics.stageHeight)
                clip: true
                interactive: contentHeight > height
                leftMargin: (width - perRow * cellWidth + modal.tileGap) / 2
                topMargin: modal.tileGap / 2
                cellWidth: modal.tileSide + modal.tileGap
                cellHeight: modal.tileSide + modal.tileGap
                model: modal.valuesModel

                delegate: SetValuationSourceRendererView {
                    required property var record

                    pictures: modal.pictures // qmllint disable unqualified
                    rowData: record
                }

                Basic.ScrollBar.vertical: Basic.ScrollBar {
                    // Only when the tiles do not all fit.
                    visible: size < 1
                    width: Math.round(Metrics.stageWidth * 0.01)
                    contentItem: Rectangle {
                        implicitWidth: Math.round(Metrics.stageWidth * 0.01)
                        color: TeskColor.GRAY_TEXT
                    }
                }
            }
        }

        Row {
            x: (parent.width - width) / 2
            spacing: 0.025 * modal.contentWidth

            Text {
                text: "Last Updated:"
                textFormat: Text.PlainText
                color: TeskColor.GRAY_TEXT
                font: TeskFont.font(TeskFont.PrimaryFontLight, 0.8 * modal.textSize)
            }

            Text {
                id: txtLastUpdated

                text: modal.lastUpdatedText
                textFormat: Text.PlainText
                color: TeskColor.GRAY_DARK
                font: TeskFont.font(TeskFont.PrimaryFontLight, 0.8 * modal.textSize)
            }
        }

        TeskModalButton {
            width: modal.contentWidth
            height: Math.round(0.07 * modal.shp)
            color: TeskColor.BLUE
            roundedCorners: true
            text: "Refresh Valuations"
            onClicked: modal.onTapRefresh()
        }
    }
}
