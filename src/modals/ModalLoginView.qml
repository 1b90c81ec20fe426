import QtQuick
import Mirabind

ModalLogin {
    id: modal

    readonly property real shp: Metrics.STAGE_HEIGHT_PROPORTIONAL
    readonly property real fieldHeight: Math.round(0.07 * shp)
    readonly property real groupGap: 0.5 * modal.cornerSize
    readonly property int secretHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhHiddenText

    TeskModalFrame {
        id: frame

        dialog: modal

        Image {
            id: logo

            width: modal.contentWidth
            height: 0.14 * modal.shp
            fillMode: Image.PreserveAspectFit
            sourceSize.height: height
            source: TeskIcons.atlas("logo")
        }

        AccountTabBar {
            id: tabToggleGroup

            x: (parent.width - width) / 2
            barWidth: modal.contentWidth
            label0: modal.text("account.login")
            label1: modal.text("account.signup")
            selectedIndex: modal.selectedTab
            onTabTapped: (index) => modal.selectTab(index)
        }

        Item {
            id: formContainer

            width: modal.contentWidth
            height: modal.selectedTab === 0 ? loginGroup.height : registerGroup.height

            Column {
                id: loginGroup

                visible: modal.selectedTab === 0
                spacing: modal.groupGap

                TeskModalButton {
                    width: modal.contentWidth
                    height: modal.fieldHeight
                    visible: modal.appleOffered
                    color: TeskColor.BLACK
                    roundedCorners: true
                    iconName: "logo-apple"
                    text: modal.text("account.login_with_apple").text
                    onClicked: modal.onTapApple()
                }

                OrSeparator {
                    width: modal.contentWidth
                    visible: modal.appleOffered
                }

                Column {
                    spacing: modal.groupGap / 2

                    TeskModalTextInput {
                        id: txtUsername

                        fieldWidth: modal.contentWidth
                        fieldHeight: modal.fieldHeight
                        prompt: modal.text("account.username").text
                        fieldIcon: "icon-username"
                        restrict: "a-zA-Z0-9_"
                        maxChars: 12
                        text: modal.username
                        onTextChanged: modal.username = text
                        onAccepted: modal.doLogin()
                    }

                    TeskModalTextInput {
                        id: txtPassword

                        fieldWidth: modal.contentWidth
                        fieldHeight: modal.fieldHeight
                        prompt: modal.text("account.password").text
                        fieldIcon: "icon-password"
                        isPassword: true
                        textEditorProperties: modal.secretHints
                        text: modal.password
                        onTextChanged: modal.password = text
                        onAccepted: modal.doLogin()
                    }
                }

                Text {
                    id: btnForgot

                    width: modal.contentWidth
                    height: Math.round(0.0175 * modal.shp)
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    text: modal.text("account.forgotpass").text
                    textFormat: Text.PlainText
                    color: TeskColor.GRAY_TEXT
                    font: TeskFont.font(TeskFont.PrimaryFont, Math.round(0.0175 * modal.shp))

                    TapSprite {
                        anchors.fill: parent
                        onTapped: modal.doForgot()
                    }
                }

                TeskModalButton {
                    id: btnLogin

                    width: modal.contentWidth
                    height: modal.fieldHeight
                    roundedCorners: true
                    text: modal.text("account.login").text
                    onClicked: modal.doLogin()
                }
            }

            Column {
                id: registerGroup

                visible: modal.selectedTab === 1
                spacing: modal.groupGap

                TeskModalButton {
                    width: modal.contentWidth
                    height: modal.fieldHeight
                    visible: modal.appleOffered
                    color: TeskColor.BLACK
                    roundedCorners: true
                    iconName: "logo-apple"
                    text: modal.text("account.login_with_apple").text
                    onClicked: modal.onTapApple()
                }

                OrSeparator {
                    width: modal.contentWidth
                    visible: modal.appleOffered
                }

                Column {
                    spacing: modal.groupGap / 2

                    TeskModalTextInput {
                        id: txtRegUsername

                        fieldWidth: modal.contentWidth
                        fieldHeight: modal.fieldHeight
                        prompt: modal.text("account.username").text
                        fieldIcon: "icon-username"
                        restrict: "a-zA-Z0-9_"
                        maxChars: 12
                        text: modal.regUsername
                        onTextChanged: modal.regUsername = text
                        onAccepted: modal.doRegister()
                    }

                    TeskModalTextInput {
                        id: txtRegEmail

                        fieldWidth: modal.contentWidth
                        fieldHeight: modal.fieldHeight
                        prompt: modal.text("account.email").text
                        fieldIcon: "icon-email"
                        textEditorProperties: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                        text: modal.regEmail
                        onTextChanged: modal.regEmail = text
                        onAccepted: modal.doRegister()
                    }

                    TeskModalTextInput {
                        id: txtRegPassword

                        fieldWidth: modal.contentWidth
                        fieldHeight: modal.fieldHeight
                        prompt: modal.text("account.password").text
                        fieldIcon: "icon-password"
                        isPassword: true
                        textEditorProperties: modal.secretHints
                        text: modal.regPassword
                        onTextChanged: modal.regPassword = text
                        onAccepted: modal.doRegister()
                    }
                }

                TeskModalButton {
                    id: btnRegister

                    width: modal.contentWidth
                    height: modal.fieldHeight
                    roundedCorners: true
                    text: modal.text("account.create_account").text
                    onClicked: modal.doRegister()
                }
            }
        }
    }
}
