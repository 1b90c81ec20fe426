import QtQuick
import Mirabind

// The row of filters over the cards: all, the ones the user has, the ones still needed.
Rectangle {
    id: filterBar

    required property ScreenSetDetail screen

    readonly property real labelSize: Math.round(height * 0.6)

    width: screen.contentWidth
    height: Math.round(Metrics.STAGE_HEIGHT_PROPORTIONAL * 0.045)
    color: TeskColor.WHITE

    Row {
        anchors.centerIn: parent

        Repeater {
            model: filterBar.screen.filterLabels

            // Delegates reach the file's root by id; qmllint 6.4 cannot follow ids into them.
            // qmllint disable unqualified
            delegate: Item {
                id: filterButton

                required property int index
                required property string modelData

                width: Math.round(filterBar.width * 0.3)
                height: filterBar.height

                Rectangle {
                    visible: filterButton.index > 0
                    anchors.verticalCenter: parent.verticalCenter
                    width: 1
                    height: filterBar.labelSize
                    color: "#DDDDDD"
                }

                Text {
                    readonly property bool chosen: filterBar.screen.filterIndex === filterButton.index

                    anchors.centerIn: parent
                    text: filterButton.modelData
                    textFormat: Text.PlainText
                    color: chosen ? TeskColor.BLACK : "#888888"
                    font: TeskFont.font(chosen ? TeskFont.PrimaryFont : TeskFont.PrimaryFontLight, filterBar.labelSize)
                }

                TapSprite {
                    anchors.fill: parent
                    onTapped: filterBar.screen.filterIndex = filterButton.index
                }
            }
            // qmllint enable unqualified
        }
    }
}
