import QtQuick
import Mirabind

ModalResetCollection {
    id: modal

    TeskFormTitle {
        width: modal.contentWidth
        text: modal.titleText
        color: TeskColor.RED_ERROR
    }

    TeskFormDescription {
        width: modal.contentWidth
        text: modal.descriptionText
        color: TeskColor.GRAY_DARK
    }

    TeskModalTextInput {
        id: txtPassword

        fieldWidth: modal.contentWidth
        fieldHeight: modal.buttonHeight
        isPassword: true
        fieldIcon: "icon-password"
        text: modal.password
        onTextChanged: modal.password = text
        onAccepted: modal.onTapReset()
    }

    Column {
        spacing: modal.cornerSize / 4

        TeskModalButton {
            width: modal.contentWidth
            height: modal.buttonHeight
            roundedCorners: true
            color: TeskColor.RED_ERROR
            text: modal.resetText
            onClicked: modal.onTapReset()
        }

        TeskModalButton {
            width: modal.contentWidth
            height: modal.buttonHeight
            roundedCorners: true
            color: "#FFFFFF"
            textColor: "#AAAAAA"
            text: modal.cancelText
            onClicked: modal.onTapCancel()
        }
    }

    Connections {
        target: modal

        function onFocusRequested() { txtPassword.txtInput.forceActiveFocus() }
    }
}
