import QtQuick
import Mirabind

// What every dialog shows around its content: the white rounded panel, the content in a column
// (half the corner size of padding and between items, each item centred across), and the faint
// close button over the panel's top right corner. The dialog takes the column's height.
Item {
    id: frame

    required property TeskModal dialog
    default property alias content: column.data
    property real padding: 0.5 * frame.dialog.cornerSize
    property real topPadding: frame.padding
    property real spacing: 0.5 * frame.dialog.cornerSize
    property real closeOpacity: frame.dialog.darkClose ? 1 : 0.25
    property real closeX: frame.dialog.width - frame.dialog.cornerSize

    width: frame.dialog.width
    height: column.height

    TeskModalSkin {
        visible: frame.dialog.containerHasSkin
        width: frame.width
        height: frame.height
        cornerSize: frame.dialog.cornerSize
    }

    Column {
        id: column

        x: frame.padding
        width: frame.width - 2 * frame.padding
        topPadding: frame.topPadding
        bottomPadding: frame.padding
        spacing: frame.spacing
    }

    TeskModalCloseButton {
        visible: !frame.dialog.hideClose
        x: frame.closeX
        width: frame.dialog.cornerSize
        height: frame.dialog.cornerSize
        opacity: frame.closeOpacity
        iconSource: frame.dialog.closeIcon
        dark: frame.dialog.darkClose
        onTapped: frame.dialog.onTapClose()
    }

    Binding {
        target: frame.dialog
        property: "height"
        value: frame.height
    }
}
