import QtQuick
import Mirabind

ModalRegisterApple {
    id: modal

    readonly property real shp: Metrics.STAGE_HEIGHT_PROPORTIONAL
    readonly property real fieldHeight: Math.round(0.07 * shp)

    TeskModalFrame {
        id: frame

        dialog: modal

        Text {
            width: modal.contentWidth
            wrapMode: Text.WordWrap
            text: "Enter a username to use for your new account"
            textFormat: Text.PlainText
            color: TeskColor.GRAY_DARK
            font: TeskFont.font(TeskFont.LatoBold, Math.round(0.02 * modal.shp))
        }

        TeskModalTextInput {
            id: txtUsername

            x: (parent.width - width) / 2
            fieldWidth: modal.contentWidth
            fieldHeight: modal.fieldHeight
            prompt: "Username"
            fieldIcon: "icon-username"
            restrict: "a-zA-Z0-9_"
            maxChars: 12
            text: modal.username
            onTextChanged: modal.username = text
            onAccepted: modal.doSubmit()
        }

        TeskModalButton {
            id: btnLogin

            width: modal.contentWidth
            height: modal.fieldHeight
            color: TeskColor.BLACK
            roundedCorners: true
            text: "Create Account"
            onClicked: modal.doSubmit()
        }
    }
}
