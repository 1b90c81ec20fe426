import QtQuick
import Mirabind

ModalWhatsNew {
    id: dialog

    readonly property real shp: Metrics.STAGE_HEIGHT_PROPORTIONAL
    readonly property real titleSize: 0.025 * shp
    readonly property real pageTitleSize: Math.round(0.04 * shp)
    readonly property real pagerSide: Math.round(Math.min(0.65 * dialog.contentWidth, 0.4 * shp))
    readonly property real dotSide: Math.round(0.03 * pagerSide)

    TeskModalFrame {
        id: frame

        dialog: dialog

        Column {
            id: header

            width: dialog.contentWidth

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                height: 0.1 * dialog.shp
                fillMode: Image.PreserveAspectFit
                sourceSize.height: height
                source: TeskIcons.atlas("app-badge")
            }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: dialog.versionText
                textFormat: Text.PlainText
                color: TeskColor.GRAY_DARK
                font: TeskFont.font(TeskFont.PrimaryFont, 0.4 * dialog.titleSize)
            }

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "What's New"
                textFormat: Text.PlainText
                color: TeskColor.ORANGE
                font: TeskFont.font(TeskFont.PrimaryFont, dialog.titleSize)
            }
        }

        Rectangle {
            id: separator

            x: (parent.width - width) / 2
            width: 0.75 * dialog.contentWidth
            height: 1
            color: Qt.rgba(0, 0, 0, 0.075)
        }

        Text {
            id: txtPageTitle

            visible: dialog.loaded
            width: dialog.contentWidth
            height: dialog.pageTitleSize
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: dialog.pageTitle
            textFormat: Text.PlainText
            color: TeskColor.GRAY_DARK
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 1
            font: TeskFont.font(TeskFont.PrimaryFont, dialog.pageTitleSize)
        }

        ListView {
            id: pager

            x: (parent.width - width) / 2
            visible: dialog.loaded
            width: dialog.pagerSide
            height: dialog.pagerSide
            clip: true
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            highlightMoveDuration: 500
            boundsBehavior: Flickable.StopAtBounds
            model: dialog.pictures
            onCurrentIndexChanged: dialog.currentPage = currentIndex

            delegate: Item {
                id: page

                required property string modelData

                width: dialog.pagerSide // qmllint disable unqualified
                height: dialog.pagerSide // qmllint disable unqualified

                Image {
                    anchors.centerIn: parent
                    height: dialog.pagerSide // qmllint disable unqualified
                    fillMode: Image.PreserveAspectFit
                    sourceSize.height: height
                    source: TeskIcons.atlas(page.modelData)
                }
            }
        }

        Text {
            id: txtPageText

            readonly property real lineSize: dialog.pageTitleSize / 2

            visible: dialog.loaded
            width: dialog.contentWidth
            height: 3.5 * lineSize
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: dialog.pageText
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: "#9C9D9F"
            fontSizeMode: Text.Fit
            minimumPixelSize: 1
            font: TeskFont.font(TeskFont.PrimaryFontLight, lineSize)
        }

        Row {
            id: pageDots

            x: (parent.width - width) / 2
            visible: dialog.loaded
            spacing: 0.85 * dialog.dotSide

            Repeater {
                model: dialog.pageCount

                delegate: Rectangle {
                    required property int index

                    width: dialog.dotSide // qmllint disable unqualified
                    height: dialog.dotSide // qmllint disable unqualified
                    radius: dialog.dotSide / 4 // qmllint disable unqualified
                    color: index === dialog.currentPage ? TeskColor.BLUE : "#272A2F" // qmllint disable unqualified
                }
            }
        }

        TeskModalButton {
            id: btnNext

            x: (parent.width - width) / 2
            width: 0.6 * dialog.contentWidth
            text: dialog.buttonLabel
            color: dialog.buttonGreen ? TeskColor.GREEN_MONEY : TeskColor.BLUE
            onClicked: dialog.onTapButton()
        }
    }

    Connections {
        target: dialog

        function onPageRequested(page) { pager.currentIndex = page }
    }
}
