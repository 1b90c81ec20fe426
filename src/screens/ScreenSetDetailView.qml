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
    readonly property real floatHeight: Math.round(screen.stageHeight * 0.06)
    readonly property real floatUnit: Math.round(screen.floatHeight * 0.35)

    startingYPosition: topContainer.height + Math.round(screen.mb * 0.5)
    targetYPosition: logo.y + logo.height
    targetSearchPosition: searchGroup.y + searchGroup.height
    listCanScroll: contentList.contentHeight + contentList.bottomMargin > contentList.height

    // Components and delegates reach the screen by id; qmllint 6.4 cannot follow ids into them.
    // qmllint disable unqualified
    component InfoTile: Rectangle {
        id: tile

        property string icon: ""
        property color tint: "transparent"
        property string label: ""

        signal tapped()

        readonly property real tileHeight: Math.round(infoBar.height * 0.8)

        width: Math.round(screen.stageWidth * 0.15)
        height: tileHeight
        radius: Math.round(infoBar.height * 0.1)
        color: TeskColor.GRAY_LIGHT

        Image {
            y: 0.1 * tile.tileHeight
            anchors.horizontalCenter: parent.horizontalCenter
            height: 0.55 * tile.tileHeight
            width: height
            fillMode: Image.PreserveAspectFit
            sourceSize.height: height
            source: tile.tint.a > 0 ? TeskIcons.tinted(tile.icon, tile.tint) : TeskIcons.atlas(tile.icon)
        }

        Text {
            y: 0.1 * tile.tileHeight + 0.55 * tile.tileHeight
            anchors.horizontalCenter: parent.horizontalCenter
            width: 0.8 * tile.width
            height: tile.tileHeight - y
            text: tile.label
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            fontSizeMode: Text.Fit
            minimumPixelSize: 4
            color: TeskColor.BLACK
            font: TeskFont.font(TeskFont.PrimaryFont, Math.round(0.24 * tile.tileHeight))
        }

        TapSprite {
            anchors.fill: parent
            onTapped: tile.tapped()
        }
    }
    // qmllint enable unqualified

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

        Item {
            id: topContainer

            width: screen.contentWidth
            height: infoBar.y + infoBar.height

            TeskImageLoader {
                id: logo

                y: Math.round(screen.mb * 0.25)
                width: screen.contentWidth
                height: Math.round(screen.shp * 0.09)
                visible: !screen.searchShown
                source: screen.logoSource
                cacheIfNotLocal: true
                cacheDirectory: screen.logoCacheDirectory
                textureCache: "logo"
                pictures: screen.pictures
                placeholder: "placeholder"

                TapSprite {
                    anchors.fill: parent
                    onTapped: screen.onTapLogo()
                }
            }

            Rectangle {
                id: searchGroup

                readonly property real g: Math.round(width * 0.025)
                // The row starts clear of the back button above it; the text input gives up what it moved.
                readonly property real rowX: Math.max(Math.round(width * 0.05), btnBack.x + btnBack.width - x)

                y: Math.round(screen.mb * 0.25)
                x: (screen.contentWidth - width) / 2
                width: Math.round(screen.contentWidth * 0.9)
                height: screen.mb
                visible: screen.searchShown
                color: TeskColor.WHITE

                Row {
                    x: searchGroup.rowX
                    height: parent.height
                    spacing: searchGroup.g

                    Rectangle {
                        id: searchField

                        anchors.verticalCenter: parent.verticalCenter
                        width: 0.75 * searchGroup.width - (searchGroup.rowX - Math.round(searchGroup.width * 0.05))
                        height: 0.7 * searchGroup.height
                        radius: Math.round(height * 0.1)
                        color: TeskColor.GRAY_LIGHT

                        Image {
                            id: searchIcon

                            x: searchGroup.g
                            anchors.verticalCenter: parent.verticalCenter
                            height: 0.5 * searchField.height
                            width: height
                            sourceSize.height: height
                            source: TeskIcons.atlas("icon-search")
                        }

                        TextInput {
                            id: txtSearch

                            x: searchIcon.x + 1.5 * searchIcon.width
                            width: searchField.width - x - searchGroup.g
                            height: searchField.height
                            verticalAlignment: TextInput.AlignVCenter
                            clip: true
                            color: TeskColor.GRAY_DARK
                            font: TeskFont.font(TeskFont.Lato, 0.45 * searchField.height)
                            text: screen.searchText
                            onTextEdited: screen.searchText = text
                        }
                    }

                    Item {
                        width: 0.15 * searchGroup.width
                        height: searchGroup.height

                        Text {
                            anchors.centerIn: parent
                            text: screen.cancelText
                            textFormat: Text.PlainText
                            color: TeskColor.BLACK
                            font: TeskFont.font(TeskFont.PrimaryFont, 0.3 * parent.height)
                        }

                        TapSprite {
                            anchors.fill: parent
                            onTapped: screen.hideSearch()
                        }
                    }
                }
            }

            Item {
                id: btnBack

                x: 0.25 * screen.mb
                y: 0.1 * screen.mb
                width: screen.mb
                height: screen.mb

                Image {
                    anchors.centerIn: parent
                    height: Math.round(screen.mb * 0.5)
                    width: height
                    sourceSize.height: height
                    source: TeskIcons.tinted("icon-back", TeskColor.BLACK, 0.6)
                }

                TapSprite {
                    anchors.fill: parent
                    onTapped: screen.onTapBack()
                }
            }

            Item {
                id: btnSearch

                x: screen.contentWidth - width - 0.25 * screen.mb
                y: 0.1 * screen.mb
                width: screen.mb
                height: screen.mb
                visible: !screen.searchShown

                Image {
                    anchors.centerIn: parent
                    height: Math.round(screen.mb * 0.5)
                    width: height
                    sourceSize.height: height
                    source: TeskIcons.atlas("icon-search")
                }

                TapSprite {
                    anchors.fill: parent
                    onTapped: screen.showSearch()
                }
            }

            Text {
                id: txtDescription

                y: logo.y + logo.height
                x: (screen.contentWidth - width) / 2
                width: Math.round(screen.stageWidth * 0.95)
                text: screen.descriptionText
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                color: TeskColor.BLACK
                font: TeskFont.font(TeskFont.Lato, Math.round(screen.shp * 0.019))
            }

            Item {
                id: infoBar

                y: txtDescription.y + txtDescription.height
                width: screen.contentWidth
                height: Math.round(screen.shp * 0.09)

                Row {
                    anchors.centerIn: parent
                    spacing: Math.round(screen.stageWidth * 0.03)

                    InfoTile {
                        icon: "set-detail-calendar"
                        label: screen.dateText
                    }

                    InfoTile {
                        icon: "set-detail-cards"
                        label: screen.cardCountText
                    }

                    InfoTile {
                        icon: "set-detail-secret"
                        label: screen.secretCountText
                    }

                    InfoTile {
                        id: collectionTile

                        icon: "icon-check"
                        tint: TeskColor.BLUE
                        label: screen.collectionText
                        onTapped: screen.onTapCollectionTile()
                    }

                    InfoTile {
                        id: valueTile

                        icon: "icon-sell-color"
                        label: "EST VALUE"
                        onTapped: screen.onTapValueTile()
                    }
                }
            }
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

            Rectangle {
                id: filterBar

                readonly property real labelSize: Math.round(height * 0.6)

                width: screen.contentWidth
                height: Math.round(screen.shp * 0.045)
                color: TeskColor.WHITE

                Row {
                    id: filterToggle

                    anchors.centerIn: parent

                    Repeater {
                        model: screen.filterLabels
                        // qmllint disable unqualified

                        delegate: Item {
                            id: filterButton

                            required property int index
                            required property string modelData

                            width: Math.round(screen.contentWidth * 0.3)
                            height: filterBar.height

                            Rectangle {
                                visible: filterButton.index > 0
                                anchors.verticalCenter: parent.verticalCenter
                                width: 1
                                height: filterBar.labelSize
                                color: "#DDDDDD"
                            }

                            Text {
                                anchors.centerIn: parent
                                text: filterButton.modelData
                                textFormat: Text.PlainText
                                color: screen.filterIndex === filterButton.index ? TeskColor.BLACK : "#888888"
                                font: TeskFont.font(screen.filterIndex === filterButton.index ? TeskFont.PrimaryFont : TeskFont.PrimaryFontLight,
                                                    filterBar.labelSize)
                            }

                            TapSprite {
                                anchors.fill: parent
                                onTapped: screen.filterIndex = filterButton.index
                            }
                        }
                        // qmllint enable unqualified
                    }
                }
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
                bottomMargin: (screen.gridView ? screen.gap : 0) + 1.5 * screen.floatHeight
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

        Item {
            id: floatingPanel

            readonly property real unit: screen.floatUnit

            x: (screen.contentWidth - width) / 2
            y: screen.stageHeight - 1.5 * screen.floatHeight - screen.topInset
            width: 0.9 * screen.contentWidth
            height: screen.floatHeight
            visible: !screen.loading
            opacity: contentList.moving ? 0 : 1

            Behavior on opacity {
                NumberAnimation { duration: contentList.moving ? 500 : 750 }
            }

            Rectangle {
                anchors.fill: parent
                radius: Math.round(screen.floatHeight * 0.1) / 2
                color: Qt.rgba(1, 1, 1, 0.85)
                border.color: Qt.rgba(0, 0.71, 1, 0.5)
                border.width: 1
            }

            Row {
                anchors.centerIn: parent

                Item {
                    id: btnToggleView

                    width: Math.round(floatingPanel.width * 0.4)
                    height: screen.floatHeight

                    Image {
                        id: toggleIcon

                        anchors.verticalCenter: parent.verticalCenter
                        height: floatingPanel.unit
                        width: height
                        sourceSize.height: height
                        source: TeskIcons.tinted(screen.gridView ? "icon-toggle-list" : "icon-toggle-grid", TeskColor.BLUE)
                    }

                    Text {
                        x: toggleIcon.width + floatingPanel.unit
                        anchors.verticalCenter: parent.verticalCenter
                        text: screen.toggleViewText
                        textFormat: Text.PlainText
                        color: TeskColor.BLACK
                        font: TeskFont.font(TeskFont.PrimaryFont, 0.85 * floatingPanel.unit)
                    }

                    TapSprite {
                        anchors.fill: parent
                        onTapped: screen.onTapToggle()
                    }
                }

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 1
                    height: floatingPanel.unit
                    color: Qt.rgba(0, 0, 0, 0.3)
                }

                Item {
                    id: btnSelect

                    width: Math.round(floatingPanel.width * 0.4)
                    height: screen.floatHeight

                    Text {
                        x: floatingPanel.unit
                        anchors.verticalCenter: parent.verticalCenter
                        text: screen.selectText
                        textFormat: Text.PlainText
                        color: TeskColor.BLACK
                        font: TeskFont.font(TeskFont.PrimaryFont, 0.85 * floatingPanel.unit)
                    }

                    Image {
                        id: selectIcon

                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        height: 1.25 * floatingPanel.unit
                        width: height
                        sourceSize.height: height
                        source: screen.selectAllForm ? TeskIcons.tinted("icon-check", TeskColor.BLUE)
                                                     : TeskIcons.tinted("icon-check", TeskColor.BLACK, 0.15)
                    }

                    TapSprite {
                        anchors.fill: parent
                        onTapped: screen.onTapSelect()
                    }
                }
            }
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
        function onSearchFocusRequested() { txtSearch.forceActiveFocus() }
    }
}
