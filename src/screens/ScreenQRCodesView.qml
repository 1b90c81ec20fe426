import QtQuick
import Mirabind

ScreenQRCodes {
    id: screen

    readonly property real shp: Metrics.STAGE_HEIGHT_PROPORTIONAL
    readonly property real mb: Metrics.MENUBAR_HEIGHT
    readonly property real gap: Math.round(shp * 0.02)

    TeskScreenFrame {
        id: frame

        screen: screen

        Rectangle {
            id: actionBar

            readonly property real iconSize: Math.round(0.3 * height)

            width: screen.contentWidth
            height: 1.5 * screen.mb
            color: TeskColor.WHITE

            Row {
                anchors.centerIn: parent
                height: parent.height
                spacing: 0.75 * actionBar.iconSize

                Item {
                    id: btnToggleSelect

                    width: 0.4 * actionBar.width
                    height: actionBar.height

                    Text {
                        anchors.fill: parent
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: screen.selectLabel
                        textFormat: Text.PlainText
                        color: TeskColor.BLACK
                        font: TeskFont.font(screen.selectFace === "" ? TeskFont.PrimaryFont : screen.selectFace, 0.27 * actionBar.height)
                    }

                    TapSprite {
                        anchors.fill: parent
                        onTapped: screen.onTapSelect()
                    }
                }

                // Delegates reach the screen by id; qmllint 6.4 cannot follow ids into them.
                // qmllint disable unqualified
                Repeater {
                    model: screen.actionIcons

                    delegate: Row {
                        id: action

                        required property int index
                        required property string modelData

                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        spacing: 0.75 * actionBar.iconSize

                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 1
                            height: actionBar.iconSize
                            color: Qt.rgba(0, 0, 0, 0.15)
                        }

                        Image {
                            anchors.verticalCenter: parent.verticalCenter
                            width: actionBar.iconSize
                            height: actionBar.iconSize
                            fillMode: Image.PreserveAspectFit
                            sourceSize.width: width
                            source: TeskIcons.atlas(action.modelData)

                            TapSprite {
                                // A finger-sized target around the small icon.
                                anchors.centerIn: parent
                                width: 2 * actionBar.iconSize
                                height: actionBar.height
                                onTapped: screen.onTapAction(action.index)
                            }
                        }
                    }
                }
                // qmllint enable unqualified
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
            height: screen.contentHeight - actionBar.height
            clip: true
            model: screen.listModel
            reuseItems: true
            spacing: screen.gap
            topMargin: screen.gap
            bottomMargin: screen.gap
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            onContentYChanged: screen.listPosition = contentY - originY + topMargin

            delegate: Item {
                id: rowItem

                required property var record
                required property int index

                width: ListView.view.width
                height: codeRow.height

                QRListRendererView {
                    id: codeRow

                    anchors.horizontalCenter: parent.horizontalCenter
                    rowData: rowItem.record
                    index: rowItem.index
                    owner: screen // qmllint disable unqualified
                }
            }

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
