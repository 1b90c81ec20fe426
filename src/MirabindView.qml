import QtQuick
import Mirabind

Mirabind {
    id: app

    Rectangle {
        anchors.fill: parent
        color: "#ffffff"
    }
}
