import QtQuick
import Mirabind

ScreenCardDetail {
    id: screen

    readonly property real stageWidth: Metrics.stageWidth
    readonly property real stageHeight: Metrics.stageHeight
    readonly property real shp: Metrics.STAGE_HEIGHT_PROPORTIONAL
    readonly property real mb: Metrics.MENUBAR_HEIGHT
    readonly property real drawerRadius: Math.round(0.5 * mb)
    readonly property real tabHeight: Math.round(shp * 0.04)
    readonly property real tabWidth: Math.round(0.9 * stageWidth * 0.3) - 1
    readonly property real pageWidth: 0.9 * stageWidth
    readonly property real pageHeight: drawerHeight - 1.2 * tabHeight - 2 * drawerRadius

    priceHistoryPanel: pricePage.historyPanel

    // Everything lies in one item below the status bar; lengths from the stage's top take the
    // inset off.
    Item {
        id: frame

        width: screen.stageWidth
        height: screen.contentHeight

        CardDetailPager {
            id: contentList

            screen: screen
            y: screen.pagerTop - screen.topInset
            width: screen.stageWidth
            height: screen.pagerHeight
        }

        Item {
            id: btnClose

            x: screen.stageWidth - 0.2 * screen.mb - width
            y: 0.08 * screen.mb
            width: 0.8 * screen.mb
            height: 0.8 * screen.mb

            Image {
                anchors.centerIn: parent
                height: Math.round(0.5 * screen.mb)
                fillMode: Image.PreserveAspectFit
                sourceSize.height: height
                source: TeskIcons.tinted("icon-close", TeskColor.BLACK, 0.6)
            }

            TapSprite {
                anchors.fill: parent
                onTapped: screen.onTapClose()
            }
        }

        // Every touch on the drawer that ends opens it.
        TouchWatcher {
            id: bottomDrawer

            y: contentList.y + contentList.height + screen.drawerOffset
            width: screen.stageWidth
            height: screen.drawerHeight
            onTouchEnded: screen.onPanelTouched()

            // A soft shadow above the rounded top edge.
            // qmllint disable unqualified
            Repeater {
                model: 4

                Rectangle {
                    required property int index

                    y: -(index + 1)
                    width: bottomDrawer.width
                    height: bottomDrawer.height + screen.drawerRadius
                    radius: screen.drawerRadius + index
                    color: Qt.rgba(0, 0, 0, 0.03)
                }
            }
            // qmllint enable unqualified

            Rectangle {
                width: bottomDrawer.width
                height: bottomDrawer.height + screen.drawerRadius
                radius: screen.drawerRadius
                color: TeskColor.WHITE
            }

            Row {
                id: bottomDrawerToggleGroup

                anchors.horizontalCenter: parent.horizontalCenter
                y: screen.drawerRadius / 2
                height: screen.tabHeight

                // qmllint disable unqualified
                Repeater {
                    model: screen.tabLabels

                    Item {
                        required property int index
                        required property var modelData

                        width: screen.tabWidth + (index < 2 ? 1 : 0)
                        height: screen.tabHeight

                        Text {
                            width: screen.tabWidth
                            height: parent.height
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            // A long label shrinks to its tab rather than run into the next one.
                            fontSizeMode: Text.HorizontalFit
                            leftPadding: Math.round(0.15 * screen.tabHeight)
                            rightPadding: leftPadding
                            minimumPixelSize: Math.round(0.3 * screen.tabHeight)
                            text: parent.modelData.text
                            color: screen.selectedTab === parent.index ? TeskColor.BLACK : TeskColor.GRAY_LINE
                            font: TeskFont.font(parent.modelData.face, 0.55 * screen.tabHeight)
                        }

                        Rectangle {
                            visible: parent.index < 2
                            x: screen.tabWidth
                            anchors.verticalCenter: parent.verticalCenter
                            width: 1
                            height: 0.55 * screen.tabHeight
                            color: TeskColor.GRAY_LINE
                        }

                        TapSprite {
                            width: screen.tabWidth
                            height: parent.height
                            onTapped: screen.selectTab(parent.index)
                        }
                    }
                }
                // qmllint enable unqualified
            }

            Item {
                id: underlineStrip

                anchors.horizontalCenter: parent.horizontalCenter
                y: bottomDrawerToggleGroup.y + bottomDrawerToggleGroup.height
                width: screen.pageWidth
                height: 0.2 * screen.tabHeight

                Rectangle {
                    id: toggleButtonUnderline

                    x: bottomDrawerToggleGroup.x - underlineStrip.x
                       + Math.max(0, screen.selectedTab) * (screen.tabWidth + 1) + screen.tabWidth / 2 - width / 2
                    anchors.bottom: parent.bottom
                    width: screen.tabWidth / 2
                    height: 0.075 * screen.tabHeight
                    color: TeskColor.BLACK

                    Behavior on x {
                        NumberAnimation { duration: 250; easing.type: Easing.OutCubic }
                    }
                }
            }

            Flickable {
                id: subContentList

                anchors.horizontalCenter: parent.horizontalCenter
                y: underlineStrip.y + underlineStrip.height + screen.drawerRadius
                width: screen.pageWidth
                height: screen.pageHeight
                contentWidth: pages.width
                contentHeight: height
                boundsBehavior: Flickable.StopAtBounds
                flickableDirection: Flickable.HorizontalFlick
                clip: true
                onMovementEnded: screen.onPanelChange(Math.round(contentX / width))

                Row {
                    id: pages

                    CardDetailInfoPage {
                        screen: screen
                        width: screen.pageWidth
                        height: screen.pageHeight
                    }

                    CardDetailPricePage {
                        id: pricePage

                        screen: screen
                        width: screen.pageWidth
                        height: screen.pageHeight
                    }

                    CardDetailVariantPage {
                        screen: screen
                        width: screen.pageWidth
                        height: screen.pageHeight
                    }
                }

                NumberAnimation {
                    id: subPageAnimation

                    target: subContentList
                    property: "contentX"
                    duration: 250
                    easing.type: Easing.OutCubic
                }
            }
        }

        CardDetailSwipeGuide {
            screen: screen
            y: -screen.topInset
            width: screen.stageWidth
            height: screen.stageHeight
        }
    }

    Connections {
        target: screen

        function onPageRequested(page, animated) {
            contentList.showPage(page)
        }

        function onSubPageRequested(page, animated) {
            subPageAnimation.stop()
            if (animated) {
                subPageAnimation.to = page * subContentList.width
                subPageAnimation.start()
            } else {
                subContentList.contentX = page * subContentList.width
            }
        }
    }
}
