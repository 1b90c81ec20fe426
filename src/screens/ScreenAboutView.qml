import QtQuick
import Mirabind

ScreenAbout {
    id: screen

    readonly property real stageWidth: Metrics.stageWidth
    readonly property real shp: Metrics.STAGE_HEIGHT_PROPORTIONAL
    readonly property real ds: TeskFont.DefaultSize
    readonly property real columnWidth: stageWidth - 2 * ds
    readonly property real titleSize: shp * 0.03
    readonly property real descSize: ds * 1.05
    readonly property real iconHeight: 4 * ds

    component AboutTitle: SettingsTitle {
        textColor: TeskColor.ORANGE
    }

    component PlainLine: Text {
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        color: TeskColor.GRAY_TEXT
    }

    component DebugGroup: Column {
        id: group

        required property LocalizedText title
        property real titleSize
        property real columnWidth
        property real gap

        signal send()

        width: group.columnWidth
        spacing: group.gap

        AboutTitle { x: (parent.width - width) / 2; width: group.columnWidth; pixelSize: group.titleSize; label: group.title }

        TeskModalButton {
            x: (parent.width - width) / 2
            width: 0.8 * group.columnWidth
            text: "Send Debug Log"
            color: TeskColor.RED_ERROR
            onClicked: group.send()
        }
    }

    component ContactIcon: Image {
        id: icon

        signal tapped()

        fillMode: Image.PreserveAspectFit
        sourceSize.height: height

        TapSprite {
            anchors.fill: parent
            onTapped: icon.tapped()
        }
    }

    TeskScreenFrame {
        id: frame

        screen: screen

        Flickable {
            id: page

            width: screen.contentWidth
            height: screen.contentHeight
            contentWidth: width
            contentHeight: column.height
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: column

                width: screen.stageWidth
                topPadding: screen.ds
                spacing: screen.ds

                AboutTitle { x: (parent.width - width) / 2; width: screen.columnWidth; pixelSize: screen.titleSize; label: screen.aboutTitle }
                SettingsDescription { x: (parent.width - width) / 2; width: screen.columnWidth; pixelSize: screen.descSize; label: screen.aboutMain }
                SettingsDescription { x: (parent.width - width) / 2; width: screen.columnWidth; pixelSize: screen.descSize; label: screen.versionLine }
                Item { x: (parent.width - width) / 2; width: 1; height: 0.75 * screen.ds }
                AboutTitle { x: (parent.width - width) / 2; width: screen.columnWidth; pixelSize: screen.titleSize; label: screen.privacyTitle }
                PlainLine { x: (parent.width - width) / 2; width: screen.columnWidth; font: TeskFont.font(TeskFont.Lato, screen.descSize); text: "To learn how we process your data, please visit:" }

                TeskModalButton {
                    x: (parent.width - width) / 2
                    width: screen.columnWidth / 2
                    text: "PRIVACY POLICY"
                    color: TeskColor.BLACK
                    onClicked: screen.onTapPrivacy()
                }

                PlainLine { x: (parent.width - width) / 2; width: screen.columnWidth; font: TeskFont.font(TeskFont.Lato, screen.descSize); text: "To read the terms that govern the use of this app, please visit:" }

                TeskModalButton {
                    x: (parent.width - width) / 2
                    width: screen.columnWidth / 2
                    text: "TERMS OF USE"
                    color: TeskColor.BLACK
                    onClicked: screen.onTapTerms()
                }

                AboutTitle { x: (parent.width - width) / 2; width: screen.columnWidth; pixelSize: screen.titleSize; label: screen.contactTitle }
                SettingsDescription { x: (parent.width - width) / 2; width: screen.columnWidth; pixelSize: screen.descSize; label: screen.contactDesc }
                DebugGroup {
                    x: (parent.width - width) / 2
                    visible: screen.debugSlot === ScreenAbout.BeforeIcons
                    gap: screen.ds
                    columnWidth: screen.columnWidth
                    titleSize: screen.titleSize
                    title: screen.debugTitle
                    onSend: screen.onTapSendDebugLog()
                }

                Row {
                    id: contactIcons

                    x: (parent.width - width) / 2
                    spacing: 0.4 * screen.iconHeight

                    ContactIcon { height: screen.iconHeight; source: TeskIcons.atlas("contact-email"); onTapped: screen.onTapContact(ScreenAbout.Email) }
                    ContactIcon { height: screen.iconHeight; source: TeskIcons.atlas("contact-facebook"); onTapped: screen.onTapContact(ScreenAbout.Facebook) }
                    ContactIcon { height: screen.iconHeight; source: TeskIcons.atlas("contact-twitter"); onTapped: screen.onTapContact(ScreenAbout.Twitter) }
                    ContactIcon { height: screen.iconHeight; source: TeskIcons.atlas("contact-messenger"); onTapped: screen.onTapContact(ScreenAbout.Messenger) }
                }

                DebugGroup {
                    x: (parent.width - width) / 2
                    visible: screen.debugSlot === ScreenAbout.AfterIcons
                    gap: screen.ds
                    columnWidth: screen.columnWidth
                    titleSize: screen.titleSize
                    title: screen.debugTitle
                    onSend: screen.onTapSendDebugLog()
                }

                SettingsDescription {
                    id: txtCopyright

                    x: (parent.width - width) / 2
                    width: screen.columnWidth
                    pixelSize: screen.descSize
                    label: screen.copyright

                    TapSprite {
                        anchors.fill: parent
                        onTapped: screen.onTapCopyright()
                    }
                }

                Item { x: (parent.width - width) / 2; width: 1; height: screen.ds }
            }
        }
    }
}
