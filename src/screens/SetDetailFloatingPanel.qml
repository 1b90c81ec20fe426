import QtQuick
import Mirabind

// The panel floating over the bottom of the cards: switch between grid and list, and select or
// clear all the cards shown. It fades out while the list moves.
Item {
    id: floatingPanel

    required property ScreenSetDetail screen
    property bool listMoving: false

    readonly property real unit: Math.round(height * 0.35)

    width: 0.9 * screen.contentWidth
    height: Math.round(Metrics.stageHeight * 0.06)
    opacity: listMoving ? 0 : 1

    Behavior on opacity {
        NumberAnimation { duration: floatingPanel.listMoving ? 500 : 750 }
    }

    Rectangle {
        anchors.fill: parent
        radius: Math.round(floatingPanel.height * 0.1) / 2
        color: Qt.rgba(1, 1, 1, 0.85)
        border.color: Qt.rgba(0, 0.71, 1, 0.5)
        border.width: 1
    }

    Row {
        anchors.centerIn: parent

        Item {
            id: btnToggleView

            width: Math.round(floatingPanel.width * 0.4)
            height: floatingPanel.height

            Image {
                id: toggleIcon

                anchors.verticalCenter: parent.verticalCenter
                height: floatingPanel.unit
                width: height
                sourceSize.height: height
                source: TeskIcons.tinted(floatingPanel.screen.gridView ? "icon-toggle-list" : "icon-toggle-grid", TeskColor.BLUE)
            }

            Text {
                x: toggleIcon.width + floatingPanel.unit
                anchors.verticalCenter: parent.verticalCenter
                text: floatingPanel.screen.toggleViewText
                textFormat: Text.PlainText
                color: TeskColor.BLACK
                font: TeskFont.font(TeskFont.PrimaryFont, 0.85 * floatingPanel.unit)
            }

            TapSprite {
                anchors.fill: parent
                onTapped: floatingPanel.screen.onTapToggle()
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
            height: floatingPanel.height

            Text {
                x: floatingPanel.unit
                anchors.verticalCenter: parent.verticalCenter
                text: floatingPanel.screen.selectText
                textFormat: Text.PlainText
                color: TeskColor.BLACK
                font: TeskFont.font(TeskFont.PrimaryFont, 0.85 * floatingPanel.unit)
            }

            Image {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                height: 1.25 * floatingPanel.unit
                width: height
                sourceSize.height: height
                source: floatingPanel.screen.selectAllForm ? TeskIcons.tinted("icon-check", TeskColor.BLUE)
                                                           : TeskIcons.tinted("icon-check", TeskColor.BLACK, 0.15)
            }

            TapSprite {
                anchors.fill: parent
                onTapped: floatingPanel.screen.onTapSelect()
            }
        }
    }
}
