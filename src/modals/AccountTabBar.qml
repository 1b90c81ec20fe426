import QtQuick
import Mirabind

// The two-tab bar of the sign-in dialogs with its sliding underline strip below.
Column {
    id: bar

    property real barWidth: 300
    property real shp: Metrics.STAGE_HEIGHT_PROPORTIONAL
    property LocalizedText label0
    property LocalizedText label1
    property int selectedIndex: 0
    readonly property real barHeight: 0.06 * shp
    readonly property real tabWidth: Math.round(0.5 * barWidth - 0.5)

    signal tabTapped(int index)

    width: barWidth

    Item {
        width: bar.barWidth
        height: bar.barHeight

        Item {
            id: tab0

            x: 0
            width: bar.tabWidth
            height: bar.barHeight

            Text {
                anchors.fill: parent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: bar.label0 ? bar.label0.text : ""
                textFormat: Text.PlainText
                color: bar.selectedIndex === 0 ? TeskColor.BLACK : TeskColor.GRAY_TEXT
                font: TeskFont.font(bar.label0 && bar.label0.face !== "" ? bar.label0.face : TeskFont.PrimaryFontLight,
                                    0.4 * bar.barHeight)
            }

            TapSprite {
                anchors.fill: parent
                onTapped: bar.tabTapped(0)
            }
        }

        Item {
            id: tab1

            x: bar.barWidth - bar.tabWidth
            width: bar.tabWidth
            height: bar.barHeight

            Text {
                anchors.fill: parent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: bar.label1 ? bar.label1.text : ""
                textFormat: Text.PlainText
                color: bar.selectedIndex === 1 ? TeskColor.BLACK : TeskColor.GRAY_TEXT
                font: TeskFont.font(bar.label1 && bar.label1.face !== "" ? bar.label1.face : TeskFont.PrimaryFontLight,
                                    0.4 * bar.barHeight)
            }

            TapSprite {
                anchors.fill: parent
                onTapped: bar.tabTapped(1)
            }
        }

        Rectangle {
            x: bar.tabWidth
            anchors.verticalCenter: parent.verticalCenter
            width: 1
            height: 0.4 * bar.barHeight
            color: TeskColor.BLACK
            opacity: 0.25
        }
    }

    Item {
        width: bar.barWidth
        height: 8

        Rectangle {
            id: underline

            width: Math.round(0.3 * bar.tabWidth)
            height: 2
            y: 6
            color: TeskColor.BLACK
            state: bar.selectedIndex === 1 ? "tab1" : "tab0"

            // Only a change of tab slides the underline; the bar's own layout (its width comes
            // once the dialog is built) places it at once.
            states: [
                State {
                    name: "tab0"
                    PropertyChanges { underline.x: bar.tabWidth / 2 - underline.width / 2 }
                },
                State {
                    name: "tab1"
                    PropertyChanges { underline.x: bar.tabWidth / 2 - underline.width / 2 + bar.tabWidth }
                }
            ]
            transitions: Transition {
                from: "tab0,tab1"
                to: "tab0,tab1"

                NumberAnimation { property: "x"; duration: 250 }
            }
        }
    }
}
