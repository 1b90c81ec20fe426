import QtQuick
import Mirabind

ScreenSettings {
    id: screen

    readonly property real stageWidth: Metrics.stageWidth
    readonly property real shp: Metrics.STAGE_HEIGHT_PROPORTIONAL
    readonly property real mb: Metrics.MENUBAR_HEIGHT
    readonly property real ds: TeskFont.DefaultSize
    readonly property real columnWidth: stageWidth - 2 * ds
    readonly property real titleSize: shp * 0.03
    readonly property real descSize: ds * 1.05
    readonly property real spacerLine: ds * 0.75
    readonly property real buttonWidth: columnWidth / 2

    TeskScrollScreenFrame {
        id: frame

        screen: screen

        Column {
            id: content

            width: screen.stageWidth
            topPadding: screen.ds
            spacing: screen.ds

            Text {
                id: titleLanguage

                x: (parent.width - width) / 2
                width: screen.columnWidth
                text: "LANGUAGE"
                textFormat: Text.PlainText
                color: TeskColor.GRAY_DARK
                font: TeskFont.font(screen.statusFace === "" ? TeskFont.PrimaryFont : screen.statusFace, screen.titleSize)
            }

            Item {
                id: langGroup

                x: (parent.width - width) / 2
                readonly property real barHeight: screen.mb * 1.25
                readonly property real gap: Math.round(barHeight * 0.6)
                readonly property real diameter: screen.columnWidth / 12

                width: screen.columnWidth
                height: barHeight

                Row {
                    anchors.centerIn: parent
                    spacing: langGroup.gap

                    Repeater {
                        model: screen.languages

                        delegate: Rectangle {
                            id: flagButton

                            required property var modelData
                            readonly property bool selected: screen.selectedLanguage === flagButton.modelData.code // qmllint disable unqualified

                            width: langGroup.diameter // qmllint disable unqualified
                            height: langGroup.diameter // qmllint disable unqualified
                            radius: width / 2
                            color: selected ? TeskColor.BLUE : "#F1F1F1"

                            Image {
                                anchors.centerIn: parent
                                height: 0.75 * langGroup.gap // qmllint disable unqualified
                                fillMode: Image.PreserveAspectFit
                                sourceSize.height: height
                                source: TeskIcons.atlas(flagButton.modelData.flag)
                            }

                            TapSprite {
                                anchors.fill: parent
                                onTapped: screen.onSelectLanguage(flagButton.modelData.code) // qmllint disable unqualified
                            }
                        }
                    }
                }
            }

            Item { x: (parent.width - width) / 2; width: 1; height: screen.spacerLine * 1 }

            SettingsTitle { x: (parent.width - width) / 2; width: screen.columnWidth; label: screen.titleRefresh; pixelSize: screen.titleSize }
            SettingsDescription { x: (parent.width - width) / 2; width: screen.columnWidth; label: screen.descRefresh; pixelSize: screen.descSize }

            Text {
                id: txtDBLastUpdated

                x: (parent.width - width) / 2
                width: screen.columnWidth
                horizontalAlignment: Text.AlignHCenter
                text: screen.txtDBLastUpdated
                textFormat: Text.PlainText
                color: TeskColor.GRAY_DARK
                font: TeskFont.font(screen.statusFace === "" ? TeskFont.PrimaryFont : screen.statusFace, screen.ds)
            }

            TeskModalButton {
                id: btnRefresh

                x: (parent.width - width) / 2
                width: screen.buttonWidth
                text: screen.btnRefresh.text
                color: TeskColor.GREEN_MONEY
                onClicked: screen.onTapRefresh()
            }

            Item { x: (parent.width - width) / 2; width: 1; height: screen.spacerLine * 2 }

            SettingsTitle { x: (parent.width - width) / 2; width: screen.columnWidth; label: screen.titleCollection; pixelSize: screen.titleSize }

            SettingsSwitchRow {
                id: variantRow

                x: (parent.width - width) / 2
                width: screen.columnWidth
                switchSize: 2 * screen.ds
                label: screen.variantLabel
                checked: screen.variantToggle
                onToggled: on => screen.variantToggle = on
            }

            SettingsSwitchRow {
                id: secretRow

                x: (parent.width - width) / 2
                width: screen.columnWidth
                switchSize: 2 * screen.ds
                label: screen.secretLabel
                checked: screen.secretToggle
                onToggled: on => screen.secretToggle = on
            }

            SettingsDescription { x: (parent.width - width) / 2; width: screen.columnWidth; label: screen.descReset; pixelSize: screen.descSize }

            TeskModalButton {
                id: btnCollection

                x: (parent.width - width) / 2
                width: screen.buttonWidth
                text: screen.btnCollection.text
                color: TeskColor.RED_ERROR
                onClicked: screen.onTapResetCollection()
            }

            Item { x: (parent.width - width) / 2; width: 1; height: screen.spacerLine * 2 }

            SettingsTitle { x: (parent.width - width) / 2; width: screen.columnWidth; label: screen.titleCache; pixelSize: screen.titleSize }
            SettingsDescription { x: (parent.width - width) / 2; width: screen.columnWidth; label: screen.descCache; pixelSize: screen.descSize }

            SettingsSwitchRow {
                id: cacheRow

                x: (parent.width - width) / 2
                width: screen.columnWidth
                switchSize: 2 * screen.ds
                label: screen.cacheLabel
                checked: screen.cacheToggle
                onToggled: on => screen.cacheToggle = on
            }

            Text {
                id: txtCacheSize

                x: (parent.width - width) / 2
                width: screen.columnWidth
                horizontalAlignment: Text.AlignHCenter
                text: screen.txtCacheSize
                textFormat: Text.PlainText
                color: TeskColor.GRAY_DARK
                font: TeskFont.font(screen.statusFace === "" ? TeskFont.PrimaryFont : screen.statusFace, screen.ds)
            }

            TeskModalButton {
                id: btnCache

                x: (parent.width - width) / 2
                width: screen.buttonWidth
                text: screen.btnCache.text
                color: TeskColor.BLUE
                onClicked: screen.onTapCache()
            }

            // The bottom padding.
            Item { x: (parent.width - width) / 2; width: 1; height: screen.mb - screen.ds }
        }
    }
}
