import QtQuick
import Mirabind

// The buttons of a form dialog, one under the other.
TeskFormButtons {
    id: buttons

    implicitHeight: column.implicitHeight
    height: implicitHeight

    Column {
        id: column

        spacing: buttons.gap

        // The delegates reach the run by id; qmllint 6.4 cannot follow ids into them.
        Repeater {
            model: buttons.model

            TeskModalButton {
                id: button

                required property int index
                required property string label
                required property color buttonColor

                width: buttons.buttonWidth // qmllint disable unqualified
                height: buttons.buttonHeight // qmllint disable unqualified
                roundedCorners: true
                color: button.buttonColor
                text: button.label
                onClicked: buttons.tap(button.index) // qmllint disable unqualified
                Component.onCompleted: buttons.buttonMade(button.index, button) // qmllint disable unqualified
            }
        }
    }
}
