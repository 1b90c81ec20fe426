import QtQuick
import Mirabind

// The drawer's second page: a row per price of the card, the price history panel a row opens,
// and what shows while the prices load or when there are none.
Item {
    id: priceGroup

    required property ScreenCardDetail screen
    readonly property alias historyPanel: priceHistoryPanel

    readonly property real pageGap: Math.round(screen.drawerHeight * 0.04)

    clip: true

    ListView {
        id: priceList

        anchors.fill: parent
        spacing: priceGroup.pageGap
        bottomMargin: Metrics.OSFooterPadding + priceGroup.pageGap
        boundsBehavior: Flickable.StopAtBounds
        model: priceGroup.screen.priceModel
        reuseItems: true

        // Delegates reach the file's root by id; qmllint 6.4 cannot follow ids into them.
        // qmllint disable unqualified
        delegate: Item {
            id: priceCell

            required property var record

            width: priceList.width
            height: priceRow.height

            CardPriceListRendererView {
                id: priceRow

                pictures: priceGroup.screen.pictures
                anchors.horizontalCenter: parent.horizontalCenter
                rowData: priceCell.record
                onTriggered: item => priceGroup.screen.onTapPriceChart(item)
            }
        }
        // qmllint enable unqualified
    }

    Text {
        id: noPricing

        visible: priceGroup.screen.noPricing
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: priceGroup.screen.noPricingText.text
        color: TeskColor.GRAY_TEXT
        font: TeskFont.font(priceGroup.screen.noPricingText.face, priceGroup.pageGap)
    }

    CardPriceHistoryPanelView {
        id: priceHistoryPanel

        width: priceGroup.width
        height: priceGroup.height
    }

    Rectangle {
        id: priceLoading

        anchors.fill: parent
        visible: priceGroup.screen.priceLoading
        color: TeskColor.WHITE

        Column {
            anchors.centerIn: parent
            spacing: 0.5 * Metrics.MENUBAR_HEIGHT

            TeskSpinner {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 0.25 * Metrics.stageWidth
                height: width
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 0.6 * Metrics.stageWidth
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: priceGroup.screen.fetchingText.text
                color: TeskColor.GRAY_TEXT
                font: TeskFont.font(priceGroup.screen.fetchingText.face, 0.5 * Metrics.MENUBAR_HEIGHT)
            }
        }
    }
}
