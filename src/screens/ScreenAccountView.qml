import QtQuick
import Mirabind

ScreenAccount {
    id: screen

    readonly property real shp: Metrics.STAGE_HEIGHT_PROPORTIONAL
    readonly property real mb: Metrics.MENUBAR_HEIGHT
    readonly property real barH: 2 * mb
    readonly property real avatarA: Math.round(0.75 * barH)
    readonly property real barP: (barH - avatarA) / 2
    readonly property real textF: Math.round(0.35 * avatarA)
    readonly property real sectionH: Math.round(0.045 * shp)
    readonly property real pageW: 0.9 * contentWidth
    readonly property real g: Math.round(0.02 * shp)
    readonly property real controlH: Math.round(0.075 * shp)
    readonly property int secretHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhHiddenText

    TeskScreenFrame {
        id: frame

        screen: screen

        Rectangle {
            width: screen.contentWidth
            height: 2
            color: TeskColor.BLACK
            opacity: 0.1
        }

        Rectangle {
            id: accountBar

            width: screen.contentWidth
            height: screen.barH
            color: TeskColor.GRAY_LIGHT

            Row {
                x: 2 * screen.barP
                y: screen.barP
                spacing: 2 * screen.barP

                Item {
                    id: avatarFrame

                    width: screen.avatarA
                    height: screen.avatarA

                    RoundedRectangle {
                        anchors.fill: parent
                        cornerSize: screen.avatarA
                        borderColor: TeskColor.BLACK
                        borderAlpha: 0.5
                    }

                    TeskImageLoader {
                        id: imgAvatar

                        anchors.centerIn: parent
                        width: screen.avatarA - 2
                        height: screen.avatarA - 2
                        cornerRadius: width / 2
                        placeholder: ""
                        source: screen.avatarUrl
                    }

                    Image {
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        height: Math.round(0.3 * screen.avatarA)
                        fillMode: Image.PreserveAspectFit
                        sourceSize.height: height
                        source: TeskIcons.atlas("icon-camera")
                    }

                    TapSprite {
                        anchors.fill: parent
                        onTapped: screen.onTapAvatar()
                    }
                }

                Column {
                    width: screen.contentWidth - (screen.avatarA - 2) - 3 * screen.barP
                    height: screen.avatarA

                    Text {
                        id: txtUsername

                        width: parent.width
                        height: parent.height / 2
                        verticalAlignment: Text.AlignBottom
                        elide: Text.ElideRight
                        text: screen.usernameText
                        textFormat: Text.PlainText
                        color: TeskColor.GRAY_DARK
                        font: TeskFont.font(screen.usernameFace, screen.textF)
                    }

                    Text {
                        id: txtSubtitle

                        width: parent.width
                        height: parent.height / 2
                        verticalAlignment: Text.AlignTop
                        elide: Text.ElideRight
                        text: screen.subtitleText
                        textFormat: Text.PlainText
                        color: TeskColor.GRAY_TEXT
                        font: TeskFont.font(screen.subtitleFace, 0.7 * screen.textF)
                    }
                }
            }
        }

        Rectangle {
            width: screen.contentWidth
            height: 2
            color: TeskColor.BLACK
            opacity: 0.1
        }

        Item {
            width: screen.contentWidth
            height: 2 * 0.75 * TeskFont.DefaultSize
        }

        Column {
            id: sectionToggle

            readonly property real tabW: Math.round(0.45 * screen.contentWidth)

            width: screen.contentWidth

            Rectangle {
                width: screen.contentWidth
                height: screen.sectionH
                color: TeskColor.WHITE

                Text {
                    x: (screen.contentWidth - sectionToggle.tabW) / 2
                    width: sectionToggle.tabW
                    height: parent.height
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: screen.text("account.title_info").text
                    textFormat: Text.PlainText
                    color: screen.selectedSection === 0 ? TeskColor.BLACK : "#7F7F7F"
                    font: TeskFont.font(screen.selectedSection === 0 ? TeskFont.PrimaryFont : TeskFont.PrimaryFontLight,
                                        Math.round(0.45 * screen.sectionH))

                    TapSprite {
                        anchors.fill: parent
                        onTapped: screen.onToggleChange(0)
                    }
                }
            }

            Item {
                width: screen.contentWidth
                height: 0.2 * screen.sectionH

                Rectangle {
                    width: sectionToggle.tabW / 2
                    height: 0.4 * parent.height
                    x: (screen.contentWidth - sectionToggle.tabW) / 2 + sectionToggle.tabW / 2 - width / 2
                    visible: screen.selectedSection === 0
                    color: TeskColor.BLACK
                }
            }
        }

        Flickable {
            id: subContentList

            width: screen.contentWidth
            height: Math.max(0, screen.height - frame.contentTop - y)
            contentWidth: width
            contentHeight: page.height + 2 * page.y
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: page

                x: (screen.contentWidth - width) / 2
                y: 0.05 * screen.contentWidth
                width: screen.pageW
                spacing: 2 * screen.g

                Column {
                    spacing: screen.g

                    TeskModalTextInput {
                        id: txtEmail

                        fieldWidth: screen.pageW
                        fieldHeight: screen.controlH
                        prompt: screen.text("account.change_email").text
                        fieldIcon: "icon-email"
                        textEditorProperties: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                        text: screen.email
                        onTextChanged: screen.email = text
                        onAccepted: screen.onTapUpdate()
                    }

                    TeskModalTextInput {
                        id: txtPassword

                        fieldWidth: screen.pageW
                        fieldHeight: screen.controlH
                        prompt: screen.text("account.new_password").text
                        fieldIcon: "icon-password"
                        isPassword: true
                        textEditorProperties: screen.secretHints
                        text: screen.password
                        onTextChanged: screen.password = text
                        onAccepted: screen.onTapUpdate()
                    }

                    TeskModalTextInput {
                        id: txtPasswordConfirm

                        fieldWidth: screen.pageW
                        fieldHeight: screen.controlH
                        prompt: screen.text("account.confirm_password").text
                        fieldIcon: "icon-password"
                        isPassword: true
                        textEditorProperties: screen.secretHints
                        text: screen.passwordConfirm
                        onTextChanged: screen.passwordConfirm = text
                        onAccepted: screen.onTapUpdate()
                    }

                    TeskModalButton {
                        id: btnUpdate

                        width: screen.pageW
                        height: screen.controlH
                        color: TeskColor.BLUE
                        text: screen.text("account.update_info").text
                        onClicked: screen.onTapUpdate()
                    }
                }

                Column {
                    spacing: screen.g / 2

                    Text {
                        width: screen.pageW
                        wrapMode: Text.WordWrap
                        text: screen.text("account.title_link_accounts").text
                        textFormat: Text.PlainText
                        color: TeskColor.GRAY_DARK
                        font: TeskFont.font(TeskFont.PrimaryFont, 0.03 * screen.shp)
                    }

                    Text {
                        width: screen.pageW
                        wrapMode: Text.WordWrap
                        horizontalAlignment: Text.AlignHCenter
                        text: screen.text("account.title_link_accounts_desc").text
                        textFormat: Text.PlainText
                        color: TeskColor.BLACK
                        font: TeskFont.font(TeskFont.PrimaryFontLight, 1.05 * TeskFont.DefaultSize)
                    }

                    TeskModalButton {
                        id: btnApple

                        width: screen.pageW
                        height: screen.controlH
                        visible: screen.appleOffered
                        opacity: screen.appleLinked ? 0.4 : 1
                        color: TeskColor.BLACK
                        roundedCorners: true
                        iconName: "logo-apple"
                        text: screen.text("account.apple_link_confirm_title").text
                        onClicked: screen.onTapApple()
                    }
                }

                Column {
                    spacing: screen.g / 2

                    Text {
                        width: screen.pageW
                        wrapMode: Text.WordWrap
                        text: screen.text("account.delete_account").text
                        textFormat: Text.PlainText
                        color: TeskColor.GRAY_DARK
                        font: TeskFont.font(TeskFont.PrimaryFont, 0.03 * screen.shp)
                    }

                    Text {
                        width: screen.pageW
                        wrapMode: Text.WordWrap
                        horizontalAlignment: Text.AlignHCenter
                        text: screen.text("account.delete_account_prompt").text
                        textFormat: Text.PlainText
                        color: TeskColor.BLACK
                        font: TeskFont.font(TeskFont.PrimaryFontLight, 1.05 * TeskFont.DefaultSize)
                    }

                    TeskModalButton {
                        id: btnDelete

                        width: screen.pageW
                        height: screen.controlH
                        color: TeskColor.RED_ERROR
                        text: screen.deleteButtonText
                        onClicked: screen.onTapDeleteAccount()
                    }
                }
            }
        }
    }
}
