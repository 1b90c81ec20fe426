import QtQuick
import Mirabind

ModalResetCollection {
    id: modal

    TeskFormFrame {
        id: frame

        form: modal

        formFields: TeskModalTextInput {
            id: txtPassword

            fieldWidth: modal.contentWidth
            fieldHeight: modal.buttonHeight
            isPassword: true
            fieldIcon: "icon-password"
            text: modal.password
            onTextChanged: modal.password = text
            onAccepted: modal.onTapReset()
        }

        buttons: [
            TeskModalButton {
                id: btnReset

                width: modal.contentWidth
                height: modal.buttonHeight
                roundedCorners: true
                color: TeskColor.RED_ERROR
                text: modal.resetText
                onClicked: modal.onTapReset()
            },

            TeskModalButton {
                id: btnCancel

                width: modal.contentWidth
                height: modal.buttonHeight
                roundedCorners: true
                color: TeskColor.WHITE
                textColor: TeskColor.GRAY_TEXT
                text: modal.cancelText
                onClicked: modal.onTapCancel()
            }
        ]

        Text {
            width: modal.contentWidth
            text: modal.titleText
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: TeskColor.RED_ERROR
            font: TeskFont.font(TeskFont.PrimaryFont, 0.035 * Metrics.STAGE_HEIGHT_PROPORTIONAL)
        }

        Text {
            width: modal.contentWidth
            text: modal.descriptionText
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            lineHeight: 1.15
            color: TeskColor.GRAY_DARK
            font: TeskFont.font(TeskFont.PrimaryFontLight, 0.02 * Metrics.STAGE_HEIGHT_PROPORTIONAL)
        }
    }

    Connections {
        target: modal

        function onFocusRequested() { txtPassword.txtInput.forceActiveFocus() }
    }
}
