import QtQuick
import Mirabind

// A circular progress indicator from 0 to 100 with its figure in the centre.
Item {
    id: ring

    property real value: 0
    property color color: TeskColor.BLUE

    implicitWidth: 40
    implicitHeight: implicitWidth

    ProgressArc {
        anchors.fill: parent
        value: ring.value
        color: ring.color
        lineWidth: Math.max(1, Math.round(ring.width * 0.1))
    }

    Text {
        anchors.centerIn: parent
        text: Math.round(ring.value)
        textFormat: Text.PlainText
        color: ring.color
        font: TeskFont.font(TeskFont.LatoBold, Math.round(ring.width * 0.35))
    }
}
