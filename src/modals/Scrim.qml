import QtQuick
import Mirabind

// The dim backdrop behind a dialog; the pop-up layer closes the top dialog when it is tapped.
TapSprite {
    opacity: 0

    Component.onCompleted: opacity = 1

    Behavior on opacity {
        NumberAnimation { duration: 250 }
    }

    Rectangle {
        anchors.fill: parent
        color: TeskColor.BLACK
        opacity: 0.85
    }
}
