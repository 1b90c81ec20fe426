import QtQuick
import Mirabind

ScreenCollection {
    id: screen

    readonly property real shp: Metrics.STAGE_HEIGHT_PROPORTIONAL
    readonly property real mb: Metrics.MENUBAR_HEIGHT
    readonly property real gap: Math.round(shp * 0.02)

    TeskScreenFrame {
        id: frame

        screen: screen

        Rectangle {
            id: languageBar

            readonly property real iconSize: Math.round(0.3 * height)
            readonly property real tabWidth: 0.4 * width

            width: screen.contentWidth
            height: 1.25 * screen.mb
            color: TeskColor.WHITE

            Row {
                id: toggleGroup

                anchors.horizontalCenter: parent.horizontalCenter
                height: parent.height

                // Delegates reach the screen by id; qmllint 6.4 cannot follow ids into them.
                // qmllint disable unqualified
                Repeater {
                    model: screen.tabs

                    delegate: Item {
                        id: tab

                        required property int index
                        required property var modelData
                        readonly property bool selected: screen.selectedTab === tab.index

                        width: languageBar.tabWidth + (tab.index === 0 ? 1 : 0)
                        height: languageBar.height

                        Row {
                            anchors.centerIn: parent
                            spacing: 0.5 * languageBar.iconSize

                            Image {
                                anchors.verticalCenter: parent.verticalCenter
                                height: languageBar.iconSize
                                fillMode: Image.PreserveAspectFit
                                sourceSize.height: height
                                source: TeskIcons.atlas(tab.modelData.icon)
                            }

                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: tab.modelData.label
                                textFormat: Text.PlainText
                                color: tab.selected ? TeskColor.BLACK : TeskColor.GRAY_TEXT
                                font: TeskFont.font(TeskFont.PrimaryFontLight, 0.27 * languageBar.height)
                            }
                        }

                        Rectangle {
                            visible: tab.index === 0
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            width: 1
                            height: languageBar.iconSize
                            color: Qt.rgba(0, 0, 0, 0.15)
                        }

                        TapSprite {
                            anchors.fill: parent
                            onTapped: screen.onLanguageToggle(tab.index)
                        }
                    }
                }
                // qmllint enable unqualified
            }

            Rectangle {
                id: languageButtonUnderline

                width: 0.4 * languageBar.tabWidth
                height: 1
                y: 0.8 * languageBar.height
                x: toggleGroup.x + (screen.selectedTab + 0.5) * languageBar.tabWidth - width / 2
                color: TeskColor.BLACK

                Behavior on x {
                    NumberAnimation {
                        duration: 500
                        easing.type: Easing.OutCubic
                    }
                }
            }
        }

        Rectangle {
            id: totalBar

            readonly property real textSize: Math.round(0.75 * 0.5 * screen.mb)

            width: screen.contentWidth
            height: screen.totalShown ? 0.5 * screen.mb : 0
            visible: screen.totalShown
            color: TeskColor.BLUE

            Row {
                anchors.centerIn: parent

                Text {
                    id: txtHave

                    text: screen.haveText
                    textFormat: Text.PlainText
                    color: TeskColor.WHITE
                    font: TeskFont.font(TeskFont.PrimaryFontLight, totalBar.textSize)
                }

                Text {
                    text: "/"
                    textFormat: Text.PlainText
                    color: TeskColor.GRAY_DARK
                    font: TeskFont.font(TeskFont.PrimaryFontLight, totalBar.textSize)
                }

                Text {
                    id: txtNeed

                    text: screen.needText
                    textFormat: Text.PlainText
                    color: TeskColor.WHITE
                    font: TeskFont.font(TeskFont.PrimaryFontLight, totalBar.textSize)
                }
            }
        }

        ListView {
            id: contentList

            function place(position) {
                const top = originY - topMargin
                const bottom = Math.max(top, originY + contentHeight + bottomMargin - height)
                return Math.min(Math.max(top + position, top), bottom)
            }

            width: screen.contentWidth
            height: screen.contentHeight - languageBar.height - totalBar.height
            clip: true
            model: screen.treeModel
            reuseItems: true
            spacing: screen.gap
            topMargin: screen.gap
            bottomMargin: screen.gap
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            onContentYChanged: screen.listPosition = contentY - originY + topMargin

            // qmllint disable unqualified
            delegate: Item {
                id: rowItem

                required property var record
                required property bool isBranch
                required property bool isOpen
                required property bool isSelected

                width: ListView.view.width
                height: loader.height

                Loader {
                    id: loader

                    anchors.horizontalCenter: parent.horizontalCenter
                    sourceComponent: rowItem.isBranch ? seriesRow : setRow
                }

                Component {
                    id: seriesRow

                    CollectionSeriesListRendererView {
                        pictures: screen.pictures
                        rowData: rowItem.record
                        isBranch: true
                        isOpen: rowItem.isOpen
                        isSelected: rowItem.isSelected
                        owner: screen.treeModel
                    }
                }

                Component {
                    id: setRow

                    CollectionSetListRendererView {
                        pictures: screen.pictures
                        rowData: rowItem.record
                        isSelected: rowItem.isSelected
                        owner: screen.treeModel
                        onTriggered: item => screen.onTapRow(item)
                    }
                }
            }

            // qmllint enable unqualified

            NumberAnimation {
                id: scrollAnimation

                target: contentList
                property: "contentY"
                duration: 500
                easing.type: Easing.OutCubic
            }
        }
    }

    Connections {
        target: screen

        function onPositionRequested(position, animated) {
            scrollAnimation.stop()
            contentList.forceLayout()
            if (animated) {
                scrollAnimation.to = contentList.place(position)
                scrollAnimation.start()
            } else {
                contentList.contentY = contentList.place(position)
            }
        }
    }
}
