import QtQuick
import Mirabind

ModalCollectionSettings {
    id: modal

    readonly property real fontSize: 0.035 * Metrics.STAGE_HEIGHT_PROPORTIONAL
    readonly property real rowGap: 0.8 * fontSize
    readonly property real labelWidth: modal.contentWidth - 2 * fontSize - rowGap

    TeskModalFrame {
        id: frame

        dialog: modal

        Text {
            id: txtTitle

            width: modal.contentWidth
            text: modal.titleText
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: TeskColor.RED_ERROR
            font: TeskFont.font(TeskFont.PrimaryFont, modal.fontSize)
        }

        Row {
            id: setsRow

            x: (parent.width - width) / 2
            visible: modal.showSetsGroup
            spacing: modal.rowGap

            Text {
                width: modal.labelWidth
                text: modal.setsLabel
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: TeskColor.BLACK
                font: TeskFont.font(TeskFont.PrimaryFontLight, 0.6 * modal.fontSize)
            }

            TeskSwitch {
                id: setsToggle

                buttonSize: modal.fontSize
                checked: modal.showUncollected
                onToggled: modal.showUncollected = checked
            }
        }

        Rectangle {
            x: (parent.width - width) / 2
            visible: modal.showSetsGroup
            width: 0.8 * modal.contentWidth
            height: 1
            color: Qt.rgba(0, 0, 0, 0.2)
        }

        Row {
            x: (parent.width - width) / 2
            spacing: modal.rowGap

            Text {
                width: modal.labelWidth
                text: modal.variantsLabel
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: TeskColor.BLACK
                font: TeskFont.font(TeskFont.PrimaryFontLight, 0.6 * modal.fontSize)
            }

            TeskSwitch {
                id: variantToggle

                buttonSize: modal.fontSize
                checked: modal.includeVariants
                onToggled: modal.includeVariants = checked
            }
        }

        Rectangle {
            x: (parent.width - width) / 2
            width: 0.8 * modal.contentWidth
            height: 1
            color: Qt.rgba(0, 0, 0, 0.2)
        }

        Row {
            x: (parent.width - width) / 2
            spacing: modal.rowGap

            Text {
                width: modal.labelWidth
                text: modal.secretsLabel
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: TeskColor.BLACK
                font: TeskFont.font(TeskFont.PrimaryFontLight, 0.6 * modal.fontSize)
            }

            TeskSwitch {
                id: secretToggle

                buttonSize: modal.fontSize
                checked: modal.includeSecrets
                onToggled: modal.includeSecrets = checked
            }
        }

        Item {
            x: (parent.width - width) / 2
            width: 1
            height: 1
        }

        TeskModalButton {
            id: btnOK

            x: (parent.width - width) / 2
            width: 0.6 * modal.contentWidth
            text: modal.doneText
            onClicked: modal.onTapDone()
        }
    }
}
