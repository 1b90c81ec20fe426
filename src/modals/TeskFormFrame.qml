import QtQuick
import Mirabind

// A form dialog's frame: its title and description, the view's other content, the form fields
// (form), then the buttons, those the view declares (buttons) over those of the dialog's model.
TeskModalFrame {
    id: frame

    required property TeskModalWithForm form
    default property alias otherContent: others.data
    property alias formFields: fields.data
    property alias buttons: declaredButtons.data

    dialog: frame.form

    TeskFormTitle {
        visible: frame.form.hasTitle
        width: frame.form.contentWidth
        text: frame.form.title
    }

    TeskFormDescription {
        visible: frame.form.hasDescription
        width: frame.form.contentWidth
        text: frame.form.description
    }

    Column {
        id: others

        width: parent.width
        spacing: frame.spacing
        // The form keeps its gap even while it holds nothing.
        bottomPadding: fields.children.length === 0 && others.children.length > 0 ? frame.spacing : 0
    }

    Column {
        id: fields

        width: parent.width
        spacing: frame.spacing
    }

    Column {
        id: buttonColumn

        width: parent.width
        spacing: frame.spacing / 2

        Column {
            id: declaredButtons

            width: parent.width
            spacing: frame.spacing / 2
        }

        // The delegates reach the frame by id; qmllint 6.4 cannot follow ids into them.
        Repeater {
            model: frame.form.buttonModel

            TeskModalButton {
                id: button

                required property int index
                required property string label
                required property color buttonColor

                width: frame.form.contentWidth // qmllint disable unqualified
                height: frame.form.buttonHeight // qmllint disable unqualified
                roundedCorners: true
                color: button.buttonColor
                text: button.label
                onClicked: frame.form.tapButton(button.index) // qmllint disable unqualified
            }
        }
    }
}
