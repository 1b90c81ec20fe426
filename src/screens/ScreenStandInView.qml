import QtQuick
import Mirabind

// A place holder screen: below the header bar, the name of what it shows, or its title.
ScreenStandIn {
    id: screen

    Text {
        width: screen.contentWidth
        height: screen.contentHeight
        text: screen.subjectName !== "" ? screen.subjectName : (screen.menuBar ? screen.menuBar.title : "")
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        color: TeskColor.GRAY_TEXT
        font: TeskFont.font("PrimaryFont", Math.round(0.03 * TeskStage.root.STAGE_HEIGHT_PROPORTIONAL))
    }
}
