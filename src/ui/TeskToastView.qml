import QtQuick
import Mirabind

TeskToast {
    id: toast

    readonly property real stageWidth: Metrics.stageWidth
    readonly property real stageHeight: Metrics.stageHeight
    readonly property real bottomInset: Math.max(Math.round(0.05 * Metrics.STAGE_HEIGHT_PROPORTIONAL),
                                                 Metrics.OSFooterPadding)

    Rectangle {
        id: panel

        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: toast.bottomInset
        width: Math.round(0.95 * toast.stageWidth)
        height: label.implicitHeight
        radius: Math.round(0.0125 * toast.stageWidth)
        color: TeskColor.BLUE
        opacity: 0.9
    }

    Text {
        id: label

        anchors.fill: panel
        leftPadding: Math.round(0.025 * toast.stageWidth)
        rightPadding: leftPadding
        topPadding: Math.round(0.0125 * toast.stageWidth)
        bottomPadding: topPadding
        text: toast.message
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        color: TeskColor.WHITE
        font: TeskFont.font("PrimaryFont", Math.round(0.02 * toast.stageHeight))
    }
}
