import QtQuick
import Mirabind

// What a menu screen shows around its content: the header bar, then the content, one item
// under the other.
Column {
    id: frame

    required property TeskScreenWithMenu screen
    default property alias content: body.data
    // Where the content starts on the screen.
    readonly property real contentTop: frame.y + body.y

    width: frame.screen.contentWidth

    TeskMenuBarView {
        id: bar
    }

    Column {
        id: body

        width: frame.width
    }

    Binding {
        target: frame.screen
        property: "menuBar"
        value: bar
    }
}
