import QtQuick
import Mirabind

// The drawer menu: the user header, the four destination rows and Settings | About.
MainMenu {
    id: mainMenu

    readonly property real stageW: Metrics.stageWidth
    readonly property real stageH: Metrics.stageHeight
    readonly property real shp: Metrics.STAGE_HEIGHT_PROPORTIONAL
    readonly property real menuW: Metrics.MENU_WIDTH
    readonly property real horizontalGap: Math.round(0.05 * stageW)
    readonly property real topPadding: 0.5 * horizontalGap + Metrics.OSMenuHeight
    readonly property real nameSize: Math.round(0.021 * shp)
    readonly property real bottomH: Math.round(0.06 * stageH)

    width: menuW
    height: stageH

    Rectangle {
        anchors.fill: parent
        color: "#464646"
    }

    Column {
        topPadding: mainMenu.topPadding

        Item {
            id: userHeader

            width: mainMenu.menuW
            height: Math.round(0.07 * mainMenu.stageH)

            Row {
                height: parent.height
                leftPadding: mainMenu.horizontalGap
                spacing: mainMenu.horizontalGap

                Item {
                    id: avatar

                    width: userHeader.height
                    height: userHeader.height

                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: TeskColor.WHITE
                        opacity: 0.3
                    }

                    TeskImageLoader {
                        id: imgAvatar

                        anchors.fill: parent
                        cornerRadius: width / 2
                        placeholder: ""
                        source: mainMenu.avatarSource
                    }
                }

                Column {
                    anchors.verticalCenter: parent.verticalCenter

                    Text {
                        id: txtUsername

                        text: mainMenu.username
                        textFormat: Text.PlainText
                        color: TeskColor.WHITE
                        font: TeskFont.font(mainMenu.nameFace, mainMenu.nameSize)
                    }

                    Text {
                        id: txtSubtext

                        width: mainMenu.menuW - 2.5 * avatar.width
                        text: mainMenu.subtext
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        color: TeskColor.WHITE
                        opacity: 0.5
                        font: TeskFont.font(mainMenu.subtextFace, Math.round(0.75 * mainMenu.nameSize))
                    }
                }
            }

            TapSprite {
                anchors.fill: parent
                onTapped: mainMenu.onTapUser()
            }
        }

        Item {
            id: listMenu

            width: mainMenu.menuW
            height: Math.round(0.87 * mainMenu.stageH) - Metrics.OSFooterPadding - mainMenu.topPadding

            Column {
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: mainMenu.horizontalGap
                spacing: mainMenu.horizontalGap

                MenuItemRendererView {
                    index: 0
                    rowData: mainMenu.rows[0]
                    owner: mainMenu
                    isSelected: mainMenu.selectedIndex === 0
                }

                MenuItemRendererView {
                    index: 1
                    rowData: mainMenu.rows[1]
                    owner: mainMenu
                    isSelected: mainMenu.selectedIndex === 1
                }

                MenuItemRendererView {
                    index: 2
                    rowData: mainMenu.rows[2]
                    owner: mainMenu
                    isSelected: mainMenu.selectedIndex === 2
                }

                MenuItemRendererView {
                    index: 3
                    rowData: mainMenu.rows[3]
                    owner: mainMenu
                    isSelected: mainMenu.selectedIndex === 3
                }
            }
        }

        Item {
            id: bottomRow

            width: mainMenu.menuW
            height: mainMenu.bottomH

            Row {
                anchors.centerIn: parent
                spacing: mainMenu.horizontalGap

                MainMenuButton {
                    id: btnSettings

                    width: 0.45 * mainMenu.menuW
                    height: mainMenu.bottomH
                    face: mainMenu.buttonFace
                    gap: mainMenu.horizontalGap

                    iconName: "icon-settings"
                    label: mainMenu.settingsLabel
                    onTapped: mainMenu.onTapSettings()
                }

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 1
                    height: Math.round(0.4 * mainMenu.bottomH)
                    color: TeskColor.WHITE
                    opacity: 0.25
                }

                MainMenuButton {
                    id: btnAbout

                    width: 0.45 * mainMenu.menuW
                    height: mainMenu.bottomH
                    face: mainMenu.buttonFace
                    gap: mainMenu.horizontalGap

                    iconName: "icon-about"
                    label: mainMenu.aboutLabel
                    onTapped: mainMenu.onTapAbout()
                }
            }
        }
    }
}
