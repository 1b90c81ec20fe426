import QtQuick
import Mirabind

TeskMenuBar {
    id: bar

    readonly property real barHeight: Metrics.MENUBAR_HEIGHT
    readonly property real stageWidth: Metrics.stageWidth
    readonly property var rightIcons: ({
        "search": TeskIcons.atlas("icon-search"),
        "camera": TeskIcons.atlas("icon-camera"),
        "settings": TeskIcons.tinted("icon-settings", TeskColor.GRAY_TEXT),
        "logout": TeskIcons.tinted("icon-logout", TeskColor.RED_ERROR)
    })

    width: stageWidth
    height: barHeight

    Rectangle {
        anchors.fill: parent
        color: TeskColor.WHITE
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: TeskColor.BLACK
        opacity: 0.06
    }

    Item {
        id: btnMenu

        width: bar.barHeight
        height: bar.barHeight

        Image {
            anchors.centerIn: parent
            height: Math.round(0.28 * bar.barHeight)
            fillMode: Image.PreserveAspectFit
            sourceSize.height: height
            source: TeskIcons.tinted("icon-menu", TeskColor.GRAY_TEXT, 0.8)
        }

        TapSprite {
            anchors.fill: parent
            onTapped: bar.onTapMenu()
        }
    }

    Text {
        id: txtTitle

        x: bar.barHeight
        width: bar.stageWidth - 2 * bar.barHeight
        height: bar.barHeight
        text: bar.title.toUpperCase()
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: TeskColor.GRAY_DARK
        font: TeskFont.font(bar.titleFace, Math.round(0.45 * bar.barHeight))

        TapSprite {
            anchors.fill: parent
            onTapped: bar.onTapTitle()
        }
    }

    Item {
        id: btnRight

        anchors.right: parent.right
        width: bar.barHeight
        height: bar.barHeight
        visible: bar.rightMenuButton !== ""

        Image {
            anchors.centerIn: parent
            height: Math.round(0.45 * bar.barHeight)
            fillMode: Image.PreserveAspectFit
            sourceSize.height: height
            source: bar.rightIcons[bar.rightMenuButton] || ""
        }

        TapSprite {
            anchors.fill: parent
            onTapped: bar.onTapRightButton()
        }
    }

    Rectangle {
        id: searchGroup

        readonly property real gap: Math.round(0.025 * width)

        width: Math.round(bar.stageWidth)
        height: bar.barHeight
        color: TeskColor.WHITE
        visible: bar.searchShown

        Row {
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: Math.round(0.05 * searchGroup.width)
            spacing: searchGroup.gap

            Rectangle {
                id: searchField

                anchors.verticalCenter: parent.verticalCenter
                width: 0.75 * searchGroup.width
                height: 0.7 * bar.barHeight
                radius: Math.round(0.1 * height)
                color: TeskColor.GRAY_LIGHT

                Image {
                    id: searchIcon

                    x: searchGroup.gap
                    anchors.verticalCenter: parent.verticalCenter
                    height: searchField.height / 2
                    fillMode: Image.PreserveAspectFit
                    sourceSize.height: height
                    source: TeskIcons.atlas("icon-search")
                }

                TextInput {
                    id: txtSearch

                    x: searchIcon.x + searchIcon.width * 1.5
                    width: searchField.width - x - searchGroup.gap
                    anchors.verticalCenter: parent.verticalCenter
                    text: bar.searchText
                    color: TeskColor.GRAY_DARK
                    clip: true
                    font: TeskFont.font(bar.searchFace, 0.45 * searchField.height)
                    inputMethodHints: Qt.ImhNoPredictiveText
                    EnterKey.type: Qt.EnterKeySearch
                    onTextChanged: bar.searchText = text
                    onAccepted: bar.onSearchAccepted()

                    Text {
                        anchors.fill: parent
                        visible: txtSearch.text === ""
                        text: bar.prompt
                        textFormat: Text.PlainText
                        color: TeskColor.GRAY_TEXT
                        verticalAlignment: Text.AlignVCenter
                        font: TeskFont.font(bar.promptFace, 0.45 * searchField.height)
                    }
                }
            }

            Item {
                id: btnCancel

                width: 0.15 * searchGroup.width
                height: bar.barHeight

                Text {
                    anchors.centerIn: parent
                    text: bar.cancelLabel
                    textFormat: Text.PlainText
                    color: TeskColor.BLACK
                    font: TeskFont.font(bar.cancelFace, 0.3 * bar.barHeight)
                }

                TapSprite {
                    anchors.fill: parent
                    onTapped: bar.hideSearch()
                }
            }
        }
    }

    Connections {
        target: bar

        function onSearchFocusRequested(focus) {
            if (focus) {
                // The focus opens the soft keyboard.
                txtSearch.forceActiveFocus()
            } else {
                // Losing the focus closes the soft keyboard.
                txtSearch.focus = false
            }
        }
    }
}
