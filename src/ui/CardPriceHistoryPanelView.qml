import QtQuick
import Mirabind

CardPriceHistoryPanel {
    id: panel

    readonly property real mb: Metrics.MENUBAR_HEIGHT
    readonly property real summaryHeight: 0.15 * height
    readonly property real listHeight: 0.95 * height - (0.8 * mb + summaryHeight) - Metrics.OSFooterPadding
    readonly property real columnWidth: Math.round(0.24 * width)

    y: panel.isUp ? 0 : panel.height

    Behavior on y {
        NumberAnimation { duration: 250; easing.type: Easing.OutCubic }
    }

    Rectangle {
        anchors.fill: parent
        color: TeskColor.WHITE
    }

    // The panel keeps its touches from the rows below it.
    MouseArea {
        anchors.fill: parent
    }

    Item {
        id: btnClose

        anchors.right: parent.right
        y: -0.08 * panel.mb
        width: 0.5 * panel.mb
        height: 0.8 * panel.mb

        Image {
            anchors.centerIn: parent
            height: 0.5 * btnClose.height
            fillMode: Image.PreserveAspectFit
            sourceSize.height: height
            source: TeskIcons.tinted("icon-close", TeskColor.GRAY_DARK, 0.3)
        }

        TapSprite {
            anchors.fill: parent
            onTapped: panel.hide()
        }
    }

    Row {
        id: summaryBar

        y: btnClose.y + btnClose.height
        width: panel.width
        height: panel.summaryHeight
        spacing: 0.01 * panel.width

        TeskImageLoader {
            id: imgLogo

            width: panel.columnWidth
            height: panel.summaryHeight
            source: panel.logoSource
            textureCache: "logo"
            pictures: panel.pictures
            placeholder: ""
        }

        // qmllint disable unqualified
        Repeater {
            model: [
                { label: panel.lblHigh, value: panel.highText, tint: TeskColor.GREEN_MONEY },
                { label: panel.lblLow, value: panel.lowText, tint: TeskColor.RED_ERROR },
                { label: panel.lblAvg, value: panel.averageText, tint: TeskColor.BLUE }
            ]

            delegate: Column {
                required property var modelData

                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                width: panel.columnWidth

                Text {
                    width: parent.width
                    height: Math.round(0.3 * panel.summaryHeight)
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignBottom
                    text: parent.modelData.label
                    textFormat: Text.PlainText
                    color: TeskColor.GRAY_TEXT
                    font: TeskFont.font(panel.labelFace === "" ? TeskFont.PrimaryFont : panel.labelFace, Math.round(0.25 * panel.summaryHeight))
                }

                Text {
                    width: parent.width
                    height: Math.round(0.7 * panel.summaryHeight)
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignTop
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 8
                    text: parent.modelData.value
                    textFormat: Text.PlainText
                    color: parent.modelData.tint
                    font: TeskFont.font(TeskFont.PrimaryFont, Math.round(0.35 * panel.summaryHeight))
                }
            }
        }
        // qmllint enable unqualified
    }

    Rectangle {
        id: listBackground

        y: summaryBar.y + summaryBar.height
        width: panel.width
        height: Math.max(0, panel.listHeight)
        radius: Math.round(0.04 * panel.listHeight)
        color: TeskColor.WHITE
        border.color: Qt.rgba(0, 0, 0, 0.1)
        border.width: 1
        clip: true

        ListView {
            id: listHistory

            anchors.fill: parent
            anchors.margins: 1
            model: panel.historyModel
            reuseItems: true
            boundsBehavior: Flickable.StopAtBounds

            delegate: PriceHistoryRendererView {
                required property var record
                required index

                rowData: record
                listWidth: listHistory.width // qmllint disable unqualified
                listHeight: listHistory.height // qmllint disable unqualified
            }
        }
    }

    Rectangle {
        id: pricesLoading

        y: 0.8 * panel.mb
        width: panel.width
        height: panel.height - 0.8 * panel.mb
        color: TeskColor.WHITE
        visible: panel.loading

        Column {
            anchors.centerIn: parent
            spacing: 0.25 * panel.mb

            TeskSpinner {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 0.25 * panel.width
                height: width
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 0.6 * panel.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "FETCHING HISTORY"
                color: TeskColor.GRAY_TEXT
                font: TeskFont.font(TeskFont.LatoBold, 0.5 * panel.mb)
            }
        }
    }
}
