import QtQuick
import QtQuick.Controls.Basic as Basic
import Mirabind

ScreenSeries {
    id: screen

    readonly property real shp: TeskStage.root.STAGE_HEIGHT_PROPORTIONAL
    readonly property real stageWidth: TeskStage.root.stageWidth
    readonly property real gap: Math.round(shp * 0.025)

    TeskScreenFrame {
        id: frame

        screen: screen

        Rectangle {
            id: listPanel

            width: screen.contentWidth
            height: screen.contentHeight
            visible: screen.listShown
            color: screen.searchMode ? TeskColor.GRAY_LIGHT : TeskColor.WHITE

            ListView {
                id: contentList

                anchors.fill: parent
                clip: true
                model: screen.listModel
                reuseItems: true
                spacing: screen.gap
                topMargin: screen.gap
                bottomMargin: screen.gap
                delegate: screen.searchMode ? searchRow : seriesRow
                onContentYChanged: screen.listPosition = contentY - originY + topMargin

                Basic.ScrollBar.vertical: TeskScrollBar {
                    visible: screen.searchMode && size < 1
                    topPadding: TeskStage.root.MENUBAR_HEIGHT
                    bottomPadding: TeskStage.root.MENUBAR_HEIGHT
                }

                TeskListScroller {
                    id: scroller

                    view: contentList
                }
            }
        }

        Item {
            id: searchPrompt

            readonly property real pictureHeight: screen.shp * 0.075

            width: screen.contentWidth
            height: screen.contentHeight
            visible: screen.promptShown

            Column {
                anchors.centerIn: parent
                spacing: screen.shp * 0.01

                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    height: searchPrompt.pictureHeight
                    fillMode: Image.PreserveAspectFit
                    sourceSize.height: height
                    source: TeskIcons.atlas("search-database")
                }

                Text {
                    id: txtTitle

                    width: 0.7 * screen.contentWidth
                    wrapMode: Text.Wrap
                    text: screen.txtSearchTitle.text
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    color: TeskColor.GRAY_DARK
                    font: TeskFont.font(screen.txtSearchTitle.face, 0.35 * searchPrompt.pictureHeight)
                }

                Text {
                    id: txtDescription

                    width: 0.7 * screen.contentWidth
                    wrapMode: Text.Wrap
                    text: screen.txtSearchDescription.text
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    color: TeskColor.GRAY_TEXT
                    font: TeskFont.font(screen.txtSearchDescription.face, 0.25 * searchPrompt.pictureHeight)
                }
            }
        }
    }

    // Delegates reach the list and the screen by id; qmllint 6.4 cannot follow ids into them.
    Component {
        id: seriesRow

        SeriesListRendererView {
            required property var record

            pictures: screen.pictures // qmllint disable unqualified
            x: (contentList.width - width) / 2 // qmllint disable unqualified
            rowData: record
            owner: screen // qmllint disable unqualified
            onTriggered: item => screen.onTapRow(item) // qmllint disable unqualified
        }
    }

    Component {
        id: searchRow

        CardListSearchRendererView {
            required property var record

            pictures: screen.pictures // qmllint disable unqualified
            x: (contentList.width - width) / 2 // qmllint disable unqualified
            rowData: record
            owner: screen // qmllint disable unqualified
            onTriggered: item => screen.onTapRow(item) // qmllint disable unqualified
        }
    }

    Connections {
        target: screen

        function onPositionRequested(position, animated) {
            contentList.forceLayout()
            scroller.scrollTo(position, animated)
        }
    }
}
