import QtQuick
import Mirabind

// What a scroll screen shows around its content: the header bar, then the content in a
// vertical scroll pane that fills the rest of the screen.
Column {
    id: frame

    required property TeskScrollScreenWithMenu screen
    default property alias content: pane.content

    width: frame.screen.contentWidth

    TeskMenuBarView {
        id: bar
    }

    TeskScrollPaneView {
        id: pane

        width: frame.screen.contentWidth
        height: frame.screen.contentHeight
    }

    Binding {
        target: frame.screen
        property: "menuBar"
        value: bar
    }

    Binding {
        target: frame.screen
        property: "scrollPane"
        value: pane
    }
}
