import QtQuick
import Mirabind

ScreenCardDetail {
    id: screen

    readonly property real stageWidth: Metrics.stageWidth
    readonly property real stageHeight: Metrics.stageHeight
    readonly property real shp: Metrics.STAGE_HEIGHT_PROPORTIONAL
    readonly property real mb: Metrics.MENUBAR_HEIGHT
    readonly property real footer: Metrics.OSFooterPadding
    readonly property real drawerRadius: Math.round(0.5 * mb)
    readonly property real tabHeight: Math.round(shp * 0.04)
    readonly property real tabWidth: Math.round(0.9 * stageWidth * 0.3) - 1
    readonly property real pageWidth: 0.9 * stageWidth
    readonly property real pageHeight: drawerHeight - 1.2 * tabHeight - 2 * drawerRadius
    readonly property real pageGap: Math.round(drawerHeight * 0.04)
    readonly property real infoSize: Math.round(shp * 0.045)

    priceHistoryPanel: priceHistoryPanel

    // Everything lies in one item below the status bar; lengths from the stage's top take the
    // inset off.
    Item {
        id: frame

        width: screen.stageWidth
        height: screen.contentHeight

        ListView {
            id: contentList

            function settledPage() { return indexAt(contentX + width / 2, height / 2) }

            y: screen.pagerTop - screen.topInset
            width: screen.stageWidth
            height: screen.pagerHeight
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.HorizontalFlick
            model: screen.pagerModel
            reuseItems: true
            onMovementEnded: screen.onPageChanged(settledPage())

            delegate: CardDetailRendererView {
                required property var record

                pictures: screen.pictures // qmllint disable unqualified
                rowData: record
                onTriggered: screen.onPageTriggered() // qmllint disable unqualified
            }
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

                    Item {
                        id: infoPage

                        width: screen.pageWidth
                        height: screen.pageHeight

                        Text {
                            id: txtName

                            width: 0.8 * screen.stageWidth
                            height: screen.infoSize
                            verticalAlignment: Text.AlignVCenter
                            fontSizeMode: Text.Fit
                            minimumPixelSize: 6
                            elide: Text.ElideRight
                            text: screen.nameText
                            textFormat: Text.PlainText
                            color: TeskColor.BLACK
                            font: TeskFont.font(TeskFont.PrimaryFont, screen.infoSize)
                        }

                        Text {
                            id: txtRarity

                            y: txtName.height
                            width: 0.8 * screen.stageWidth
                            height: 0.5 * screen.infoSize
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            text: screen.rarityText
                            textFormat: Text.PlainText
                            color: TeskColor.GRAY_TEXT
                            font: TeskFont.font(screen.rarityFace === "" ? TeskFont.PrimaryFont : screen.rarityFace, 0.45 * screen.infoSize)
                        }

                        Text {
                            id: txtDescription

                            y: 2 * screen.infoSize
                            width: 0.8 * screen.stageWidth
                            wrapMode: Text.WordWrap
                            text: screen.descriptionText
                            textFormat: Text.PlainText
                            color: TeskColor.GRAY_DARK
                            font: TeskFont.font(TeskFont.PrimaryFontLight, 0.5 * screen.infoSize)
                        }

                        TeskCheck {
                            id: btnCheck

                            anchors.right: parent.right
                            size: 1.25 * screen.infoSize
                            onUserChanged: screen.onBtnCheckTap(btnCheck.checked)
                        }

                        Binding {
                            target: btnCheck
                            property: "checked"
                            value: screen.cardOwned
                        }
                    }

                    Item {
                        id: priceGroup

                        width: screen.pageWidth
                        height: screen.pageHeight
                        clip: true

                        ListView {
                            id: priceList

                            anchors.fill: parent
                            spacing: screen.pageGap
                            bottomMargin: screen.footer + screen.pageGap
                            boundsBehavior: Flickable.StopAtBounds
                            model: screen.priceModel
                            reuseItems: true

                            delegate: Item {
                                id: priceCell

                                required property var record

                                width: priceList.width // qmllint disable unqualified
                                height: priceRow.height

                                CardPriceListRendererView {
                                    id: priceRow

                                    pictures: screen.pictures // qmllint disable unqualified
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    rowData: priceCell.record
                                    onTriggered: item => screen.onTapPriceChart(item) // qmllint disable unqualified
                                }
                            }
                        }

                        Text {
                            id: noPricing

                            visible: screen.noPricing
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.WordWrap
                            text: screen.noPricingText.text
                            color: TeskColor.GRAY_TEXT
                            font: TeskFont.font(screen.noPricingText.face, screen.pageGap)
                        }

                        CardPriceHistoryPanelView {
                            id: priceHistoryPanel

                            width: priceGroup.width
                            height: priceGroup.height
                        }

                        Rectangle {
                            id: priceLoading

                            anchors.fill: parent
                            visible: screen.priceLoading
                            color: TeskColor.WHITE

                            Column {
                                anchors.centerIn: parent
                                spacing: 0.5 * screen.mb

                                TeskSpinner {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    width: 0.25 * screen.stageWidth
                                    height: width
                                }

                                Text {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    width: 0.6 * screen.stageWidth
                                    horizontalAlignment: Text.AlignHCenter
                                    wrapMode: Text.WordWrap
                                    text: screen.fetchingText.text
                                    color: TeskColor.GRAY_TEXT
                                    font: TeskFont.font(screen.fetchingText.face, 0.5 * screen.mb)
                                }
                            }
                        }
                    }

                    Item {
                        id: variantGroup

                        width: screen.pageWidth
                        height: screen.pageHeight

                        ListView {
                            id: variantList

                            anchors.fill: parent
                            visible: !screen.noVariants
                            spacing: screen.pageGap
                            bottomMargin: screen.footer + screen.pageGap
                            boundsBehavior: Flickable.StopAtBounds
                            model: screen.variantModel
                            reuseItems: true

                            delegate: Item {
                                id: variantCell

                                required property var record

                                width: variantList.width // qmllint disable unqualified
                                height: variantRow.height

                                CardVariantListRendererView {
                                    id: variantRow

                                    pictures: screen.pictures // qmllint disable unqualified
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    rowData: variantCell.record
                                    onTriggered: item => screen.onVariantTapped(item) // qmllint disable unqualified
                                }
                            }
                        }

                        Text {
                            id: noVariants

                            visible: screen.noVariants
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.WordWrap
                            text: screen.noVariantsText.text
                            color: TeskColor.GRAY_TEXT
                            font: TeskFont.font(screen.noVariantsText.face, screen.pageGap)
                        }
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

        Rectangle {
            id: swipeGuide

            readonly property real guideSize: Math.round(screen.shp * 0.04)

            y: -screen.topInset
            width: screen.stageWidth
            height: screen.stageHeight
            color: Qt.rgba(0, 0, 0, 0.4)
            opacity: screen.swipeGuideVisible ? 1 : 0
            visible: opacity > 0

            Behavior on opacity {
                NumberAnimation { duration: 250 }
            }

            Column {
                anchors.centerIn: parent
                spacing: Math.round(screen.shp * 0.08)

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 0.8 * screen.stageWidth
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: "SWIPE TO SEE OTHER CARDS IN THE LIST"
                    color: TeskColor.WHITE
                    opacity: 0.9
                    font: TeskFont.font(TeskFont.PrimaryFont, swipeGuide.guideSize)
                }

                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 0.7 * screen.stageWidth
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    sourceSize.width: width
                    opacity: 0.9
                    source: TeskIcons.atlas("swipe-hint")
                }

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 0.8 * screen.stageWidth
                    horizontalAlignment: Text.AlignHCenter
                    text: "TAP TO DISMISS"
                    color: TeskColor.WHITE
                    opacity: 0.8
                    font: TeskFont.font(TeskFont.PrimaryFont, swipeGuide.guideSize / 2)
                }
            }

            TapSprite {
                anchors.fill: parent
                enabled: screen.swipeGuideVisible
                onTapped: screen.dismissSwipeGuide()
            }
        }
    }

    Connections {
        target: screen

        function onPageRequested(page, animated) {
            contentList.forceLayout()
            contentList.positionViewAtIndex(page, ListView.Beginning)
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
