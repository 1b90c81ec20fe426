import QtQuick
import Mirabind

// The rounded light-grey text field of the dialogs: a prompt in its own face, an optional icon
// at the right, masked display for passwords, and the restricted characters and length applied
// to every edit, typed or pasted.
Item {
    id: field

    property real fieldWidth: 300
    property real fieldHeight: 60
    property string prompt: ""
    property string fieldIcon: ""
    property alias text: txtInput.text
    property bool isPassword: false
    property int maxChars: 0
    // The characters that may be typed, as a character-class list ("a-zA-Z0-9_"); empty allows all.
    property string restrict: ""
    property alias font: txtInput.font
    property font promptFont: TeskFont.font("PrimaryFontLight", 0.5 * t)
    property alias textEditorProperties: txtInput.inputMethodHints
    property alias txtInput: txtInput
    readonly property real r: 0.4 * fieldHeight
    readonly property real t: fieldHeight - r

    signal accepted()

    width: fieldWidth
    height: fieldHeight

    Rectangle {
        anchors.fill: parent
        radius: field.r / 2
        color: TeskColor.GRAY_LIGHT
    }

    TextInput {
        id: txtInput

        x: field.r
        width: field.fieldWidth - 2 * field.r - (icon.visible ? icon.width + 0.5 * field.r : 0)
        height: field.t
        anchors.verticalCenter: parent.verticalCenter
        verticalAlignment: TextInput.AlignVCenter
        clip: true
        color: TeskColor.GRAY_DARK
        font: TeskFont.font("PrimaryFontLight", 0.5 * field.t)
        echoMode: field.isPassword ? TextInput.Password : TextInput.Normal
        maximumLength: field.maxChars > 0 ? field.maxChars : 32767
        onTextEdited: {
            const kept = TeskTextRestrict.filter(text, field.restrict, field.maxChars)
            if (kept !== text) text = kept
        }
        onAccepted: field.accepted()

        Text {
            anchors.fill: parent
            visible: txtInput.text === "" && txtInput.preeditText === ""
            text: field.prompt
            textFormat: Text.PlainText
            color: TeskColor.GRAY_TEXT
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            font: field.promptFont
        }
    }

    Image {
        id: icon

        anchors.left: txtInput.right
        anchors.leftMargin: 0.5 * field.r
        anchors.verticalCenter: parent.verticalCenter
        height: 0.6 * field.t
        fillMode: Image.PreserveAspectFit
        sourceSize.height: height
        visible: field.fieldIcon !== ""
        source: field.fieldIcon !== "" ? TeskIcons.atlas(field.fieldIcon) : ""
    }
}
