import QtQuick
import QtMultimedia
import Mirabind

ModalScannerViewPort {
    id: dialog

    readonly property real shp: Metrics.STAGE_HEIGHT_PROPORTIONAL
    readonly property real fontSize: 0.0272 * shp
    readonly property real side: Math.round(Metrics.stageWidth * 0.5) + 10

    scannerBox: scannerBox
    previewSink: videoOutput.videoSink

    TeskModalFrame {
        id: frame

        dialog: dialog

        Text {
            id: txtTitle

            width: dialog.contentWidth
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: dialog.titleText
            textFormat: Text.PlainText
            color: TeskColor.ORANGE
            font: TeskFont.font(dialog.titleFace === "" ? TeskFont.PrimaryFont : dialog.titleFace, dialog.fontSize)
        }

        Text {
            id: txtInstructions

            width: dialog.contentWidth
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: dialog.instructionsText
            textFormat: Text.PlainText
            color: TeskColor.BLACK
            font: TeskFont.font(TeskFont.PrimaryFontLight, Math.round(0.02 * dialog.shp))
        }

        Rectangle {
            id: scannerBox

            x: (parent.width - width) / 2
            width: dialog.side
            height: dialog.side
            color: dialog.boxColor

            Rectangle {
                anchors.fill: parent
                anchors.margins: 5
                color: TeskColor.BLACK
                visible: dialog.previewShown
            }

            VideoOutput {
                id: videoOutput

                anchors.fill: parent
                anchors.margins: 5
                fillMode: VideoOutput.PreserveAspectCrop
                visible: dialog.previewShown
            }
        }

        Text {
            id: txtCode

            width: dialog.contentWidth
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAnywhere
            text: dialog.codeText
            textFormat: Text.PlainText
            color: dialog.codeColor
            font: TeskFont.font(TeskFont.PrimaryFont, dialog.fontSize)
        }

        TeskModalButton {
            id: btnDone

            x: (parent.width - width) / 2
            width: dialog.side
            text: dialog.doneText
            color: TeskColor.ORANGE
            onClicked: dialog.closeModal()
        }
    }
}
