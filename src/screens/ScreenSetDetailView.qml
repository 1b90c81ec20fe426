import QtQuick
import QtQuick.Controls.Basic as Basic
import Mirabind

ScreenSetDetail {
    id: screen

    readonly property real stageWidth: Metrics.stageWidth
    readonly property real stageHeight: Metrics.stageHeight
    readonly property real shp: Metrics.STAGE_HEIGHT_PROPORTIONAL
    readonly property real mb: Metrics.MENUBAR_HEIGHT
    readonly property real gap: Math.round(screen.contentWidth * 0.02)

    startingYPosition: topContainer.height + Math.round(screen.mb * 0.5)
    targetYPosition: topContainer.logoBottom
    targetSearchPosition: topContainer.searchBottom
    listCanScroll: contentList.contentHeight + contentList.bottomMargin > contentList.height

    Item {
        id: body

        width: screen.contentWidth
        height: screen.contentHeight

        Rectangle {
            width: parent.width
            height: parent.height + screen.topInset
            radius: Math.round(screen.mb) / 2
            color: TeskColor.WHITE
        }

        SetDetailHeader {
            id: topContainer

            screen: screen
        }

        Rectangle {
            id: bottomContainer

            y: screen.containerY
            width: screen.contentWidth
            height: body.height - screen.listBase
            visible: !screen.loading
            color: TeskColor.GRAY_LIGHT

            Behavior on y {
                enabled: screen.containerTweenMs > 0
                NumberAnimation { duration: screen.containerTweenMs; easing.type: Easing.OutCubic }
            }

            SetDetailFilterBar {
                id: filterBar

                screen: screen
            }
        }

        Item {
            id: listClip

            y: bottomContainer.y + filterBar.height
            width: screen.contentWidth
            height: Math.max(0, body.height - y)
            clip: true
            visible: !screen.loading

            GridView {
                id: contentList

                readonly property real listTop: screen.listBase + filterBar.height
                readonly property real padTop: screen.gridView ? screen.gap : 2 * screen.gap
                readonly property real thumbWidth: Math.floor(screen.stageWidth * 0.29)
                readonly property real thumbHeight: Math.round(thumbWidth / 0.7191780821917808)
                readonly property real rowHeight: Math.round(screen.shp * 0.07)

                function scrollOf() { return contentY - originY + topMargin }
                function place(scroll) {
                    const top = originY - topMargin
                    const bottom = Math.max(top, originY + contentHeight + bottomMargin - height)
                    return Math.min(Math.max(top + scroll, top), bottom)
                }

                y: listTop - listClip.y
                width: screen.contentWidth
                height: body.height - listTop
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.DragAndOvershootBounds
                topMargin: screen.restY - screen.listBase + padTop
                // Both layouts let their last row scroll out from under the floating panel.
                bottomMargin: (screen.gridView ? screen.gap : 0) + 1.5 * floatingPanel.height
                leftMargin: screen.gridView ? 2 * screen.gap : 0
                cellWidth: screen.gridView ? thumbWidth + screen.gap : screen.contentWidth
                cellHeight: screen.gridView ? thumbHeight + screen.gap : rowHeight + 2 * screen.gap
                model: screen.cardsModel
                reuseItems: true
                delegate: screen.gridView ? thumbDelegate : textDelegate
                onContentYChanged: screen.onContentScroll(scrollOf())

                Basic.ScrollBar.vertical: Basic.ScrollBar {
                    id: scrollBar

                    readonly property real barWidth: 1.5 * Math.round(screen.stageWidth * 0.01)

                    visible: scrollBar.size < 1
                    width: barWidth + rightPadding
                    leftPadding: 0
                    rightPadding: 2 * barWidth
                    topPadding: contentList.topMargin
                    bottomPadding: screen.mb
                    contentItem: Rectangle {
                        implicitWidth: 1.5 * Math.round(screen.stageWidth * 0.01)
                        color: Qt.rgba(0, 0, 0, 0.25)
                    }
                }

                NumberAnimation {
                    id: scrollAnimation

                    target: contentList
                    property: "contentY"
                    easing.type: Easing.OutCubic
                    onRunningChanged: if (!running) screen.onScrollTweenEnded()
                }
            }
        }

        Component {
            id: thumbDelegate

            CardListThumbRendererView {
                required property var record

                pictures: screen.pictures // qmllint disable unqualified
                rowData: record
                // Delegates reach the screen by id; qmllint 6.4 cannot follow ids into them.
                owner: screen // qmllint disable unqualified
                onTriggered: item => screen.onTapCard(item) // qmllint disable unqualified
            }
        }

        Component {
            id: textDelegate

            Item {
                id: cell

                required property var record

                width: screen.contentWidth // qmllint disable unqualified
                height: textRow.height

                CardListTextRendererView {
                    id: textRow

                    anchors.horizontalCenter: parent.horizontalCenter
                    rowData: cell.record
                    owner: screen // qmllint disable unqualified
                    onTriggered: item => screen.onTapCard(item) // qmllint disable unqualified
                }
            }
        }

        Rectangle {
            id: loadingGroup

            y: topContainer.height
            width: screen.contentWidth
            height: body.height - y
            visible: screen.loading
            color: TeskColor.GRAY_LIGHT

            property int frame: 0

            Column {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -screen.mb
                spacing: screen.mb * 0.5

                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 0.25 * screen.contentWidth
                    height: width
                    sourceSize.width: width
                    source: TeskIcons.tinted("eclipse-loader/frame-" + (loadingGroup.frame < 10 ? "0" : "") + loadingGroup.frame, TeskColor.GRAY_TEXT)
                }

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 0.6 * screen.contentWidth
                    horizontalAlignment: Text.AlignHCenter
                    text: "LOADING CARDS"
                    textFormat: Text.PlainText
                    color: TeskColor.GRAY_TEXT
                    font: TeskFont.font(TeskFont.LatoBold, screen.mb * 0.5)
                }
            }

            Timer {
                interval: 33
                repeat: true
                running: loadingGroup.visible && screen.visible
                onTriggered: loadingGroup.frame = (loadingGroup.frame + 1) % 30
            }
        }

        SetDetailFloatingPanel {
            id: floatingPanel

            screen: screen
            x: (screen.contentWidth - width) / 2
            y: screen.stageHeight - 1.5 * height - screen.topInset
            visible: !screen.loading
            listMoving: contentList.moving
        }
    }

    Connections {
        target: screen

        function onListScrollRequested(scroll, durationMs) {
            scrollAnimation.stop()
            contentList.forceLayout()
            if (durationMs > 0) {
                scrollAnimation.duration = durationMs
                scrollAnimation.to = contentList.place(scroll)
                scrollAnimation.start()
            } else {
                contentList.contentY = contentList.place(scroll)
            }
        }
        function onLayoutRequested() { contentList.forceLayout() }
        function onSearchFocusRequested() { topContainer.focusSearch() }
    }
}
