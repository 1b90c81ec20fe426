import QtQuick
import Mirabind

// The splash: a gradient over the stage, the logo and the status pill near the bottom.
ScreenSplash {
    id: splash

    readonly property real stageW: Metrics.stageWidth
    readonly property real stageH: Metrics.stageHeight
    readonly property real pillHeight: Metrics.MENUBAR_HEIGHT

    Rectangle {
        width: splash.stageW
        height: splash.stageH
        gradient: Gradient {
            GradientStop { position: 0; color: "#6F86D6" }
            GradientStop { position: 1; color: "#48C6EF" }
        }
    }

    Image {
        id: logo

        width: Math.round(splash.stageW * 22 / 23)
        x: Math.round((splash.stageW - width) / 2)
        y: Math.round(splash.stageH * 173 / 896)
        fillMode: Image.PreserveAspectFit
        sourceSize.width: width
        source: TeskIcons.atlas("logo")
    }

    Rectangle {
        id: pill

        width: Math.round(splash.stageW * 0.9)
        height: splash.pillHeight
        x: Math.round((splash.stageW - width) / 2)
        y: splash.stageH - 2 * height - Metrics.OSFooterPadding
        radius: height / 2
        color: TeskColor.WHITE

        Text {
            id: txtInfo

            anchors.centerIn: parent
            width: Math.round(pill.width * 0.85)
            height: pill.height
            text: splash.status
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            color: TeskColor.GRAY_DARK
            font: TeskFont.font("PrimaryFontLight", Math.round(pill.height * 0.3))
        }
    }
}
