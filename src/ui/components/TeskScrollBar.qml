import QtQuick
import QtQuick.Controls.Basic as Basic
import Mirabind

// The thin grey bar of the scrolling lists, two bar widths in from the right edge.
Basic.ScrollBar {
    id: scrollBar

    readonly property real barWidth: 1.5 * Math.round(Metrics.stageWidth * 0.01)

    width: barWidth + rightPadding
    leftPadding: 0
    rightPadding: 2 * barWidth
    contentItem: Rectangle {
        implicitWidth: scrollBar.barWidth
        color: Qt.rgba(0, 0, 0, 0.25)
    }
}
