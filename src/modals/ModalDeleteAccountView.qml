import QtQuick
import Mirabind

ModalDeleteAccount {
    id: modal

    readonly property real shp: Metrics.STAGE_HEIGHT_PROPORTIONAL

    TeskFormFrame {
        id: frame

        form: modal

        Text {
            width: modal.contentWidth
            text: modal.titleText
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: TeskColor.RED_ERROR
            font: TeskFont.font(TeskFont.PrimaryFont, 0.035 * modal.shp)
        }

        Text {
            width: modal.contentWidth
            text: modal.descriptionText
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            lineHeight: 1.15
            color: TeskColor.GRAY_DARK
            font: TeskFont.font(TeskFont.PrimaryFontLight, 0.02 * modal.shp)
        }

        TeskModalTextInput {
            id: txtPassword

            x: (parent.width - width) / 2
            fieldWidth: modal.contentWidth
            fieldHeight: modal.buttonHeight
            isPassword: true
            fieldIcon: "icon-password"
            textEditorProperties: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhHiddenText
            text: modal.password
            onTextChanged: modal.password = text
            onAccepted: modal.onTapDelete()
        }

        Column {
            x: (parent.width - width) / 2
            spacing: modal.cornerSize / 4

            TeskModalButton {
                width: modal.contentWidth
                height: modal.buttonHeight
                roundedCorners: true
                color: TeskColor.RED_ERROR
                text: modal.deleteText
                onClicked: modal.onTapDelete()
            }

            TeskModalButton {
                width: modal.contentWidth
                height: modal.buttonHeight
                roundedCorners: true
                color: TeskColor.WHITE
                textColor: TeskColor.GRAY_TEXT
                text: modal.cancelText
                onClicked: modal.onTapCancel()
            }
        }
    }
}
