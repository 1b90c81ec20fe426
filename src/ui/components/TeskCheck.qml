import QtQuick
import QtQuick.Controls.Basic as Basic
import Mirabind

// The round collect check. "user_changed" (userChanged) comes right after the change notice,
// and only when a tap made the change; code that sets `checked` or calls toggle() raises only
// the change notice, so a reused row never writes to its new card.
Basic.AbstractButton {
    id: check

    property real size: 40
    signal userChanged()

    checkable: true
    implicitWidth: size
    implicitHeight: size
    padding: 0
    onToggled: check.userChanged()

    background: Rectangle {
        radius: width / 2
        color: "#FFFFFF"
    }

    contentItem: Item {
        Image {
            width: Math.round(0.8 * check.width)
            height: width
            anchors.centerIn: parent
            mipmap: true
            sourceSize.width: width
            source: check.checked ? TeskIcons.tinted("icon-check", TeskColor.BLUE_CHECK)
                                  : TeskIcons.tinted("icon-check", "#000000", 0.15)
        }
    }
}
