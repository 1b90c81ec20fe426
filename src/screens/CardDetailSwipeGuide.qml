import QtQuick
import Mirabind

// The guide shown over the first card detail: swipe to see the others; a tap dismisses it.
Rectangle {
    id: swipeGuide

    required property ScreenCardDetail screen

    readonly property real guideSize: Math.round(Metrics.STAGE_HEIGHT_PROPORTIONAL * 0.04)

    color: Qt.rgba(0, 0, 0, 0.4)
    opacity: screen.swipeGuideVisible ? 1 : 0
    visible: opacity > 0

    Behavior on opacity {
        NumberAnimation { duration: 250 }
    }

    Column {
        anchors.centerIn: parent
        spacing: Math.round(Metrics.STAGE_HEIGHT_PROPORTIONAL * 0.08)

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 0.8 * Metrics.stageWidth
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "SWIPE TO SEE OTHER CARDS IN THE LIST"
            color: TeskColor.WHITE
            opacity: 0.9
            font: TeskFont.font(TeskFont.PrimaryFont, swipeGuide.guideSize)
        }

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 0.7 * Metrics.stageWidth
            fillMode: Image.PreserveAspectFit
            smooth: true
            sourceSize.width: width
            opacity: 0.9
            source: TeskIcons.atlas("swipe-hint")
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 0.8 * Metrics.stageWidth
            horizontalAlignment: Text.AlignHCenter
            text: "TAP TO DISMISS"
            color: TeskColor.WHITE
            opacity: 0.8
            font: TeskFont.font(TeskFont.PrimaryFont, swipeGuide.guideSize / 2)
        }
    }

    TapSprite {
        anchors.fill: parent
        enabled: swipeGuide.screen.swipeGuideVisible
        onTapped: swipeGuide.screen.dismissSwipeGuide()
    }
}
