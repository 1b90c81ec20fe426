import QtQuick
import Mirabind

ModalForgot {
    id: modal

    readonly property real shp: Metrics.STAGE_HEIGHT_PROPORTIONAL
    readonly property real fieldHeight: Math.round(0.07 * shp)
    readonly property real groupGap: 0.5 * modal.cornerSize

    TeskModalFrame {
        id: frame

        dialog: modal

        Image {
            width: modal.contentWidth
            height: Math.round(0.9 * modal.contentWidth * implicitHeight / Math.max(implicitWidth, 1))
            fillMode: Image.PreserveAspectFit
            source: TeskIcons.atlas("logo")
        }

        AccountTabBar {
            id: tabToggleGroup

            x: (parent.width - width) / 2
            barWidth: modal.contentWidth
            label0: modal.text("account.reset_tab_request")
            label1: modal.text("account.login_with_code")
            selectedIndex: modal.selectedTab
            onTabTapped: (index) => modal.selectTab(index)
        }

        Item {
            id: formContainer

            width: modal.contentWidth
            height: modal.selectedTab === 0 ? requestGroup.height : resetGroup.height

            Column {
                id: requestGroup

                visible: modal.selectedTab === 0
                spacing: modal.groupGap

                Text {
                    width: modal.contentWidth
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    text: modal.text("account.request_code_prompt").text
                    textFormat: Text.PlainText
                    color: TeskColor.GRAY_DARK
                    font: TeskFont.font(TeskFont.PrimaryFontLight, 0.3 * modal.fieldHeight)
                }

                Column {
                    spacing: modal.groupGap / 2

                    TeskModalTextInput {
                        id: txtRequestUsername

                        fieldWidth: modal.contentWidth
                        fieldHeight: modal.fieldHeight
                        prompt: modal.text("account.username").text
                        fieldIcon: "icon-username"
                        restrict: "a-zA-Z0-9_"
                        maxChars: 12
                        text: modal.requestUsername
                        onTextChanged: modal.requestUsername = text
                        onAccepted: modal.doForgot()
                    }

                    OrSeparator {
                        width: modal.contentWidth
                    }

                    TeskModalTextInput {
                        id: txtRequestEmail

                        fieldWidth: modal.contentWidth
                        fieldHeight: modal.fieldHeight
                        prompt: modal.text("account.email").text
                        fieldIcon: "icon-email"
                        textEditorProperties: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                        text: modal.requestEmail
                        onTextChanged: modal.requestEmail = text
                        onAccepted: modal.doForgot()
                    }
                }

                TeskModalButton {
                    width: modal.contentWidth
                    height: modal.fieldHeight
                    roundedCorners: true
                    text: modal.text("account.request_code").text
                    onClicked: modal.doForgot()
                }
            }

            Column {
                id: resetGroup

                visible: modal.selectedTab === 1
                spacing: modal.groupGap

                Text {
                    width: modal.contentWidth
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    text: modal.text("account.login_code_prompt").text
                    textFormat: Text.PlainText
                    color: TeskColor.GRAY_DARK
                    font: TeskFont.font(TeskFont.PrimaryFontLight, 0.3 * modal.fieldHeight)
                }

                Column {
                    spacing: modal.groupGap / 2

                    TeskModalTextInput {
                        id: txtResetUsername

                        fieldWidth: modal.contentWidth
                        fieldHeight: modal.fieldHeight
                        prompt: modal.text("account.username").text
                        fieldIcon: "icon-username"
                        restrict: "a-zA-Z0-9_"
                        maxChars: 12
                        text: modal.resetUsername
                        onTextChanged: modal.resetUsername = text
                        onAccepted: modal.doLogin()
                    }

                    TeskModalTextInput {
                        id: txtResetCode

                        fieldWidth: modal.contentWidth
                        fieldHeight: modal.fieldHeight
                        prompt: modal.text("account.login_code").text
                        fieldIcon: "icon-password"
                        restrict: "0-9"
                        maxChars: 12
                        textEditorProperties: Qt.ImhDigitsOnly | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                        text: modal.resetCode
                        onTextChanged: modal.resetCode = text
                        onAccepted: modal.doLogin()
                    }
                }

                TeskModalButton {
                    width: modal.contentWidth
                    height: modal.fieldHeight
                    roundedCorners: true
                    text: modal.text("account.login_with_code").text
                    onClicked: modal.doLogin()
                }
            }
        }
    }
}
