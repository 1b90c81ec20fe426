import QtQuick
import Mirabind

ModalAvatarEditor {
    id: modal

    readonly property real shp: Metrics.STAGE_HEIGHT_PROPORTIONAL
    readonly property real buttonH: Math.round(0.065 * shp)

    avyCropper: cropper
    imageContainer: imageContainer

    TeskModalFrame {
        id: frame

        dialog: modal
        padding: 0
        spacing: 0

        Item {
            id: stageLayer

            x: (parent.width - width) / 2
            width: modal.stageWidth
            height: modal.stageHeight

            Rectangle {
                anchors.fill: parent
                color: TeskColor.BLACK
            }

            AvatarPicture {
                id: imageContainer

                anchors.fill: parent
            }

            // The dimming layer: everything but the crop window.
            Item {
                id: dimming

                anchors.fill: parent

                Rectangle {
                    width: parent.width
                    height: cropper.y
                    color: TeskColor.BLACK
                    opacity: 0.4
                }

                Rectangle {
                    y: cropper.y + cropper.height
                    width: parent.width
                    height: parent.height - y
                    color: TeskColor.BLACK
                    opacity: 0.4
                }

                Rectangle {
                    y: cropper.y
                    width: cropper.x
                    height: cropper.height
                    color: TeskColor.BLACK
                    opacity: 0.4
                }

                Rectangle {
                    x: cropper.x + cropper.width
                    y: cropper.y
                    width: parent.width - x
                    height: cropper.height
                    color: TeskColor.BLACK
                    opacity: 0.4
                }
            }

            AvatarCropper {
                id: cropper

                stageHeightProportional: Metrics.STAGE_HEIGHT_PROPORTIONAL

                Rectangle {
                    id: btnTL

                    x: cropper.handleOffset
                    y: cropper.handleOffset
                    width: cropper.handleSize
                    height: cropper.handleSize
                    radius: cropper.handleSize / 2
                    color: TeskColor.WHITE
                }

                Rectangle {
                    id: btnTR

                    x: cropper.width - width - cropper.handleOffset
                    y: cropper.handleOffset
                    width: cropper.handleSize
                    height: cropper.handleSize
                    radius: cropper.handleSize / 2
                    color: TeskColor.WHITE
                }

                Rectangle {
                    id: btnBR

                    x: cropper.width - width - cropper.handleOffset
                    y: cropper.height - height - cropper.handleOffset
                    width: cropper.handleSize
                    height: cropper.handleSize
                    radius: cropper.handleSize / 2
                    color: TeskColor.WHITE
                }

                Rectangle {
                    id: btnBL

                    x: cropper.handleOffset
                    y: cropper.height - height - cropper.handleOffset
                    width: cropper.handleSize
                    height: cropper.handleSize
                    radius: cropper.handleSize / 2
                    color: TeskColor.WHITE
                }
            }

            Row {
                id: buttonContainer

                x: (modal.stageWidth - width) / 2
                y: modal.stageHeight - modal.buttonH - Metrics.OSFooterPadding - height
                spacing: modal.buttonH

                TeskModalButton {
                    width: Math.round(0.4 * modal.contentWidth)
                    height: modal.buttonH
                    color: TeskColor.GRAY_TEXT
                    roundedCorners: true
                    text: "Cancel"
                    onClicked: modal.onTapCancel()
                }

                TeskModalButton {
                    width: Math.round(0.4 * modal.contentWidth)
                    height: modal.buttonH
                    color: TeskColor.RED_ERROR
                    roundedCorners: true
                    text: "Save"
                    onClicked: modal.onTapSave()
                }
            }
        }
    }
}
