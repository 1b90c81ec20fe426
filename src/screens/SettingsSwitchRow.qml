import QtQuick
import Mirabind

// A switch with its label at the left: the label wraps in the width the switch leaves.
Item {
    id: row

    required property LocalizedText label
    property real switchSize: 2 * TeskFont.DefaultSize
    property bool checked: false

    signal toggled(bool on)

    height: Math.max(labelText.height, toggle.height)

    Text {
        id: labelText

        anchors.verticalCenter: parent.verticalCenter
        width: row.width - toggle.width - 0.8 * toggle.height
        text: row.label.text
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: TeskColor.GRAY_DARK
        font: TeskFont.font(row.label.face === "" ? TeskFont.PrimaryFontLight : row.label.face, 0.6 * toggle.height)
    }

    TeskSwitch {
        id: toggle

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        buttonSize: row.switchSize
        onToggled: row.toggled(checked)
    }

    // Kept after the user's own toggles, which would end a plain binding.
    Binding {
        target: toggle
        property: "checked"
        value: row.checked
    }
}
