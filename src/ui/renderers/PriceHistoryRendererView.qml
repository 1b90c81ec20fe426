import QtQuick
import Mirabind

PriceHistoryRenderer {
    id: row

    property real listWidth: 0
    property real listHeight: 0
    readonly property real rowHeight: 0.16 * listHeight

    width: listWidth
    height: rowHeight

    Rectangle {
        id: _container

        anchors.fill: parent
        color: row.stripe ? "#79C9FA" : TeskColor.WHITE
        opacity: 0.14
    }

    Row {
        anchors.centerIn: parent

        Text {
            id: txtDate

            width: 0.7 * row.width
            height: row.rowHeight
            verticalAlignment: Text.AlignVCenter
            text: row.dateText
            textFormat: Text.PlainText
            color: TeskColor.GRAY_TEXT
            font: TeskFont.font(TeskFont.Lato, Math.round(0.45 * row.rowHeight))
        }

        Text {
            id: txtPrice

            width: 0.2 * row.width
            height: row.rowHeight
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: row.priceText
            textFormat: Text.PlainText
            color: row.priceColor
            font: TeskFont.font(TeskFont.LatoBold, Math.round(0.5 * row.rowHeight))
        }
    }
}
